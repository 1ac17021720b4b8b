// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shredder/ShredderCompletionView.h"

#include <QEasingCurve>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Formatters.h"
#include "style/Motion.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "tools/shredder/ShredLook.h"
#include "tools/shredder/ShredderScreenRules.h"

namespace {

// The seal: a disc that grows in, a seal that turns upright, and a ring that pulses outwards.
class SealBadge : public QWidget {
public:
    // Fixed at 124 square, which leaves room for the pulse ring at its widest, 42 * 1.4 = 58.8
    // points from the centre.
    SealBadge(bool dark, QWidget* parent) : QWidget(parent), m_dark(dark) { setFixedSize(124, 124); }
    // A run that left something behind shows a warning in orange instead of the green seal.
    void setComplete(bool complete) {
        // Each setter stores one input of paintEvent and repaints, which is all the animations
        // need to drive the badge.
        m_complete = complete;
        update();
    }
    void setDark(bool dark) {
        m_dark = dark;
        update();
    }
    void setEntrance(double value) {
        m_entrance = value;
        update();
    }
    void setPulse(double value) {
        m_pulse = value;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        // Orange replaces green for the ring, the disc and the glyph when the run left something
        // behind.
        const QColor green = m_complete ? Color::appGreen() : Color::appOrange();
        // Ring: grows from 1.0 to 1.4 while fading from 0.8 to nothing.
        const double ringScale = 1.0 + 0.4 * m_pulse;
        // At pulse 0 the ring is 42 points out at opacity 0.8; at pulse 1 it is 58.8 points out
        // and invisible, so each loop restarts without a visible jump.
        painter.setOpacity(0.8 * (1.0 - m_pulse));
        painter.setPen(QPen(Color::withOpacity(green, 0.35), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, 42 * ringScale, 42 * ringScale);
        // Opacity returns to full before the disc, so only the ring fades.
        painter.setOpacity(1.0);
        // Disc: from half size to full.
        const double discScale = 0.5 + 0.5 * m_entrance;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Color::withOpacity(green, m_dark ? 0.18 : 0.12));
        painter.drawEllipse(centre, 42 * discScale, 42 * discScale);
        // Seal: from 0.3 and turned -30 degrees to upright.
        const double sealScale = 0.3 + 0.7 * m_entrance;
        // The transforms come last because they are never undone: only the glyph, drawn about the
        // origin at the centre, is turned and scaled. At entrance 0 it is at 0.3 scale and turned
        // -30 degrees; at 1 it is upright at full size.
        painter.translate(centre);
        painter.rotate(-30.0 * (1.0 - m_entrance));
        painter.scale(sealScale, sealScale);
        const double glyph = 44 * 1.3;
        platform::drawSymbol(painter, QRectF(-glyph / 2, -glyph / 2, glyph, glyph), m_complete ? "checkmark.seal.fill"_sym : "exclamationmark.triangle.fill"_sym, green);
    }

private:
    bool m_dark;
    bool m_complete = true;
    double m_entrance = 0;
    double m_pulse = 0;
};

// Plain text format keeps names and summary text from being read as rich text markup.
QLabel* text(const QString& value, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// extra is appended after the colour and the transparent background, so callers can add rules such
// as a border.
void paintText(QLabel* label, const QColor& color, const QString& extra = {}) {
    label->setStyleSheet("color:" + ShredLook::css(color) + ";background:transparent;" + extra);
}

// A button drawn only by its label on a rounded fill; the hover look is set through the stylesheet.
void paintButton(QPushButton* button, const QString& icon, qreal iconPoints, const QColor& foreground,
                 const QString& background, const QString& hoverBackground, const QString& border, int padH, int padV,
                 double radius) {
    // The icon's side in pixels, truncated: 11 points give 14 and 12 points give 15.
    const int size = int(iconPoints * 1.3);
    button->setIcon(platform::symbolIcon(icon, size, foreground));
    button->setIconSize(QSize(size, size));
    // The first arg fills %1 to %3; the chained ones fill %4 with the radius, %5 with the vertical
    // and %6 with the horizontal padding, in CSS order, then %7 with the hover fill. So padH 18,
    // padV 8 and radius 7 give padding 8px 18px and a 7px corner.
    button->setStyleSheet(QString("QPushButton{color:%1;background:%2;border:%3;border-radius:%4px;padding:%5px %6px;}"
                                  "QPushButton:hover{background:%7;}")
                              .arg(ShredLook::css(foreground), background, border)
                              .arg(radius)
                              .arg(padV)
                              .arg(padH)
                              .arg(hoverBackground));
}

QPushButton* button(const QString& title, const QFont& font, QWidget* parent) {
    auto* b = new QPushButton(title, parent);
    b->setFont(font);
    b->setCursor(Qt::PointingHandCursor);
    // Keeps a focused button from becoming the default button that Enter presses, as auto-default
    // buttons do in dialogs.
    b->setAutoDefault(false);
    return b;
}

// The widest the wrapped texts may be; fitTexts narrows them on smaller views.
constexpr int kTextWidth = 520;

}  // namespace

// m_complete is fixed here from the summary; the badge shows it and nothing in this class changes
// it later.
ShredderCompletionView::ShredderCompletionView(const ShredCompletionSummary& summary, bool isDark,
                                               std::function<void()> onShredMore, std::function<void()> onDone,
                                               QWidget* parent)
    : QWidget(parent), m_dark(isDark), m_complete(ShredderScreenRules::completedFully(summary)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(22);
    column->addStretch(1);
    auto* badge = new SealBadge(isDark, this);
    badge->setComplete(m_complete);
    m_badge = badge;
    column->addWidget(badge, 0, Qt::AlignHCenter);

    auto* rest = new QWidget(this);
    // The card's spare height goes above and below, never between its lines.
    rest->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* restColumn = new QVBoxLayout(rest);
    restColumn->setContentsMargins(0, 0, 0, 0);
    restColumn->setSpacing(22);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    m_title = text(ShredderScreenRules::completionTitle(summary), Typography::system(20, QFont::Bold), rest);
    m_explanation = text(ShredderScreenRules::completionExplanation(summary), Typography::system(12), rest);
    m_caveat = text(ShredderScreenRules::storageCaveat(summary.oldBlocks), Typography::system(11), rest);
    // The caveat is hidden when there is nothing to say about old blocks, and textLabels then
    // leaves it out.
    m_caveat->setVisible(!m_caveat->text().isEmpty());
    for (QLabel* label : {m_title, m_explanation, m_caveat}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        texts->addWidget(label, 0, Qt::AlignHCenter);
    }
    restColumn->addLayout(texts);

    auto* metrics = new QHBoxLayout;
    metrics->setSpacing(16);
    metrics->addStretch(1);
    // The cards keep this order in m_metrics and in m_metricTexts.
    metrics->addWidget(metricCard("doc.badge.arrow.up"_sym, Color::appGreen(), "Files Erased",
                                  ShredderScreenRules::filesErasedValue(summary.itemsCount)));
    metrics->addWidget(metricCard("flame.fill"_sym, ShredLook::red(), "Data Sanitized",
                                  Formatters::formatBytes(summary.bytesFreed)));
    // An invalid colour here makes the icon take the primary text colour in applyLook.
    metrics->addWidget(metricCard("lock.shield.fill"_sym, QColor(), "Overwrite",
                                  ShredderScreenRules::securityStandardValue(summary)));
    metrics->addStretch(1);
    restColumn->addSpacing(4);
    restColumn->addLayout(metrics);

    m_done = button("Done", Typography::system(13, QFont::DemiBold), rest);
    m_shredMore = button("Shred More Files...", Typography::system(13, QFont::Bold), rest);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    buttons->addWidget(m_done);
    buttons->addWidget(m_shredMore);
    buttons->addStretch(1);
    restColumn->addSpacing(8);
    restColumn->addLayout(buttons);
    column->addWidget(rest);
    column->addStretch(1);
    // An empty callback is allowed; the click then does nothing.
    connect(m_done, &QPushButton::clicked, this, [onDone = std::move(onDone)] {
        if (onDone) onDone();
    });
    connect(m_shredMore, &QPushButton::clicked, this, [onShredMore = std::move(onShredMore)] {
        if (onShredMore) onShredMore();
    });
    // Colours are set before fitTexts, and fitTexts runs again on every resize because the label
    // widths follow the view.
    applyLook();
    fitTexts();

    // Entrance: the seal grows and turns in while the rest fades in, then the ring pulses for good.
    auto* fade = new QGraphicsOpacityEffect(rest);
    // The texts start invisible; the entrance is started by showEvent, not here.
    fade->setOpacity(0);
    rest->setGraphicsEffect(fade);
    m_entrance = new QVariantAnimation(this);
    Motion::configure(*m_entrance, 0.0, 1.0, Motion::spring(0.5, 0.65));
    connect(m_entrance, &QVariantAnimation::valueChanged, this, [badge, fade](const QVariant& v) {
        badge->setEntrance(v.toDouble());
        // The opacity is clamped to 0..1 whatever value the curve gives, while the badge gets the
        // value as it is.
        fade->setOpacity(std::clamp(v.toDouble(), 0.0, 1.0));
    });
    connect(m_entrance, &QVariantAnimation::finished, this, [this, rest] {
        // Removing the effect deletes it, so the entrance must not run again; showEvent restarts
        // it only while both animations are stopped, which no longer holds once the looping pulse
        // starts.
        rest->setGraphicsEffect(nullptr);
        // m_pulse is assigned below, before any animation can finish, so the lambda finds it set.
        m_pulse->start();
    });
    m_pulse = new QVariantAnimation(this);
    Motion::configure(*m_pulse, 0.0, 1.0, Motion::easeInOut(1.2));
    // Loops without end, so after the first entrance nothing here returns the pulse to stopped; it
    // is only running or paused.
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [badge](const QVariant& v) { badge->setPulse(v.toDouble()); });
}

