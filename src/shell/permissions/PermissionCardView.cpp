// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/permissions/PermissionCardView.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/Symbols.h"
#include "shell/PermissionsManager.h"
#include "shell/ToolServices.h"
#include "shell/permissions/PermissionCardLook.h"
#include "style/Color.h"
#include "style/Motion.h"
#include "style/Typography.h"

namespace {

// Together these place the text at x = 12 + 30 + 10 = 52 (see `textLeft`), and the vertical
// padding adds 16 to the card's height.
constexpr qreal kPadX = 12;
constexpr qreal kPadY = 8;
constexpr qreal kIcon = 30;
constexpr qreal kSpacing = 10;

QFont titleFont() { return Typography::system(12, QFont::Bold); }
QFont tagFont() { return Typography::system(8.5, QFont::Bold); }
QFont descriptionFont() { return Typography::system(10.5); }
QFont badgeFont() { return Typography::system(10.5, QFont::Bold); }

// The "Authorize" label: the word and an outward arrow on a blue rounded rectangle.
QSizeF authorizeSize() {
    const QFontMetricsF m(badgeFont());
    // The width is the word, a 4 px gap, the 8.5 px arrow and 20 px of side padding. The height is
    // one line of the badge font plus 9.
    return {m.horizontalAdvance(QStringLiteral("Authorize")) + 4 + 8.5 + 20, m.height() + 9};
}

void paintAuthorize(QPainter& painter, const QRectF& r) {
    QPainterPath shape;
    shape.addRoundedRect(r, 6, 6);
    painter.fillPath(shape, Color::hex(u"0A84FF"));
    const QFontMetricsF m(badgeFont());
    const qreal textWidth = m.horizontalAdvance(QStringLiteral("Authorize"));
    // `x` centres the whole run of word, gap and arrow in `r`. The arrow's top sits 4.25 above
    // centre, half its 8.5 size.
    const qreal x = r.center().x() - (textWidth + 4 + 8.5) / 2.0;
    painter.setFont(badgeFont());
    painter.setPen(Qt::white);
    // The text box gets one pixel beyond the measured advance.
    painter.drawText(QRectF(x, r.top(), textWidth + 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Authorize"));
    platform::drawSymbol(painter, QRectF(x + textWidth + 4, r.center().y() - 4.25, 8.5, 8.5),
                         "arrow.up.forward.app"_sym, Qt::white);
}

QSizeF grantedSize() {
    const QFontMetricsF m(badgeFont());
    // The width is the 9.5 px checkmark, a 3.5 px gap, the word and 18 px of side padding.
    return {9.5 + 3.5 + m.horizontalAdvance(QStringLiteral("Granted")) + 18, m.height() + 9};
}

void paintGranted(QPainter& painter, const QRectF& r, const QColor& fill) {
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    painter.fillPath(capsule, fill);
    const QFontMetricsF m(badgeFont());
    const qreal textWidth = m.horizontalAdvance(QStringLiteral("Granted"));
    const qreal x = r.center().x() - (9.5 + 3.5 + textWidth) / 2.0;
    platform::drawSymbol(painter, QRectF(x, r.center().y() - 4.75, 9.5, 9.5), "checkmark"_sym, Color::appGreen());
    painter.setFont(badgeFont());
    painter.setPen(Color::appGreen());
    // The text starts 13 to the right of `x`, which is the checkmark's 9.5 plus the 3.5 gap.
    painter.drawText(QRectF(x + 13, r.top(), textWidth + 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Granted"));
}

QString notNeededText() { return QStringLiteral("Not Needed"); }

QSizeF notNeededSize() {
    const QFontMetricsF m(badgeFont());
    // This capsule has no symbol: just the word plus 18, with the text centred in the rect.
    return {m.horizontalAdvance(notNeededText()) + 18, m.height() + 9};
}

void paintNotNeeded(QPainter& painter, const QRectF& r, const PermissionCardLook& look) {
    QPainterPath capsule;
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    painter.fillPath(capsule, look.tagFill);
    painter.setFont(badgeFont());
    painter.setPen(look.secondaryColor);
    painter.drawText(r, Qt::AlignCenter, notNeededText());
}

// The widest end the row can show, so the text's room (and the card's height) stays as the card
// turns granted or back.
qreal endWidth(bool notNeeded) {
    // Only the "Not Needed" capsule is reserved when `notNeeded`; otherwise the wider of the two
    // badges is.
    return notNeeded ? notNeededSize().width() : qMax(authorizeSize().width(), grantedSize().width());
}

qreal textLeft() { return kPadX + kIcon + kSpacing; }

qreal textWidth(qreal cardWidth, bool notNeeded) {
    // The room is the card width minus the right padding, the reserved end, a 6 px gap and the 52
    // px text start, floored at 10. For a 420 px card with a 90 px end: 420 − 12 − 90 − 6 − 52 =
    // 260.
    return qMax<qreal>(10, cardWidth - kPadX - endWidth(notNeeded) - 6 - textLeft());
}

// The description broken between words into as many lines as its room needs: it is never cut.
QStringList descriptionLines(const QString& text, qreal width) {
    const QFontMetricsF metrics(descriptionFont());
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // The first word of a line is always accepted, even if wider than `width`. An overlong
        // word therefore sits alone on its own line rather than being split or dropped.
        if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
            line = longer;
            continue;
        }
        lines << line;
        line = word;
    }
    // Empty or all-space text still yields one empty line, so the block keeps one line's height.
    if (!line.isEmpty() || lines.isEmpty()) lines << line;
    return lines;
}

qreal textBlockHeight(int lineCount) {
    // This is the title line, a 1.5 gap and one line spacing per description line. `paintTexts`
    // advances `y` by exactly these steps.
    return QFontMetricsF(titleFont()).height() + 1.5 + lineCount * QFontMetricsF(descriptionFont()).lineSpacing();
}

QColor mix(const QColor& a, const QColor& b, double t) {
    // Each RGB channel is interpolated linearly: t = 0 gives `a` and t = 1 gives `b`. Only alpha
    // is clamped to [0, 1].
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(qBound(0.0, a.alphaF() + (b.alphaF() - a.alphaF()) * t, 1.0)));
}

// The button that takes the "Authorize" clicks; it draws the same label the card fades out.
class AuthorizeButton : public QAbstractButton {
public:
    explicit AuthorizeButton(QWidget* parent) : QAbstractButton(parent) {
        setText(QStringLiteral("Authorize"));
        setCursor(Qt::PointingHandCursor);
        const QSizeF s = authorizeSize();
        // The size is the ceiling of `authorizeSize`, so the clickable area covers the label
        // `paintAuthorize` draws in it.
        setFixedSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paintAuthorize(painter, QRectF(rect()));
    }
};

}  // namespace

PermissionCardView::PermissionCardView(AppPermissionType type, bool isCompact, QWidget* parent)
    : PermissionCardView(type, isCompact, PermissionsManager::shared(), parent) {}

PermissionCardView::PermissionCardView(AppPermissionType type, bool isCompact, PermissionsManager& permissions,
                                       QWidget* parent)
    : QWidget(parent), m_type(type), m_isCompact(isCompact), m_permissions(permissions),
      m_play(ToolServices::standard().playSound) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Height-for-width lets layouts ask `heightForWidth`, while the vertical policy stays fixed.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_authorize = new AuthorizeButton(this);
    connect(m_authorize, &QAbstractButton::clicked, this, &PermissionCardView::authorize);

