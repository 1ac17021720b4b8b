// SPDX-License-Identifier: GPL-3.0-or-later
#include "style/Theme.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <atomic>

#include "platform/SoundPlayer.h"
#include "style/Color.h"

namespace Theme {
namespace {

// The flag is off until set. It is atomic, so setSoundEffectsEnabled and playSound may run on
// different threads.
std::atomic<bool> g_soundEffectsEnabled{false};

QColor white(double opacity = 1.0) { return Color::withOpacity(Qt::white, opacity); }
QColor black(double opacity = 1.0) { return Color::withOpacity(Qt::black, opacity); }

// Each hex string becomes one colour, kept in the order given.
Gradient make(std::initializer_list<const char16_t*> stops) {
    Gradient g;
    for (const char16_t* s : stops) g.colors << Color::hex(QStringView(s));
    return g;
}

}  // namespace

QLinearGradient Gradient::forRect(const QRectF& rect) const {
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    const int n = int(colors.size());
    // Stops are spread evenly along the diagonal from top-left to bottom-right: three colours sit
    // at 0, 0.5 and 1, and a single colour sits at 0. An empty list adds no stops.
    for (int i = 0; i < n; ++i) gradient.setColorAt(n == 1 ? 0.0 : double(i) / (n - 1), colors[i]);
    return gradient;
}

// Each accessor builds its gradient once, on first call, as a function-local static, and returns
// that same object afterwards.
#define HARBORSTEAD_GRADIENT(name, ...)          \
    const Gradient& name() {                     \
        static const Gradient g = make({__VA_ARGS__}); \
        return g;                                \
    }

HARBORSTEAD_GRADIENT(blueGradient, u"0A84FF", u"0066EE")
HARBORSTEAD_GRADIENT(cyanGradient, u"38BDF8", u"0284C7")
HARBORSTEAD_GRADIENT(amberGradient, u"FF9F0A", u"FFB340")
HARBORSTEAD_GRADIENT(emeraldGradient, u"34C759", u"30D158")
HARBORSTEAD_GRADIENT(roseGradient, u"FF453A", u"FF3B30")
HARBORSTEAD_GRADIENT(sunsetGradient, u"0A84FF", u"007AFF", u"38BDF8")
HARBORSTEAD_GRADIENT(monoGradient, u"0A84FF", u"0066EE")
HARBORSTEAD_GRADIENT(darkMonoGradient, u"0A84FF", u"38BDF8")
HARBORSTEAD_GRADIENT(titaniumGradient, u"0A84FF", u"0055D4")
HARBORSTEAD_GRADIENT(silverGradient, u"38BDF8", u"60A5FA")
HARBORSTEAD_GRADIENT(purpleGradient, u"AF52DE", u"9333EA")
HARBORSTEAD_GRADIENT(indigoGradient, u"6366F1", u"4F46E5")

#undef HARBORSTEAD_GRADIENT

const Gradient& sunsetGlowGradient() {
    // The glow fades from a mostly opaque blue to a faint lighter blue.
    static const Gradient g{{Color::withOpacity(Color::hex(u"0A84FF"), 0.85), Color::withOpacity(Color::hex(u"60A5FA"), 0.35)}};
    return g;
}

LiquidGlassCard liquidGlassCard(bool isDark) {
    LiquidGlassCard card;
    // The fill is white at both appearances: almost clear on dark, mostly opaque on light.
    card.fill = Color::withOpacity(Qt::white, isDark ? 0.04 : 0.85);
    card.border = Gradient{{Color::withOpacity(Color::hex(u"0A84FF"), isDark ? 0.2 : 0.15),
                            Color::withOpacity(isDark ? QColor(Qt::white) : QColor(Qt::black), 0.04)}};
    return card;
}

void LiquidGlassCard::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The fill is drawn first, so the border stroke lands over its edge.
    painter.drawRoundedRect(rect, cornerRadius, cornerRadius);
    // Stroked inside the edge: the pen's centre runs half its width in.
    const double inset = borderWidth / 2.0;
    // With a border width of 1, the inset is 0.5 and the radius shrinks by 0.5, so the inner curve
    // follows the outer one. The gradient still spans the outer rect.
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(border.forRect(rect)), borderWidth));
    painter.drawRoundedRect(inner, cornerRadius - inset, cornerRadius - inset);
    // Restoring undoes the pen, brush and antialiasing set here.
    painter.restore();
}

QColor contentBackground(bool isDark) { return isDark ? Color::hex(u"1E1E1E") : Color::hex(u"FFFFFF"); }
QColor sidebarBackground(bool isDark) { return isDark ? Color::hex(u"141414") : Color::hex(u"F8F8F8"); }
QColor cardBackground(bool isDark) { return isDark ? Color::hex(u"252525") : white(); }
QColor cardBorder(bool isDark) { return isDark ? white(0.1) : black(0.08); }
QColor primaryText(bool isDark) { return isDark ? white() : Color::hex(u"111827"); }
QColor secondaryText(bool isDark) { return isDark ? white(0.65) : black(0.55); }
// The appearance flag is ignored, so both appearances use the same accent.
QColor buttonBackground(bool) { return Color::hex(u"0A84FF"); }
QColor buttonForeground(bool) { return white(); }
QColor chipBackground(bool isSelected, bool isDark) {
    if (isSelected) return Color::hex(u"0A84FF");
    return isDark ? white(0.08) : black(0.05);
}
QColor chipForeground(bool isSelected, bool isDark) {
    if (isSelected) return white();
    return isDark ? white(0.85) : black(0.8);
}

// These colours are read from the application palette at each call, so they follow palette
// changes.
QColor windowBackground() { return QApplication::palette().color(QPalette::Window); }
QColor controlBackground() { return QApplication::palette().color(QPalette::Base); }
QColor separator() { return QApplication::palette().color(QPalette::Mid); }

bool isDarkAppearance() {
    const QColor window = QApplication::palette().color(QPalette::Window);
    // For example, a window colour of 1E1E1E has lightness about 0.12, which counts as dark.
    return window.lightnessF() < 0.5;
}

QString systemSoundName(SoundName sound) {
    switch (sound) {
        case SoundName::pop: return QStringLiteral("Tink");
        case SoundName::complete: return QStringLiteral("Hero");
        case SoundName::delete_: return QStringLiteral("Trash");
        case SoundName::hero: return QStringLiteral("Glass");
        case SoundName::error: return QStringLiteral("Basso");
    }
    // A value outside the listed cases gives an empty name.
    return {};
}

bool soundEffectsEnabled() { return g_soundEffectsEnabled.load(); }
void setSoundEffectsEnabled(bool enabled) { g_soundEffectsEnabled.store(enabled); }

void playSound(SoundName sound) {
    // When effects are off, no name is looked up and nothing is played.
    if (!soundEffectsEnabled()) return;
    platform::playSystemSound(systemSoundName(sound));
}

}  // namespace Theme
