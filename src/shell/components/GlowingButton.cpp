// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/components/GlowingButton.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Motion.h"
#include "style/Typography.h"

namespace {

// Sizes in points: the gap between symbol and title, the horizontal and vertical padding around
// the label, the corner radius, the symbol's side and the title's font size.
constexpr qreal kSpacing = 7.0;
constexpr qreal kPadX = 20.0;
constexpr qreal kPadY = 9.0;
constexpr qreal kRadius = 9.0;
constexpr qreal kIconPoints = 12.0;
constexpr qreal kTitlePoints = 13.0;
// Hovering grows the body to 103%; pressing shrinks it to 95%, whatever the hover.
constexpr double kHoverScale = 1.03;
constexpr double kPressedScale = 0.95;
// The platform's blur radius is about half the spread of Qt's drop-shadow blur.
constexpr double kShadowBlurPerPoint = 2.0;

// labelSize and paintEvent measure the same font, so the hinted size and the drawn title agree.
QFont titleFont() { return Typography::system(kTitlePoints, QFont::Bold); }

// The disabled look: a neutral grey that reads as "off" on the dark and the light background.
QColor disabledFill() { return Color::withOpacity(QColor(142, 142, 147), 0.30); }
// The title uses the disabled fill's grey at full strength.
QColor disabledTitleColour() { return QColor(142, 142, 147); }

}  // namespace

// For example, a hover of 0.5 not pressed gives a border of 0.18 + 0.17 x 0.5 = 0.265, a glow of
// 0.175, a blur of 4 and a scale of 1.015.
GlowingButtonLook GlowingButtonLook::at(double hover, bool pressed) {
    // The spring may swing slightly past its target; opacities and blur never go below rest.
    const double h = qMax(0.0, hover);
    GlowingButtonLook look;
    look.borderOpacity = qBound(0.0, 0.18 + (0.35 - 0.18) * h, 1.0);
    look.glowOpacity = qBound(0.0, 0.35 * h, 1.0);
    look.glowBlur = 8.0 * h;
    look.scale = pressed ? kPressedScale : 1.0 + (kHoverScale - 1.0) * hover;
    return look;
}

GlowingButton::GlowingButton(const QString& title, const std::optional<QString>& icon,
                             const std::optional<Theme::Gradient>& gradient, std::function<void()> action,
                             QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_gradient(gradient), m_action(std::move(action)) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // The glow starts clear, with no blur, and switched off; applyLook turns it on only while it
    // has some opacity.
    m_glow = new QGraphicsDropShadowEffect(this);
    m_glow->setOffset(0, 0);
    m_glow->setColor(Color::withOpacity(Color::hex(u"0A84FF"), 0.0));
    m_glow->setBlurRadius(0);
    m_glow->setEnabled(false);
    setGraphicsEffect(m_glow);

    // The spring drives m_hover from its current value to 0 or 1, and every step passes through
    // applyLook.
    m_animation = new QVariantAnimation(this);
    const Motion::Timing timing = Motion::spring(0.28, 0.72);
    m_animation->setDuration(timing.durationMs);
    m_animation->setEasingCurve(timing.curve);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_hover = value.toDouble();
        applyLook();
    });
    connect(this, &QAbstractButton::clicked, this, &GlowingButton::onClicked);
    // The pressed scale depends on isDown, which changes without any hover step, so press and
    // release repaint on their own.
    connect(this, &QAbstractButton::pressed, this, [this] { update(); });
    connect(this, &QAbstractButton::released, this, [this] { update(); });
}

void GlowingButton::setTitle(const QString& title) {
    // The width of the title feeds sizeHint, so a new title updates the geometry as well as
    // repainting.
    if (title == text()) return;
    setText(title);
    updateGeometry();
    update();
}

void GlowingButton::setIcon(const std::optional<QString>& icon) {
    if (icon == m_icon) return;
    m_icon = icon;
    updateGeometry();
    update();
}

// The returned reference points either into m_gradient or to what Theme::blueGradient() returns.
const Theme::Gradient& GlowingButton::fill() const { return m_gradient ? *m_gradient : Theme::blueGradient(); }

// For example, a title 80 wide and 16 high with a symbol gives 80 + 12 + 7 = 99 by max(16, 12) =
// 16, plus padding: 139 x 34.
QSizeF GlowingButton::labelSize() const {
    const QFontMetricsF metrics(titleFont());
    qreal width = metrics.horizontalAdvance(text());
    qreal height = metrics.height();
    if (m_icon) {
        width += kIconPoints + kSpacing;
        height = qMax(height, kIconPoints);
    }
    return {width + 2 * kPadX, height + 2 * kPadY};
}

