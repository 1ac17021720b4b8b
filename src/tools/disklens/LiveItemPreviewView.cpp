// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/LiveItemPreviewView.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "core/PathText.h"
#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "core/MainThreadHandoff.h"
#include "tools/disklens/VideoFrameGrabber.h"

namespace P = PreviewSources;

namespace {
// Fixed slot heights for the image face and for the placeholder and loading faces. A snippet grows
// past its minimum to fit its text.
constexpr int kImageHeight = 160;
constexpr int kPlaceholderHeight = 110;
constexpr int kSnippetMinHeight = 90;
// A text file's first lines: drawn and measured with the same font, flags and inset.
constexpr int kSnippetInset = 8;
// No word-wrap flag is set, so long lines are not wrapped and are cut off at the clip on the
// right. TextExpandTabs widens tab characters to tab stops.
constexpr int kSnippetFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
QFont snippetFont() { return Typography::monospaced(9); }

// Lower-cased so that an upper-case extension matches its lower-case form in the extension lists.
QString extensionOf(const DiskNode& node) { return PathText::lastExtension(node.url).toLower(); }
}  // namespace

// The height is settled before anything loads, and an item that cannot be previewed hides the
// widget. No load starts here: m_loadPending starts true, so the first showEvent starts it.
LiveItemPreviewView::LiveItemPreviewView(DiskNode::Ptr node, std::function<void()> onQuickLook,
                                         QString thumbnailCacheHome, QWidget* parent)
    : QWidget(parent), m_node(std::move(node)), m_onQuickLook(std::move(onQuickLook)),
      m_cacheHome(std::move(thumbnailCacheHome)) {
    setToolTip(QStringLiteral("Double-click to preview"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateHeight();
    if (!isPreviewable()) hide();
}

bool LiveItemPreviewView::isPreviewable() const {
    return m_node && P::isPreviewable(m_node->fileType(), m_node->isDirectory);
}

// A loaded image wins over a snippet. With neither, the loading flag chooses between the loading
// face while a chain runs and the placeholder once it has ended.
LiveItemPreviewView::Face LiveItemPreviewView::face() const {
    if (!isPreviewable()) return Face::none;
    if (!m_image.isNull()) return Face::image;
    if (!m_snippet.isNull()) return Face::snippet;
    return m_isLoading ? Face::loading : Face::placeholder;
}

// The same pointer, or another pointer with the same id, counts as the same item. The pointer is
// swapped in, but the loaded picture, badge and pending state stay, so inspecting it again never
// reloads it. A different item clears everything and bumps the generation, so callbacks still in
// flight find their ticket stale.
void LiveItemPreviewView::setNode(DiskNode::Ptr node) {
    if (node == m_node || (node && m_node && node->id == m_node->id)) {
        m_node = std::move(node);
        return;
    }
    m_node = std::move(node);
    ++m_generation;  // a load still running was for the item before
    m_image = QImage();
    m_badge.clear();
    m_snippet = QString();
    m_isLoading = false;
    m_loadPending = true;
    updateHeight();
    update();
    if (isVisible()) startLoad();
}

void LiveItemPreviewView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // One load per item: the panel keeps the item while the same one is inspected.
    if (m_loadPending) startLoad();
}

// Each start takes a fresh ticket, so calling this again also strands any chain begun before.
// Every callback compares its ticket with m_generation before touching state.
void LiveItemPreviewView::startLoad() {
    if (!isPreviewable()) return;
    m_loadPending = false;
    const quint64 ticket = ++m_generation;
    m_image = QImage();
    m_badge.clear();
    m_snippet = QString();
    m_isLoading = false;
    // The file the walk saw, held open for the whole chain: missing, changed since the walk, a
    // FIFO or a device, and nothing is read.
    const P::File file = platform::files::HeldFile::open(m_node->nativePath(), m_node->walkedPlace());
    // With no file the chain ends at once. m_isLoading stays false, so the placeholder shows, and
    // loadFinished is still emitted so that a listener is not left waiting.
    if (!file) {
        updateHeight();
        update();
        emit loadFinished();
        return;
    }
    m_isLoading = true;
    updateHeight();
    update();
    const DiskFileType kind = m_node->fileType();
    const QString ext = extensionOf(*m_node);
    // The chain tries image, then video, then PDF, text and cached thumbnail; each step falls
    // through to the next when it gets none. Matching either the kind or the extension lets a file
    // of another kind with a listed extension still try the step.
    if (kind == DiskFileType::image || P::imageExtensions().contains(ext)) {
        runOffMainThread(this, [file, ext] { return P::loadDirectImage(file, ext); },
                         [this, ticket, file](std::optional<P::Preview> preview) {
                             // A newer load or another item has taken over. Returning here also
                             // stops the fall-through to the video step.
                             if (ticket != m_generation) return;
                             if (preview) finish(ticket, preview, std::nullopt);
                             else tryVideo(ticket, file);
                         });
        return;
    }
    tryVideo(ticket, file);
}

// The frame comes back later through a callback. A grab that yields none goes on to the document
// steps, so a video with no usable frame may still get a cached thumbnail.
void LiveItemPreviewView::tryVideo(quint64 ticket, const P::File& file) {
    if (m_node->fileType() == DiskFileType::video || P::videoExtensions().contains(extensionOf(*m_node))) {
        VideoFrameGrabber::grab(file, this, [this, ticket, file](std::optional<P::Preview> preview) {
            if (ticket != m_generation) return;
            if (preview) finish(ticket, preview, std::nullopt);
            else tryDocumentSteps(ticket, file);
        });
        return;
    }
    tryDocumentSteps(ticket, file);
}

// The values are copied out here before the worker runs, so the worker never reads m_node or
// m_cacheHome. The PDF page is tried first, the text snippet only without a page, and the cached
// thumbnail only when both give nothing.
void LiveItemPreviewView::tryDocumentSteps(quint64 ticket, const P::File& file) {
    const DiskFileType kind = m_node->fileType();
    const QString ext = extensionOf(*m_node);
    const QString path = m_node->url;
    const bool pdf = ext == QLatin1String("pdf") || kind == DiskFileType::pdf;
    const bool text = kind == DiskFileType::code || P::textExtensions().contains(ext);
    const QString cacheHome = m_cacheHome;
    struct Outcome {
        std::optional<P::Preview> preview;
        std::optional<QString> snippet;
    };
    runOffMainThread(
        this,
        [path, file, pdf, text, cacheHome] {
            Outcome out;
            if (pdf) out.preview = P::loadPdfFirstPage(file);
            if (!out.preview && text) out.snippet = P::loadTextSnippet(file);
            if (!out.preview && !out.snippet) {
                // A cached thumbnail carries no badge, hence the empty string.
                if (auto thumb = P::loadCachedThumbnail(path, file, cacheHome)) out.preview = P::Preview{*thumb, QString()};
            }
            return out;
        },
        [this, ticket](Outcome out) {
            if (ticket == m_generation) finish(ticket, out.preview, out.snippet);
        });
}

// Both optionals may be empty when the chain ran out of sources: loading then ends and the
// placeholder shows the item's name. The steps above never set both.
void LiveItemPreviewView::finish(quint64 ticket, std::optional<P::Preview> preview, std::optional<QString> snippet) {
    if (ticket != m_generation) return;
    m_isLoading = false;
    if (preview) {
        m_image = preview->image;
        m_badge = preview->badge;
    }
    if (snippet) m_snippet = *snippet;
    updateHeight();
    update();
    emit loadFinished();
}

// The height follows the face, so it is recomputed whenever the face changes. An item that cannot
// be previewed collapses to 0 rather than hiding.
void LiveItemPreviewView::updateHeight() {
    if (!isPreviewable()) {
        setFixedHeight(0);
        return;
    }
    switch (face()) {
        case Face::image: setFixedHeight(kImageHeight); break;
        case Face::snippet: {
            // As tall as the painted text needs, measured with the font, flags and inset the
            // painting uses, on this widget's own device: every line shows whole.
            const QRectF needed = QFontMetricsF(snippetFont(), this)
                                      .boundingRect(QRectF(0, 0, std::max(1, width() - 2 * kSnippetInset - 1), 1e6),
                                                    kSnippetFlags, m_snippet);
            // The measured text height plus both insets plus 1, never below the minimum. Text
            // needing 120 gives 137; text needing 30 gives 47, which is raised to 90.
            setFixedHeight(std::max(kSnippetMinHeight, int(std::ceil(needed.height())) + 2 * kSnippetInset + 1));
            break;
        }
        default: setFixedHeight(kPlaceholderHeight); break;
    }
}

void LiveItemPreviewView::paintEvent(QPaintEvent*) {
    if (!isPreviewable()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool dark = Theme::isDarkAppearance();
    // The half-pixel inset puts the 1-pixel border drawn at the end on pixel centres, so the line
    // is drawn sharp.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(area, 8, 8);
    // Saving and restoring around the clip lets the border be drawn unclipped afterwards.
    p.save();
    p.setClipPath(clip);
    const QColor secondary = Theme::secondaryText(dark);
    switch (face()) {
        case Face::image: {
            p.fillRect(area, Color::withOpacity(Qt::black, dark ? 0.35 : 0.04));
            // Scaled to fit while keeping its aspect ratio, which can also enlarge a small image,
            // and then centred. A 400×200 image in a 300×160 area becomes 300×150, with 5 left
            // above and below.
            const QSizeF fitted = QSizeF(m_image.size()).scaled(area.size(), Qt::KeepAspectRatio);
            const QRectF target(area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2,
                                fitted.width(), fitted.height());
            // A video's frame carries no play button: nothing here plays a video, and a button that
            // does nothing is not drawn. Its duration badge says what it is.
            p.drawImage(target, m_image);
            // The badge width is the text width plus 12 of padding, plus 12 more for the clock,
            // placed 6 in from the right and bottom. Text 40 wide on a video gives a badge 64
            // wide.
            if (!m_badge.isEmpty()) {
                p.setPen(Qt::NoPen);
                const QFont font = Typography::monospaced(8.5, QFont::Bold);
                // The clock depends on the kind alone, so a file that reached the video step only
                // by its extension gets no clock.
                const bool clock = m_node->fileType() == DiskFileType::video;
                const double textWidth = QFontMetricsF(font).horizontalAdvance(m_badge);
                const double w = textWidth + 12 + (clock ? 12 : 0);
                const double h = QFontMetricsF(font).height() + 6;
                const QRectF badge(area.right() - 6 - w, area.bottom() - 6 - h, w, h);
                p.setBrush(Color::withOpacity(Qt::black, 0.75));
                p.drawRoundedRect(badge, 4, 4);
                double x = badge.left() + 6;
                if (clock) {
                    platform::drawSymbol(p, QRectF(x, badge.center().y() - 4, 8, 8), "clock.fill"_sym, Qt::white);
                    x += 12;
                }
                p.setFont(font);
                p.setPen(Qt::white);
                p.drawText(QRectF(x, badge.top(), textWidth + 1, h), Qt::AlignVCenter | Qt::AlignLeft, m_badge);
            }
            break;
        }
        case Face::snippet:
            p.fillRect(area, dark ? QColor::fromRgbF(0.14f, 0.14f, 0.14f) : QColor::fromRgbF(0.95f, 0.95f, 0.95f));
            p.setFont(snippetFont());
            p.setPen(Color::hex(dark ? u"81C784" : u"2E7D32"));
            p.drawText(area.adjusted(kSnippetInset, kSnippetInset, -kSnippetInset, -kSnippetInset), kSnippetFlags, m_snippet);
            break;
        case Face::loading:
        case Face::placeholder: {
            p.fillRect(area, dark ? Color::withOpacity(Qt::white, 0.04) : Color::withOpacity(Qt::black, 0.02));
            // The icon (16) and a gap (8) make 24 before the text, and the whole group is centred.
            // In an area 300 wide with text 100 wide, x is 150 - 62 = 88, and the text starts at
            // 112.
            const bool loading = face() == Face::loading;
            const QFont font = loading ? Typography::system(10) : Typography::system(11, QFont::Medium);
            const QString text = loading ? QStringLiteral("Loading preview...") : m_node->displayName();
            const double available = area.width() - 60;
            const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, available);
            const double textWidth = QFontMetricsF(font).horizontalAdvance(shown);
            const double x = area.center().x() - (textWidth + 24) / 2;
            const QRectF icon(x, area.center().y() - 8, 16, 16);
            if (loading) {
                p.setPen(QPen(secondary, 2));
                // Angles are in sixteenths of a degree: the arc starts at 90° and sweeps 270°, a
                // ring with a quarter gap that nothing here turns.
                p.drawArc(icon.adjusted(2, 2, -2, -2), 90 * 16, 270 * 16);
            } else {
                platform::drawSymbol(p, icon, DiskFileTypes::iconName(m_node->fileType()),
                                     DiskFileTypes::badgeColor(m_node->fileType()));
            }
            p.setFont(font);
            p.setPen(secondary);
            p.drawText(QRectF(x + 24, area.top(), textWidth + 2, area.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
            break;
        }
        case Face::none: break;
    }
    p.restore();
    p.setPen(QPen(dark ? Color::withOpacity(Qt::white, 0.1) : Color::withOpacity(Qt::black, 0.08), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(area, 8, 8);
}

void LiveItemPreviewView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (isPreviewable() && m_onQuickLook) m_onQuickLook();
    // The event is accepted even when nothing opens, so the double-click does not go on to the
    // parent.
    event->accept();
}