    const Motion::Timing timing = Motion::spring(0.35, 0.75);
    m_animation.setDuration(timing.durationMs);
    m_animation.setEasingCurve(timing.curve);
    // `m_granted` is the 0–1 progress read by `paintEvent`. Each animation step writes it and
    // repaints.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_granted = v.toDouble();
        update();
    });

    // All four signals reach one slot, which re-reads only `m_type`'s state. A change to another
    // permission ends in its early return.
    for (auto signal : {&PermissionsManager::hasFullDiskAccessChanged, &PermissionsManager::hasNotificationAccessChanged,
                        &PermissionsManager::hasAccessibilityAccessChanged, &PermissionsManager::hasAutomationAccessChanged})
        connect(&m_permissions, signal, this, &PermissionCardView::onPermissionsChanged);

    // Whether a gate exists is read once here. No later code re-reads `needsNoPermission`.
    m_notNeeded = m_permissions.needsNoPermission(m_type);
    m_shownGranted = isGranted();
    // The card starts at rest in its true state, with no animation on first show.
    m_granted = m_shownGranted ? 1.0 : 0.0;
    m_authorize->setVisible(!m_shownGranted && !m_notNeeded);
    setToolTip(description());
    // The first height uses the width from `sizeHint`; `resizeEvent` corrects it once the real
    // width is known.
    setFixedHeight(heightForWidth(sizeHint().width()));
}

bool PermissionCardView::isGranted() const { return m_permissions.isPermissionGranted(m_type); }

QString PermissionCardView::description() const {
    return m_notNeeded ? AppPermissionTypes::notNeededDescription(m_type) : AppPermissionTypes::shortDescription(m_type);
}

QStringList PermissionCardView::descriptionLinesAt(int width) const {
    return ::descriptionLines(description(), textWidth(width, m_notNeeded));
}

