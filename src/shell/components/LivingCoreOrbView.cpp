// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/components/LivingCoreOrbView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <limits>

#include "platform/Symbols.h"
#include "shell/components/PaintHelpers.h"
#include "style/Color.h"
#include "style/Formatters.h"
#include "style/Motion.h"
#include "style/Theme.h"
#include "style/Typography.h"

namespace {

// Each hue helper applies the given opacity to one fixed hex colour through Color::withOpacity.
// The glow, both rings, the core border and the cleaning caption all use these two hues at
// different strengths.
QColor blue(double opacity = 1.0) { return Color::withOpacity(Color::hex(u"0A84FF"), opacity); }
QColor sky(double opacity = 1.0) { return Color::withOpacity(Color::hex(u"38BDF8"), opacity); }

// A new font is built on every call. In the figure case paintCentre calls this three times per
// paint: once for the path, once for the layout height and once for the baseline ascent. All three
// must therefore agree on size and weight, or the figure drifts out of its slot.
QFont figureFont() { return Typography::rounded(24, QFont::Black); }
// The tracking comes from CoreOrbCentre: 1.5 for idle and 1.2 for every other state.
QFont captionFont(double tracking) { return Typography::tracked(Typography::rounded(8, QFont::Black), tracking); }

// Text (or a symbol glyph) as a path, so it can be filled with a gradient.
QPainterPath textPath(const QFont& font, const QString& text) {
    // addText puts the text's baseline at y 0 and its left edge at x 0, so every caller must
    // translate the path into place.
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

}  // namespace

// For example, -0.019 gives -1.9, which truncates to -1 and prints "-1%". A huge finite progress
// such as 1e30 is clamped before the integer conversion.
QString coreOrbPercentText(double progress) {
    // Multiplying can overflow to infinity. The isfinite test catches that as well as NaN and
    // infinite input.
    const double percent = progress * 100.0;
    if (!std::isfinite(percent)) return QStringLiteral("0%");
    // Keep the conversion defined for values beyond the 64-bit range.
    const double limit = double(std::numeric_limits<qint64>::max());
    // Truncating first means the clamped value is already whole when it is cast to qint64.
    const double bounded = qBound(-limit, std::trunc(percent), limit);
    return QString::number(qint64(bounded)) + QLatin1Char('%');
}

// This is a pure mapping from state to centre content, and paintCentre calls it on every paint.
// isDark only chooses the default caption colour.
CoreOrbCentre CoreOrbCentre::forState(const CoreOrbState& state, bool isDark) {
    CoreOrbCentre centre;
    // The quiet colour is white at 0.7 on dark and black at 0.6 on light. Only the cleaning branch
    // replaces it, with blue.
    const QColor quiet = isDark ? Color::withOpacity(Qt::white, 0.7) : Color::withOpacity(Qt::black, 0.6);
    centre.captionColor = quiet;
    centre.tracking = 1.2;
    switch (state.kind) {
        case CoreOrbState::Kind::idle:
            centre.lead = Lead::sparkles;
            centre.caption = QStringLiteral("READY");
            centre.spacing = 3;
            centre.tracking = 1.5;
            break;
        case CoreOrbState::Kind::scanning:
            centre.lead = Lead::figure;
            // figure is filled only for scanning and completed, the two Lead::figure cases. In the
            // other states it stays an empty string.
            centre.figure = coreOrbPercentText(state.progress);
            centre.caption = QStringLiteral("SCANNING");
            centre.spacing = 1;
            // paintEvent does not read this flag. It decides whether to draw the arc from
            // m_state.kind and m_arc directly.
            centre.showsProgressArc = true;
            break;
        case CoreOrbState::Kind::cleaning:
            centre.lead = Lead::spinner;
            centre.caption = QStringLiteral("PURGING");
            centre.spacing = 3;
            centre.captionColor = blue();
            break;
        case CoreOrbState::Kind::completed: {
            // The number becomes the large figure and the unit, upper-cased, becomes the caption.
            const Formatters::SplitBytes split = Formatters::formatBytesSplit(state.reclaimedBytes);
            centre.lead = Lead::figure;
            centre.figure = split.value;
            centre.caption = split.unit.toUpper();
            centre.spacing = 1;
            break;
        }
    }
    return centre;
}

// The widget is a fixed 180-point square with a translucent background, so the glow fades onto
// whatever lies behind it. Each animation only writes its value into a member and schedules a
// repaint, and paintEvent reads those members.
LivingCoreOrbView::LivingCoreOrbView(const CoreOrbState& state, bool isDark, QWidget* parent)
    : QWidget(parent), m_state(state), m_isDark(isDark) {
    setFixedSize(kSide, kSide);
    setAttribute(Qt::WA_TranslucentBackground);
    // Seeding the arc directly means a view created in the middle of a scan shows the arc at its
    // full length instead of growing from zero.
    if (state.kind == CoreOrbState::Kind::scanning) m_arc = state.progress;

    // The rings: one turn every 12 s, for ever, starting again from 0.
    Motion::spinForever(m_rotationAnimation, 12.0);
    connect(&m_rotationAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_rotation = v.toDouble();
        update();
    });

