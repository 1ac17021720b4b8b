// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shredder/ShredDropCanvas.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Typography.h"
#include "tools/shredder/ShredLook.h"

namespace {

// A fixed 72 by 72 disc with a lock glyph, shown above the canvas's texts; it holds no state and
// only repaints its fixed look.
class LockBadge : public QWidget {
public:
    explicit LockBadge(QWidget* parent) : QWidget(parent) { setFixedSize(72, 72); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The disc colour is picked at paint time, so it follows the current appearance on every
        // repaint.
        painter.setBrush(ShredLook::pick(ShredLook::grey(0.14), ShredLook::grey(0.95)));
        painter.drawEllipse(QRectF(rect()));
        // The glyph is 41.6 points square, so (72 - 41.6) / 2 = 15.2 centres it in the badge; the
        // literal 72 must follow the fixed size set in the constructor.
        const double glyph = 32 * 1.3;
        platform::drawSymbol(painter, QRectF((72 - glyph) / 2, (72 - glyph) / 2, glyph, glyph), "lock.doc.fill"_sym,
                             Color::withOpacity(ShredLook::red(), 0.8));
    }
};

// True as soon as one URL is a local file; null data, no URLs or only remote URLs give false,
// which keeps such drags from being accepted.
bool carriesFiles(const QMimeData* data) {
    if (!data || !data->hasUrls()) return false;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return true;
    return false;
}

}  // namespace

// The fully encoded path is plain ASCII, so toLatin1 loses nothing, and decoding turns each escape
// into one byte, for example %20 into a space byte, without passing through a text encoding.
QByteArray localFileBytes(const QUrl& url) {
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

ShredDropCanvas::ShredDropCanvas(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    // The stretches above and below keep the badge, texts and button centred vertically however
    // tall the canvas is.
    column->addStretch(1);
    m_badge = new LockBadge(this);
    column->addWidget(m_badge, 0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new QLabel("Drop files or folders here", this);
    m_title->setFont(Typography::system(15, QFont::Bold));
    m_subtitle = new QLabel("or click 'Add Files...' to select sensitive files for secure erasure", this);
    m_subtitle->setFont(Typography::system(12));
    for (QLabel* label : {m_title, m_subtitle}) {
        label->setAlignment(Qt::AlignCenter);
        texts->addWidget(label);
    }
    column->addLayout(texts);
    // The same words as the header's button, which the line above names.
    m_select = new QPushButton("Select Files...", this);
    m_select->setObjectName("canvasAddFiles");
    m_select->setFont(Typography::system(11, QFont::DemiBold));
    m_select->setCursor(Qt::PointingHandCursor);
    // The click is forwarded as the canvas's own signal; the canvas opens no picker itself.
    connect(m_select, &QPushButton::clicked, this, &ShredDropCanvas::selectFilesRequested);
    column->addWidget(m_select, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Applies the first colours; restyle must run again after the appearance changes, since each
    // style sheet holds the colours read at the moment it was set.
    restyle();
}

void ShredDropCanvas::restyle() {
    m_title->setStyleSheet("color:" + ShredLook::css(ShredLook::primaryText()) + ";background:transparent;");
    m_subtitle->setStyleSheet("color:" + ShredLook::css(ShredLook::secondaryText()) + ";background:transparent;");
    m_select->setIcon(platform::symbolIcon("plus"_sym, 14, ShredLook::primaryText()));
    m_select->setStyleSheet(ShredLook::controlButtonStyle());
    update();
}

void ShredDropCanvas::setTargeted(bool targeted) {
    // Repaints only on a real change, so repeated drag events cost nothing.
    if (m_targeted == targeted) return;
    m_targeted = targeted;
    update();
}

void ShredDropCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_targeted ? ShredLook::red() : ShredLook::divider(), 2);
    pen.setDashPattern({3, 3});  // in pen widths: 6 points drawn, 6 left out
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The dashed border sits 25 points inside the widget's edges with 12-point corners, and is red
    // only while a file-carrying drag hovers.
    painter.drawRoundedRect(QRectF(rect()).adjusted(25, 25, -25, -25), 12, 12);
}

void ShredDropCanvas::dragEnterEvent(QDragEnterEvent* event) {
    // Without acceptance the drag is refused here, so this canvas gets neither a leave nor a drop
    // for it.
    if (!carriesFiles(event->mimeData())) return;  // plain text is not accepted and does not highlight
    event->acceptProposedAction();
    setTargeted(true);
}

void ShredDropCanvas::dragLeaveEvent(QDragLeaveEvent*) { setTargeted(false); }

// The highlight is cleared first, since a drop ends the drag without a leave event; then each
// local file URL becomes one pathDropped in the drop's order, and remote URLs among them are
// skipped.
void ShredDropCanvas::dropEvent(QDropEvent* event) {
    setTargeted(false);
    event->acceptProposedAction();
    if (!event->mimeData()) return;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) emit pathDropped(localFileBytes(url));
}