int PermissionCardView::heightForWidth(int width) const {
    // The row is the taller of the 30 px icon and the text block, plus 2 × 8 padding, rounded up.
    // A 40 px text block gives 56; a 25 px block loses to the icon, giving 46.
    const qreal row = qMax(kIcon, textBlockHeight(int(descriptionLinesAt(width).size())));
    return int(std::ceil(row + 2 * kPadY));
}

// The widths are floored at 200 and 420, so an unlaid-out widget still reports a sensible height.
QSize PermissionCardView::minimumSizeHint() const { return {200, heightForWidth(qMax(200, width()))}; }

QSize PermissionCardView::sizeHint() const { return {420, heightForWidth(qMax(420, width()))}; }

void PermissionCardView::onPermissionsChanged() {
    const bool granted = isGranted();
    // Repeated signals without a real change do not restart the animation.
    if (granted == m_shownGranted) return;
    m_shownGranted = granted;
    // A granted permission can no longer be asked for from the card.
    m_authorize->setVisible(!granted && !m_notNeeded);
    // It is stopped before `m_granted` is read as the start value. A reversal mid-flight then
    // resumes from the current progress instead of jumping to an end.
    m_animation.stop();
    // A hidden card snaps straight to its end value.
    if (!isVisible()) {
        m_granted = granted ? 1.0 : 0.0;
        update();
        return;
    }
    m_animation.setStartValue(m_granted);
    m_animation.setEndValue(granted ? 1.0 : 0.0);
    m_animation.start();
}

void PermissionCardView::authorize() {
    m_permissions.authorizePermission(m_type);
    // Played after every click, whatever the request's outcome.
    if (m_play) m_play(Theme::SoundName::pop);
}

void PermissionCardView::placeAuthorize() {
    // The button is right-aligned at `kPadX` and vertically centred. That is the same right edge
    // `paintEvent` uses for the badge centre, so the button sits over the painted end.
    m_authorize->move(int(width() - kPadX - m_authorize->width()), int((height() - m_authorize->height()) / 2));
}

void PermissionCardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A narrower card gives its description more lines; it grows to show them, whatever layout holds it.
    const int needed = heightForWidth(width());
    // `setFixedHeight` triggers another resize. The guard stops there, because the next pass finds
    // the height already right for the unchanged width.
    if (needed != height()) setFixedHeight(needed);
    placeAuthorize();
}

void PermissionCardView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Colours are chosen at paint time from the current appearance, so a repaint is enough after a
    // palette change.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) update();
}

void PermissionCardView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hiding mid-animation jumps to the target state, so the card never reappears half faded.
    if (m_animation.state() == QAbstractAnimation::Running) {
        m_animation.stop();
        m_granted = m_shownGranted ? 1.0 : 0.0;
    }
}

void PermissionCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool dark = Theme::isDarkAppearance();
    // Both looks are rebuilt at each paint, and the animation blends between them.
    const PermissionCardLook off = PermissionCardLook::forPermission(m_type, false, dark);
    const PermissionCardLook on = PermissionCardLook::forPermission(m_type, true, dark);
    const double g = m_granted;
    // `t` bounds the progress to [0, 1], so colours never over-mix and badges never scale past
    // full size.
    const double t = qBound(0.0, g, 1.0);
    if (m_notNeeded) {
        paintNotNeededCard(painter, PermissionCardLook::notNeeded(m_type, dark));
        return;
    }

    // Card.
    const QRectF bounds = QRectF(rect());
    QPainterPath card;
    card.addRoundedRect(bounds, 8, 8);
    // Card fill depends only on the appearance, so the ungranted look's fill serves both states.
    painter.fillPath(card, off.cardFill);
    painter.setPen(QPen(mix(off.border, on.border, t), 1.0));
    painter.setBrush(Qt::NoBrush);
    // The stroke is inset by half a pixel so a 1 px line lies inside the bounds, and radius 7.5
    // follows the outer radius of 8.
    painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);

    // Icon.
    const QRectF circle(kPadX, (height() - kIcon) / 2.0, kIcon, kIcon);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(off.iconCircle, on.iconCircle, t));
    painter.drawEllipse(circle);
    // A symbol cannot be blended, so it swaps at the halfway point while its colour is still
    // mixed.
    const PermissionCardLook& symbolLook = t >= 0.5 ? on : off;
    platform::drawSymbol(painter, QRectF(circle.center().x() - 7, circle.center().y() - 7, 14, 14), symbolLook.iconSymbol,
                         mix(off.iconColor, on.iconColor, t));

    // The end of the row: the granted capsule grows in as the authorise label shrinks away.
    const QSizeF authorize = authorizeSize();
    const QSizeF granted = grantedSize();
    // The end's width follows the target state, so both badges scale about one fixed centre for
    // the whole animation.
    const qreal endWidth = m_shownGranted ? granted.width() : authorize.width();
    const QPointF endCentre(width() - kPadX - endWidth / 2.0, height() / 2.0);
    auto scaled = [&](const QSizeF& size, double scale) {
        return QRectF(endCentre.x() - size.width() * scale / 2.0, endCentre.y() - size.height() * scale / 2.0,
                      size.width() * scale, size.height() * scale);
    };
    // The scale is floored at 0.001 so the transform never collapses to zero.
    const double grantedScale = qMax(0.001, t);
    // The capsule is drawn for any t > 0. When a grant is withdrawn it shrinks away as t falls,
    // while the real button is already visible again.
    if (t > 0.0) {
        painter.save();
        painter.setOpacity(t);
        painter.translate(endCentre);
        painter.scale(grantedScale, grantedScale);
        painter.translate(-endCentre);
        paintGranted(painter, scaled(granted, 1.0), on.grantedFill);
        painter.restore();
    }
    // The label is faded only on the way to granted, and only until the animation completes.
    if (m_shownGranted && t < 1.0) {
        // The button is gone already (it takes no clicks); its label fades out in its place.
        painter.save();
        painter.setOpacity(1.0 - t);
        const double s = qMax(0.001, 1.0 - t);
        painter.translate(endCentre);
        painter.scale(s, s);
        painter.translate(-endCentre);
        paintAuthorize(painter, scaled(authorize, 1.0));
        painter.restore();
    }

    // Text colours do not depend on the grant, so the ungranted look serves both states.
    paintTexts(painter, off);
}

