// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/hub/ToolGridCard.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include "platform/Symbols.h"
#include "shell/hub/AllToolsHubModel.h"
#include "shell/hub/ToolCardLook.h"
#include "style/Color.h"
#include "style/Motion.h"
#include "style/Theme.h"
#include "style/Typography.h"

namespace {

// Padding between the card's edges and the icon tile on the left and the pin on the right.
constexpr qreal kPad = 12;
// Side of the square icon tile.
constexpr qreal kTile = 44;
// Side of the pin button; paintEvent also keeps this width clear for the text.
constexpr qreal kPinSide = 24;

// The pin: a symbol in a 24-point circle, coloured by the card's look.
class PinButton : public QAbstractButton {
public:
    PinButton(const ToolCardItem& tool, AllToolsHubModel& model, QWidget* parent)
        : QAbstractButton(parent), m_tool(tool), m_model(model) {
        setFixedSize(int(kPinSide), int(kPinSide));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

    ToolCardLook look() const {
        // Hover is passed as false because the pin's symbol, colour and background depend only on
        // the pin state and the appearance.
        return ToolCardLook::forCard(m_tool.color, false, m_model.isPinned(m_tool.section), Theme::isDarkAppearance());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ToolCardLook l = look();
        painter.setPen(Qt::NoPen);
        painter.setBrush(l.pinBackground);
        // The circle fills the button; when unpinned its background has zero alpha, so only the
        // symbol shows.
        painter.drawEllipse(QRectF(rect()));
        // An inset of 6.5 on each side draws the symbol 11 points square, centred in the 24-point
        // circle.
        platform::drawSymbol(painter, QRectF(rect()).adjusted(6.5, 6.5, -6.5, -6.5), l.pinSymbol, l.pinColor);
    }

private:
    ToolCardItem m_tool;
    AllToolsHubModel& m_model;
};

// Up to two lines of the subtitle, the second elided if the text is longer still.
QStringList wrapTwoLines(const QString& text, const QFont& font, qreal width) {
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    int consumed = 0;
    int secondStart = 0;
    for (int i = 0; i < 2; ++i) {
        // createLine returns an invalid line once the text is used up, so a short subtitle gives a
        // single line.
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // The second line's start is kept so the whole remainder can be elided from there.
        if (i == 1) secondStart = line.textStart();
        consumed = line.textStart() + line.textLength();
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // When text remains after two lines, the second line is replaced by all the remaining text,
    // elided at the right to the width. This ends it with an ellipsis instead of cutting off
    // silently.
    if (lines.size() == 2 && consumed < text.size())
        lines[1] = QFontMetricsF(font).elidedText(text.mid(secondStart), Qt::ElideRight, width);
    return lines;
}

}  // namespace

ToolGridCard::ToolGridCard(const ToolCardItem& tool, AllToolsHubModel& model, QWidget* parent)
    : QAbstractButton(parent), m_tool(tool), m_model(model) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A minimum width of 10 lets the grid squeeze the columns; paintEvent clamps the text width to
    // the same 10.
    setMinimumWidth(10);
    setCursor(Qt::PointingHandCursor);
    // Asks Qt for hover events, so the card gets repaints as the pointer crosses it.
    setAttribute(Qt::WA_Hover);
    setAccessibleName(tool.title);

    m_pin = new PinButton(tool, model, this);
    // The pin is a child button, so a click on it is taken by the pin: it toggles the pin without
    // also opening the tool.
    connect(m_pin, &QAbstractButton::clicked, this, [this] { m_model.togglePin(m_tool.section); });
    connect(this, &QAbstractButton::clicked, this, [this] { m_model.openTool(m_tool.section); });
    // Any pin change anywhere triggers a refresh, which updates the tooltip and repaints.
    connect(&m_model, &AllToolsHubModel::pinsChanged, this, &ToolGridCard::refresh);

    m_shadow = new QGraphicsDropShadowEffect(this);
    m_shadow->setOffset(0, 3);
    m_shadow->setBlurRadius(16);
    // The shadow starts disabled; refresh enables it only while the blended shadow has some alpha.
    m_shadow->setEnabled(false);
    setGraphicsEffect(m_shadow);

    // The hover fade uses Motion's 0.15 ease-in-out timing.
    const Motion::Timing timing = Motion::easeInOut(0.15);
    m_hoverAnimation.setDuration(timing.durationMs);
    m_hoverAnimation.setEasingCurve(timing.curve);
    connect(&m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // m_hover runs from 0 (rest) to 1 (hovered) and drives every blended look.
        m_hover = v.toDouble();
        refresh();
    });
    // The first refresh sets the pin tooltip and the shadow state before the card is shown.
    refresh();
}

void ToolGridCard::refresh() {
    const bool dark = Theme::isDarkAppearance();
    const bool pinned = m_model.isPinned(m_tool.section);
    // Both end looks are rebuilt from the current pin state and appearance, then blended at
    // m_hover.
    const ToolCardLook look = ToolCardLook::between(ToolCardLook::forCard(m_tool.color, false, pinned, dark),
                                                    ToolCardLook::forCard(m_tool.color, true, pinned, dark), m_hover);
    m_pin->setToolTip(look.pinTooltip);
    // The drop shadow effect is switched off entirely while its colour is invisible.
    m_shadow->setEnabled(look.shadow.alpha() > 0);
    m_shadow->setColor(look.shadow);
    m_pin->update();
    update();
}