// The height the text needs when wrapped at width: the 100000 height leaves only the width to
// limit the lines, then the label's margins and 2 points of slack are added.
int ShredderCompletionView::linesHeight(const QLabel* label, int width) {
    const QMargins m = label->contentsMargins();
    const QRect lines = QFontMetrics(label->font()).boundingRect(
        QRect(0, 0, width - m.left() - m.right(), 100000), Qt::TextWordWrap | Qt::AlignHCenter, label->text());
    return lines.height() + m.top() + m.bottom() + 2;
}

QString ShredderCompletionView::title() const { return m_title->text(); }
QString ShredderCompletionView::explanation() const { return m_explanation->text(); }

// Only labels not hidden, so an empty caveat is not among them.
QList<QLabel*> ShredderCompletionView::textLabels() const {
    QList<QLabel*> shown;
    for (QLabel* label : {m_title, m_explanation, m_caveat})
        if (!label->isHidden()) shown << label;
    return shown;
}

void ShredderCompletionView::fitTexts() {
    // A wrapped label placed with an alignment is not given the height its lines need by the
    // layout: each gets the width it may use and, for that width, the height of all its lines.
    const int width = std::max(160, std::min(kTextWidth, this->width() > 0 ? this->width() - 56 : kTextWidth));
    for (QLabel* label : {m_title, m_explanation, m_caveat}) {
        // A fixed width and height together make the layout give each label the lines it needs.
        label->setFixedWidth(width);
        label->setFixedHeight(ShredderCompletionView::linesHeight(label, width));
    }
}