// For the 139 x 34 label, dx = ceil(139 x 0.03 / 2) = ceil(2.085) = 3 and dy = ceil(0.51) = 1 on
// each side.
QMarginsF GlowingButton::growthMargins() const {
    const QSizeF label = labelSize();
    const qreal dx = std::ceil(label.width() * (kHoverScale - 1.0) / 2.0);
    const qreal dy = std::ceil(label.height() * (kHoverScale - 1.0) / 2.0);
    return {dx, dy, dx, dy};
}

// For the 139 x 34 label with growth 3 and 1, the hint is 145 x 36.
QSize GlowingButton::sizeHint() const {
    const QSizeF label = labelSize();
    const QMarginsF m = growthMargins();
    return QSize(int(std::ceil(label.width() + m.left() + m.right())),
                 int(std::ceil(label.height() + m.top() + m.bottom())));
}

// The body is centred in the widget, so the growth margins stay on every side even when a layout
// makes the widget larger than the hint.
QRectF GlowingButton::bodyRect() const {
    const QSizeF label = labelSize();
    const QRectF area = QRectF(rect());
    return QRectF(area.center().x() - label.width() / 2.0, area.center().y() - label.height() / 2.0,
                  label.width(), label.height());
}

void GlowingButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const GlowingButtonLook l = look();
    const QRectF body = bodyRect();
    // Moving to the body's centre, scaling and moving back scales the whole drawing about that
    // centre.
    painter.translate(body.center());
    painter.scale(l.scale, l.scale);
    painter.translate(-body.center());

    // A button that cannot be pressed says so: a flat grey body and a faded title instead of the
    // gradient (a disabled parent counts too).
    const bool enabled = isEnabled();
    const QColor ink = enabled ? QColor(Qt::white) : disabledTitleColour();
    QPainterPath shape;
    shape.addRoundedRect(body, kRadius, kRadius);
    // The gradient is built for the body rectangle, so it spans the body at rest and is scaled
    // with it.
    if (enabled) painter.fillPath(shape, fill().forRect(body));
    else painter.fillPath(shape, disabledFill());

    // The 1-point border lies inside the outline.
    QPainterPath border;
    border.addRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5, kRadius - 0.5);
    // A disabled button keeps a fixed 8% white border, whatever the look.
    painter.setPen(QPen(Color::withOpacity(Qt::white, enabled ? l.borderOpacity : 0.08), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(border);

    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    const qreal titleWidth = metrics.horizontalAdvance(text());
    const qreal rowWidth = titleWidth + (m_icon ? kIconPoints + kSpacing : 0.0);
    // The symbol, the gap and the title form one row centred on the body. For example, a row 99
    // wide about a centre at 72.5 starts at 23.
    qreal x = body.center().x() - rowWidth / 2.0;
    if (m_icon) {
        const QRectF iconRect(x, body.center().y() - kIconPoints / 2.0, kIconPoints, kIconPoints);
        platform::drawSymbol(painter, iconRect, *m_icon, ink);
        x += kIconPoints + kSpacing;
    }
    painter.setFont(font);
    painter.setPen(ink);
    // The text box gets one point more than the measured width.
    painter.drawText(QRectF(x, body.top(), titleWidth + 1.0, body.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

void GlowingButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void GlowingButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void GlowingButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // A button that can no longer be clicked is no longer hovered either, and is drawn anew.
    if (event->type() == QEvent::EnabledChange) {
        // Losing the enabled state also drops the hover, so the glow fades out.
        if (!isEnabled()) setHovered(false);
        update();
    }
}

void GlowingButton::setHovered(bool hovered) {
    // A repeated enter or leave returns here, so it does not restart the spring.
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    m_animation->stop();
    // Starting from the current m_hover lets a reversal midway continue from the look on screen.
    m_animation->setStartValue(m_hover);
    m_animation->setEndValue(hovered ? 1.0 : 0.0);
    m_animation->start();
}

void GlowingButton::applyLook() {
    const GlowingButtonLook l = look();
    // At rest the glow opacity is 0, so the effect is switched off.
    m_glow->setEnabled(l.glowOpacity > 0.0);
    m_glow->setColor(Color::withOpacity(Color::hex(u"0A84FF"), l.glowOpacity));
    // A look blur of 8 points becomes a shadow blur radius of 16.
    m_glow->setBlurRadius(l.glowBlur * kShadowBlurPerPoint);
    update();
    emit lookChanged();
}

void GlowingButton::onClicked() {
    // The pop plays before the action runs; either may be absent, and then it is skipped.
    if (m_playSound) m_playSound(Theme::SoundName::pop);
    if (m_action) m_action();
}