void ToolGridCard::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // The pin sits kPad in from the right and is vertically centred; a card 300 wide puts it at x
    // = 264.
    m_pin->move(int(width() - kPad - kPinSide), int((height() - kPinSide) / 2));
}

void ToolGridCard::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    // The model learns of the hover at once, while the look follows the animation.
    m_model.setHoveredTool(m_tool.id());
    m_hoverAnimation.stop();
    // Starting from the current m_hover makes a reversal mid-fade continue smoothly; leaving at
    // 0.6 animates from 0.6 back to 0.
    m_hoverAnimation.setStartValue(m_hover);
    m_hoverAnimation.setEndValue(1.0);
    m_hoverAnimation.start();
}

void ToolGridCard::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    m_model.setHoveredTool(std::nullopt);
    m_hoverAnimation.stop();
    m_hoverAnimation.setStartValue(m_hover);
    m_hoverAnimation.setEndValue(0.0);
    m_hoverAnimation.start();
}

void ToolGridCard::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // The look depends on the appearance, so a palette change recomputes the tooltip and shadow
    // and repaints.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) refresh();
}

void ToolGridCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool dark = Theme::isDarkAppearance();
    const bool pinned = m_model.isPinned(m_tool.section);
    // This uses the same blend as refresh, recomputed on each paint so the colours follow the
    // current appearance and pin state.
    const ToolCardLook look = ToolCardLook::between(ToolCardLook::forCard(m_tool.color, false, pinned, dark),
                                                    ToolCardLook::forCard(m_tool.color, true, pinned, dark), m_hover);

    // Card body.
    const QRectF bounds = QRectF(rect());
    QPainterPath body;
    body.addRoundedRect(bounds, 12, 12);
    painter.fillPath(body, look.fill);
    // The border is inset by half its width so the whole stroke stays inside the card. The radius
    // shrinks by the same amount to keep the curves concentric; a width of 1.5 gives an inset of
    // 0.75 and a radius of 11.25.
    const qreal inset = look.borderWidth / 2.0;
    painter.setPen(QPen(look.border, look.borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), 12 - inset, 12 - inset);

    // Icon tile.
    const QRectF tile(kPad, (height() - kTile) / 2.0, kTile, kTile);
    // The tile is 44 points square, kPad from the left and vertically centred.
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 10, 10);
    painter.fillPath(tilePath, look.iconTile);
    // The tool's symbol is drawn 18 points square, centred on the tile, in the tool's full colour.
    platform::drawSymbol(painter, QRectF(tile.center().x() - 9, tile.center().y() - 9, 18, 18), m_tool.icon, m_tool.color);

    // Texts: the title row (with its badge) over up to two lines of subtitle, centred as a block.
    const qreal textLeft = tile.right() + 12;
    // Text stops 4 before the pin. For a card 300 wide, the text runs from 68 (12 + 44 + 12) to
    // 260, a width of 192.
    const qreal textRight = width() - kPad - kPinSide - 4;
    // A floor of 10 keeps the width positive on very narrow cards.
    const qreal textWidth = qMax<qreal>(10, textRight - textLeft);
    const QFont titleFont = Typography::system(13, QFont::Bold);
    const QFont subtitleFont = Typography::system(11);
    const QFont badgeFont = Typography::system(8, QFont::Black);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const QStringList lines = wrapTwoLines(m_tool.subtitle, subtitleFont, textWidth);
    // The block is the title row, a 3-point gap and zero to two subtitle lines; it is centred
    // vertically on the card.
    const qreal blockHeight = titleMetrics.height() + 3 + lines.size() * subtitleMetrics.lineSpacing();
    qreal y = (height() - blockHeight) / 2.0;

    painter.setFont(titleFont);
    painter.setPen(dark ? QColor(Qt::white) : QColor(Qt::black));
    // The title is elided to the full text width, so the badge after it may find no room.
    const QString title = titleMetrics.elidedText(m_tool.title, Qt::ElideRight, textWidth);
    const qreal titleWidth = titleMetrics.horizontalAdvance(title);
    painter.drawText(QRectF(textLeft, y, titleWidth + 1, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    if (m_tool.badge) {
        const QFontMetricsF badgeMetrics(badgeFont);
        // The badge capsule starts 6 after the title, is 12 wider and 4 taller than its text, and
        // is centred on the title row.
        const QRectF capsule(textLeft + titleWidth + 6, y + (titleMetrics.height() - badgeMetrics.height() - 4) / 2.0,
                             badgeMetrics.horizontalAdvance(*m_tool.badge) + 12, badgeMetrics.height() + 4);
        // The badge is drawn only if the capsule ends at least 16 from the card's right edge
        // (textRight + kPinSide); otherwise it is skipped entirely.
        if (capsule.right() <= textRight + kPinSide) {
            QPainterPath pill;
            pill.addRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
            painter.fillPath(pill, Color::withOpacity(Color::hex(u"0A84FF"), 0.18));
            painter.setFont(badgeFont);
            painter.setPen(Color::hex(u"0A84FF"));
            painter.drawText(capsule, Qt::AlignCenter, *m_tool.badge);
        }
    }
    // Moves down past the title row and the 3-point gap to the first subtitle line.
    y += titleMetrics.height() + 3;
    painter.setFont(subtitleFont);
    painter.setPen(Theme::secondaryText(dark));
    for (const QString& line : lines) {
        // Each subtitle line gets a row one line spacing tall, left-aligned and vertically
        // centred.
        painter.drawText(QRectF(textLeft, y, textWidth, subtitleMetrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += subtitleMetrics.lineSpacing();
    }
}
