// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/components/VisualEffectView.h"

#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>

#include "style/Theme.h"

namespace {

// Each RGB channel is interpolated linearly and a's alpha is kept. t = 0 returns a's colour, and t
// = 1 returns b's RGB with a's alpha.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), a.alphaF());
}

// How strongly each material catches light, and how much of what lies beneath it shows through
// when it blends within the window.
double lift(VisualEffectView::Material material) {
    using M = VisualEffectView::Material;
    // The trailing 0.5 is reached only for a value outside the listed enumerators.
    switch (material) {
        case M::hudWindow:
        case M::fullScreenUI:
        case M::sheet:
        case M::popover:
        case M::menu: return 1.0;
        case M::ultraThin:
        case M::toolTip:
        case M::titlebar:
        case M::headerView: return 0.6;
        case M::sidebar:
        case M::selection:
        case M::windowBackground:
        case M::contentBackground:
        case M::underWindowBackground:
        case M::underPageBackground: return 0.4;
    }
    return 0.5;
}

double translucentOpacity(VisualEffectView::Material material) {
    // ultraThin lets 0.35 show through and every other material 0.8.
    return material == VisualEffectView::Material::ultraThin ? 0.35 : 0.8;
}

}  // namespace

// An unlisted state value falls back to following the window.
bool VisualEffectView::showsActive(State state, bool windowIsActive) {
    switch (state) {
        case State::active: return true;
        case State::inactive: return false;
        case State::followsWindowActiveState: return windowIsActive;
    }
    return windowIsActive;
}

VisualEffectView::Surface VisualEffectView::surface(Material material, BlendingMode blending, bool isDark, bool isActive,
                                                    const QColor& windowColor) {
    // Alpha is forced to 1 so any transparency in the window colour never carries over; only
    // withinWindow blending lowers it. For a light, active hudWindow, the top is mixed halfway to
    // white and the bottom 4 % toward black. A dark sidebar gets 0.07 * 0.4 = 0.028 toward white.
    // An inactive surface is flat base colour top and bottom.
    QColor base = windowColor;
    base.setAlphaF(1.0f);
    Surface s{base, base};
    if (isActive) {
        const double k = lift(material);
        // Frosted glass: a brighter top fading into a slightly deeper bottom.
        s.top = mix(base, Qt::white, (isDark ? 0.07 : 0.5) * k);
        s.bottom = mix(base, Qt::black, (isDark ? 0.12 : 0.04) * k);
    }
    if (blending == BlendingMode::withinWindow) {
        const float alpha = float(translucentOpacity(material));
        s.top.setAlphaF(alpha);
        s.bottom.setAlphaF(alpha);
    }
    return s;
}

QBrush VisualEffectView::surfaceFill(Material material, BlendingMode blending, bool isDark, bool isActive,
                                     const QRectF& rect) {
    // The window colour is read from the application palette on every call, so a palette change
    // takes effect at the next paint.
    const Surface s = surface(material, blending, isDark, isActive, QApplication::palette().color(QPalette::Window));
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, s.top);
    gradient.setColorAt(1.0, s.bottom);
    return QBrush(gradient);
}

VisualEffectView::VisualEffectView(Material material, BlendingMode blendingMode, State state, QWidget* parent)
    : QWidget(parent), m_material(material), m_blendingMode(blendingMode), m_state(state) {
    // Qt does not clear the background first; paintEvent fills the whole rect itself.
    setAttribute(Qt::WA_NoSystemBackground);
}

void VisualEffectView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // window() is checked before isActiveWindow. Only followsWindowActiveState actually uses the
    // result.
    const bool active = showsActive(m_state, window() && window()->isActiveWindow());
    // Dark appearance is asked of Theme on each paint instead of being stored.
    painter.fillRect(rect(), surfaceFill(m_material, m_blendingMode, Theme::isDarkAppearance(), active, QRectF(rect())));
}

// Palette and activation changes repaint, because the surface colours depend on both.
void VisualEffectView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
        case QEvent::ActivationChange: update(); break;
        default: break;
    }
}

// Window activation and deactivation also repaint here, before the event is passed on to QWidget.
bool VisualEffectView::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) update();
    return QWidget::event(event);
}