void PermissionCardView::paintNotNeededCard(QPainter& painter, const PermissionCardLook& look) {
    const QRectF bounds = QRectF(rect());
    QPainterPath card;
    card.addRoundedRect(bounds, 8, 8);
    painter.fillPath(card, look.cardFill);
    painter.setPen(QPen(look.border, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);

    const QRectF circle(kPadX, (height() - kIcon) / 2.0, kIcon, kIcon);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.iconCircle);
    painter.drawEllipse(circle);
    platform::drawSymbol(painter, QRectF(circle.center().x() - 7, circle.center().y() - 7, 14, 14), look.iconSymbol,
                         look.iconColor);

    // The capsule is right-aligned at `kPadX` and vertically centred, like the badges of an
    // ordinary card.
    const QSizeF badge = notNeededSize();
    paintNotNeeded(painter,
                   QRectF(width() - kPadX - badge.width(), (height() - badge.height()) / 2.0, badge.width(),
                          badge.height()),
                   look);

    paintTexts(painter, look);
}

// The title (with its "Recommended" tag) over the description's lines, the block centred on the icon.
void PermissionCardView::paintTexts(QPainter& painter, const PermissionCardLook& look) {
    const qreal left = textLeft();
    // The same room and line breaking as `heightForWidth` are used, so the painted lines fill
    // exactly the height reserved for them.
    const qreal room = textWidth(width(), m_notNeeded);
    const QStringList lines = descriptionLinesAt(width());
    const QFontMetricsF titleMetrics(titleFont());
    const QFontMetricsF descriptionMetrics(descriptionFont());
    // The text block is centred vertically, which also centres it on the icon.
    qreal y = (height() - textBlockHeight(int(lines.size()))) / 2.0;
    painter.setFont(titleFont());
    painter.setPen(look.titleColor);
    // Only the title is elided to the room. The tag is then placed after the elided title's
    // measured width.
    const QString title = titleMetrics.elidedText(look.title, Qt::ElideRight, room);
    const qreal titleWidth = titleMetrics.horizontalAdvance(title);
    painter.drawText(QRectF(left, y, titleWidth + 1, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    if (look.showsRecommended) {
        const QFontMetricsF tagMetrics(tagFont());
        // The tag is one tag-font line plus 2 tall, with its top offset so it sits centred on the
        // title line.
        const QRectF tag(left + titleWidth + 5, y + (titleMetrics.height() - tagMetrics.height() - 2) / 2.0,
                         tagMetrics.horizontalAdvance(QStringLiteral("Recommended")) + 9, tagMetrics.height() + 2);
        QPainterPath capsule;
        capsule.addRoundedRect(tag, tag.height() / 2, tag.height() / 2);
        painter.fillPath(capsule, look.tagFill);
        painter.setFont(tagFont());
        painter.setPen(look.secondaryColor);
        painter.drawText(tag, Qt::AlignCenter, QStringLiteral("Recommended"));
    }
    y += titleMetrics.height() + 1.5;
    painter.setFont(descriptionFont());
    painter.setPen(look.secondaryColor);
    for (const QString& line : lines) {
        // Each line is drawn in a box one font height tall but advances by line spacing, matching
        // `textBlockHeight`.
        painter.drawText(QRectF(left, y, room + 1, descriptionMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += descriptionMetrics.lineSpacing();
    }
}