    // The glow breathes: 2.2 s out, 2.2 s back, for ever.
    Motion::configure(m_pulseAnimation, 0.0, 1.0, Motion::easeInOut(2.2));
    connect(&m_pulseAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_pulse = v.toDouble();
        update();
    });
    // The pulse is restarted only while visible. A finish that happens while hidden leaves the
    // animation Stopped, and showEvent starts it again from whichever direction it was left in.
    connect(&m_pulseAnimation, &QAbstractAnimation::finished, this, [this] {
        Motion::reverseDirection(m_pulseAnimation);
        if (isVisible()) m_pulseAnimation.start();
    });

    // Duration and easing are set once here. setState supplies new start and end values for each
    // progress change.
    const Motion::Timing arc = Motion::easeInOut(0.2);
    m_arcAnimation.setDuration(arc.durationMs);
    m_arcAnimation.setEasingCurve(arc.curve);
    connect(&m_arcAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_arc = v.toDouble();
        update();
    });

    // The small indeterminate indicator turns once a second.
    m_spinnerAnimation.setStartValue(0.0);
    // A loop count of -1 makes Qt repeat the animation without end. paintCentre maps the 0...1
    // value onto one of twelve spokes.
    m_spinnerAnimation.setEndValue(1.0);
    m_spinnerAnimation.setDuration(1000);
    m_spinnerAnimation.setLoopCount(-1);
    connect(&m_spinnerAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_spinner = v.toDouble();
        update();
    });
}

// The scale is linear in m_pulse: 0 gives 0.94, 0.5 gives 1.01 and 1 gives 1.08.
double LivingCoreOrbView::pulseScale() const { return 0.94 + (1.08 - 0.94) * m_pulse; }

// The arc and spinner animations are not counted here.
bool LivingCoreOrbView::isAnimating() const {
    return m_rotationAnimation.state() == QAbstractAnimation::Running ||
           m_pulseAnimation.state() == QAbstractAnimation::Running;
}

// Equality compares kind, progress and reclaimedBytes, so setting the same state again does
// nothing. progressOnly must be read before m_state is overwritten. When it holds, the arc tweens
// from its currently drawn length, even mid-tween, to the new progress. Otherwise it snaps: going
// from idle to scanning at 0.3 shows 0.3 at once. Leaving scanning keeps m_arc, but the arc is no
// longer drawn.
void LivingCoreOrbView::setState(const CoreOrbState& state) {
    if (state == m_state) return;
    const bool progressOnly =
        state.kind == CoreOrbState::Kind::scanning && m_state.kind == CoreOrbState::Kind::scanning;
    m_state = state;
    // Stopping first keeps an earlier tween from writing m_arc after it has been snapped.
    m_arcAnimation.stop();
    if (state.kind == CoreOrbState::Kind::scanning) {
        if (progressOnly && isVisible()) {
            m_arcAnimation.setStartValue(m_arc);
            m_arcAnimation.setEndValue(state.progress);
            m_arcAnimation.start();
        } else {
            m_arc = state.progress;
        }
    }
    updateSpinner();
    update();
}

// The spinner runs only while the orb is visible and cleaning. setState and showEvent both call
// this so that state changes and appearances start or stop it.
void LivingCoreOrbView::updateSpinner() {
    const bool wanted = isVisible() && m_state.kind == CoreOrbState::Kind::cleaning;
    if (wanted && m_spinnerAnimation.state() != QAbstractAnimation::Running) m_spinnerAnimation.start();
    if (!wanted) m_spinnerAnimation.stop();
}

// Resuming keeps the ring angle and the pulse phase from before the orb was hidden. The Stopped
// branch covers the first show and a pulse that finished while hidden.
void LivingCoreOrbView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_rotationAnimation.state() == QAbstractAnimation::Paused) m_rotationAnimation.resume();
    else if (m_rotationAnimation.state() == QAbstractAnimation::Stopped) m_rotationAnimation.start();
    if (m_pulseAnimation.state() == QAbstractAnimation::Paused) m_pulseAnimation.resume();
    else if (m_pulseAnimation.state() == QAbstractAnimation::Stopped) m_pulseAnimation.start();
    updateSpinner();
}