// Each card is recorded in m_metrics so applyLook can recolour it, and its title and value are
// kept as one line in m_metricTexts.
QWidget* ShredderCompletionView::metricCard(const QString& icon, const QColor& iconColor, const QString& title,
                                            const QString& value) {
    m_metricTexts << title + ": " + value;
    auto* card = new QFrame(this);
    // The object name lets the card's style sheet select the frame alone; the labels inside set
    // their own border:none.
    card->setObjectName("metricCard");
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    auto* symbol = new QLabel(card);
    row->addWidget(symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* titleLabel = text(title, Typography::system(10), card);
    auto* valueLabel = text(value, Typography::rounded(13, QFont::Bold), card);
    texts->addWidget(titleLabel);
    texts->addWidget(valueLabel);
    row->addLayout(texts);
    m_metrics.push_back({card, symbol, icon, iconColor, titleLabel, valueLabel});
    return card;
}

void ShredderCompletionView::applyLook() {
    // Colours come from m_dark rather than the ShredLook picks, so the view keeps the appearance
    // it was given until changeEvent sees a change.
    const bool dark = m_dark;
    const QColor primary = dark ? QColor(Qt::white) : QColor(Qt::black);
    const QColor secondary = dark ? Color::withOpacity(Qt::white, 0.65) : Color::withOpacity(Qt::black, 0.55);
    static_cast<SealBadge*>(m_badge)->setDark(dark);
    paintText(m_title, primary);
    paintText(m_explanation, secondary);
    paintText(m_caveat, secondary);
    for (const Metric& m : m_metrics) {
        m.card->setStyleSheet(QString("#metricCard{background:%1;border:1px solid %2;border-radius:8px;}")
                                  .arg(ShredLook::css(ShredLook::grey(dark ? 0.12 : 0.95)),
                                       dark ? "rgba(255,255,255,0.1)" : "rgba(0,0,0,0.08)"));
        // The pixmap is made at the widget's device pixel ratio so the glyph stays sharp on dense
        // screens.
        m.symbol->setPixmap(platform::symbolPixmap(m.icon, int(16 * 1.3), m.iconColor.isValid() ? m.iconColor : primary,
                                                   devicePixelRatioF()));
        m.symbol->setStyleSheet("background:transparent;border:none;");
        paintText(m.title, secondary, "border:none;");
        paintText(m.value, primary, "border:none;");
    }
    const QString outline = dark ? "1px solid rgba(255,255,255,0.1)" : "1px solid rgba(0,0,0,0.08)";
    paintButton(m_done, "checkmark"_sym, 11, primary, ShredLook::css(ShredLook::grey(dark ? 0.16 : 0.94)),
                ShredLook::css(ShredLook::grey(dark ? 0.22 : 0.88)), outline, 18, 8, 7);
    const Theme::Gradient& sunset = Theme::sunsetGradient();
    const QString gradient = QString("qlineargradient(x1:0,y1:0,x2:1,y2:1,stop:0 %1,stop:1 %2)")
                                 .arg(sunset.colors.first().name(), sunset.colors.last().name());
    // The same gradient is given for hover, so this button keeps its fill under the cursor.
    paintButton(m_shredMore, "plus.circle.fill"_sym, 12, Qt::white, gradient, gradient, "none", 22, 9, 8);
}

void ShredderCompletionView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only palette changes trigger a new look, and only when the dark or light appearance has
    // actually flipped.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        const bool dark = ShredLook::isDark();
        if (dark != m_dark) {
            m_dark = dark;
            applyLook();
        }
    }
}

void ShredderCompletionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitTexts();
}

void ShredderCompletionView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The entrance starts only on the first show, when neither animation has run; later shows
    // resume the pulse that hideEvent paused.
    if (m_entrance->state() == QAbstractAnimation::Stopped && m_pulse->state() == QAbstractAnimation::Stopped)
        m_entrance->start();
    else if (m_pulse->state() == QAbstractAnimation::Paused)
        m_pulse->resume();
}

void ShredderCompletionView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Pausing while hidden stops repaints nobody sees; showEvent resumes it.
    if (m_pulse->state() == QAbstractAnimation::Running) m_pulse->pause();
}