// A running arc tween is cut short and snapped to its target, so the arc has the right length when
// the orb returns. The spinner is stopped rather than paused, so it begins again at 0 on the next
// show.
void LivingCoreOrbView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_rotationAnimation.state() == QAbstractAnimation::Running) m_rotationAnimation.pause();
    if (m_pulseAnimation.state() == QAbstractAnimation::Running) m_pulseAnimation.pause();
    if (m_arcAnimation.state() == QAbstractAnimation::Running) {
        m_arcAnimation.stop();
        m_arc = m_state.progress;
    }
    m_spinnerAnimation.stop();
}

// Layers are painted back to front. The 98-point core is drawn after the rings and the arc, so it
// covers their inner area before the centre text goes on top.
void LivingCoreOrbView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QPointF c = QRectF(rect()).center();
    const bool dark = m_isDark;

    // 1. The glow, breathing between 0.94 and 1.08.
    {
        painter.save();
        painter.translate(c);
        // The 185-wide disc is already wider than the 180-point widget, so its rim is cut at the
        // widget edge, and more so at scale 1.08. The gradient ends at radius 95, just beyond the
        // disc's 92.5 radius.
        painter.scale(pulseScale(), pulseScale());
        QRadialGradient gradient(QPointF(0, 0), 95.0);
        // From radius 25 to 95: blue, sky, clear, evenly spaced over that band.
        const double start = 25.0 / 95.0;
        // 25/95 is about 0.263. The middle stop sits at 0.263 + 0.737/2, about 0.632, which is
        // radius 60.
        gradient.setColorAt(0.0, blue(dark ? 0.25 : 0.15));
        gradient.setColorAt(start, blue(dark ? 0.25 : 0.15));
        gradient.setColorAt(start + (1.0 - start) / 2.0, sky(dark ? 0.1 : 0.05));
        gradient.setColorAt(1.0, sky(0.0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(paint::circleRect(QPointF(0, 0), 185));
        painter.restore();
    }

    // 2. The outer ring, turning clockwise.
    {
        painter.save();
        painter.translate(c);
        painter.rotate(m_rotation);
        // The four stops fall at 0, 1/3, 2/3 and 1 of a clockwise turn. The gradient is built
        // after the rotation, so the colours travel round with the ring.
        const auto gradient = paint::clockwiseAngularGradient(QPointF(0, 0), {blue(0.15), sky(), blue(), blue(0.15)});
        painter.setPen(QPen(QBrush(gradient), 2.5, Qt::SolidLine, Qt::FlatCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(paint::circleRect(QPointF(0, 0), 138));
        painter.restore();
    }

    // 3. The dashed ring, turning the other way at six tenths of the speed.
    {
        painter.save();
        painter.translate(c);
        // When the outer ring has turned 100 degrees, this ring stands at -60 degrees.
        painter.rotate(m_rotation * -0.6);
        QPen pen(sky(dark ? 0.4 : 0.3), 1.5, Qt::CustomDashLine, Qt::FlatCap);
        // With a 1.5-point pen this gives 4-point dashes and 6-point gaps, which are about 2.67
        // and 4 pen widths.
        pen.setDashPattern({4.0 / 1.5, 6.0 / 1.5});  // in units of the pen width
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(paint::circleRect(QPointF(0, 0), 118));
        painter.restore();
    }

    // 4. The progress arc, only while scanning.
    if (m_state.kind == CoreOrbState::Kind::scanning && m_arc > 0.0) {
        painter.save();
        const QRectF frame = paint::circleRect(c, 138);
        painter.translate(c);
        // Rotating -90 degrees about c moves Qt's arc origin from 3 o'clock to 12 o'clock.
        // Translating back keeps frame in widget coordinates, so the gradient's forRect(frame)
        // still lines up. A progress of 0.25 gives a span of -1440 sixteenths, a quarter turn
        // clockwise from the top.
        painter.rotate(-90.0);
        painter.translate(-c);
        painter.setPen(QPen(QBrush(Theme::blueGradient().forRect(frame)), 5.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(frame, 0, paint::clockwiseSpan(m_arc));
        painter.restore();
    }

    // 5. The core with its gradient border.
    {
        const QRectF core = paint::circleRect(c, 98);
        QLinearGradient fill(core.topLeft(), core.bottomRight());
        if (dark) {
            fill.setColorAt(0.0, QColor::fromRgbF(0.18f, 0.18f, 0.18f));
            fill.setColorAt(1.0, QColor::fromRgbF(0.1f, 0.1f, 0.1f));
        } else {
            fill.setColorAt(0.0, Qt::white);
            fill.setColorAt(1.0, Color::hex(u"F8FAFC"));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(core);
        QLinearGradient border(core.topLeft(), core.bottomRight());
        border.setColorAt(0.0, blue(0.45));
        border.setColorAt(1.0, sky(0.15));
        painter.setPen(QPen(QBrush(border), 1.5));
        painter.setBrush(Qt::NoBrush);
        // Insetting by half the 1.5-point pen keeps the border stroke entirely inside the filled
        // disc.
        painter.drawEllipse(core.adjusted(0.75, 0.75, -0.75, -0.75));
    }

    paintCentre(painter, c);
}

// The lead and the caption are stacked as one block of height lead + spacing + caption, centred
// vertically on c. For idle that is 28 + 3 + h, so top = c.y - (31 + h)/2.
void LivingCoreOrbView::paintCentre(QPainter& painter, const QPointF& c) {
    const CoreOrbCentre centre = CoreOrbCentre::forState(m_state, m_isDark);
    const QFont caption = captionFont(centre.tracking);
    const QFontMetricsF captionMetrics(caption);
    const qreal captionHeight = captionMetrics.height();

    qreal leadHeight = 0;
    QPainterPath leadPath;
    if (centre.lead == CoreOrbCentre::Lead::sparkles) {
        leadHeight = 28;
    } else if (centre.lead == CoreOrbCentre::Lead::spinner) {
        leadHeight = 16;
    } else {
        leadPath = textPath(figureFont(), centre.figure);
        leadHeight = QFontMetricsF(figureFont()).height();
    }
    const qreal total = leadHeight + centre.spacing + captionHeight;
    const qreal top = c.y() - total / 2.0;
    // This 120-wide box is used only to find the spinner's hub.
    const QRectF leadBox(c.x() - 60, top, 120, leadHeight);

    painter.save();
    switch (centre.lead) {
        case CoreOrbCentre::Lead::sparkles: {
            const QRectF box(c.x() - 14, top, 28, 28);
            const auto glyph = platform::symbolGlyph("sparkles"_sym);
            // If the symbol glyph is missing, the lead area is left empty. Its 28-point height is
            // still reserved, so the caption stays where it would be.
            if (glyph) {
                QPainterPath path;
                QFont font = platform::symbolFont(28);
                font.setBold(true);
                path.addText(0, 0, font, *glyph);
                const QRectF bounds = path.boundingRect();
                // The glyph's ink bounds are centred in the 28-point box. The gradient is then
                // fitted to the moved path, so it spans the glyph itself.
                path.translate(box.center() - bounds.center());
                painter.fillPath(path, Theme::blueGradient().forRect(path.boundingRect()));
            }
            break;
        }
        case CoreOrbCentre::Lead::figure: {
            const QFontMetricsF metrics(figureFont());
            const QRectF bounds = leadPath.boundingRect();
            // Horizontal placement comes from the ink bounds and vertical placement from the font
            // ascent, so the baseline sits one ascent below top.
            leadPath.translate(c.x() - bounds.center().x(), top + metrics.ascent());
            painter.fillPath(leadPath, Theme::blueGradient().forRect(leadPath.boundingRect()));
            break;
        }
        case CoreOrbCentre::Lead::spinner: {
            // The small indeterminate indicator: twelve spokes, the brightest one going round.
            const QPointF hub = leadBox.center();
            const int spokes = 12;
            // int() truncates: an m_spinner of 0.5 gives spoke 6. The modulo maps a value of
            // exactly 1.0, which would give 12, back to spoke 0.
            const int head = int(m_spinner * spokes) % spokes;
            const QColor tint = m_isDark ? QColor(Qt::white) : QColor(Qt::black);
            for (int i = 0; i < spokes; ++i) {
                // The head spoke has age 0 and opacity 0.85, and each spoke behind it loses 0.06,
                // down to 0.19 at age 11. Spoke i is turned i * 30 degrees and runs from radius
                // 3.5 to 7.5 above the hub.
                const int age = (head - i + spokes) % spokes;
                painter.save();
                painter.translate(hub);
                painter.rotate(i * 360.0 / spokes);
                painter.setPen(QPen(Color::withOpacity(tint, 0.85 - 0.06 * age), 1.6, Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(QPointF(0, -3.5), QPointF(0, -7.5));
                painter.restore();
            }
            break;
        }
    }
    painter.restore();

    painter.setFont(caption);
    painter.setPen(centre.captionColor);
    // The caption starts spacing points below the lead and is drawn top-aligned in a box exactly
    // one caption line high.
    const QRectF captionBox(c.x() - 60, top + leadHeight + centre.spacing, 120, captionHeight);
    painter.drawText(captionBox, Qt::AlignHCenter | Qt::AlignTop, centre.caption);
}
