// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look and sound of the application in one place: adaptive surface and text colours,
// the standard diagonal gradients and the short acknowledgement sounds.

#include <QColor>
#include <QLinearGradient>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace Theme {

// A diagonal gradient from the top-leading to the bottom-trailing corner with evenly spaced stops.
struct Gradient {
    QList<QColor> colors;
    QLinearGradient forRect(const QRectF& rect) const;
    bool operator==(const Gradient&) const = default;
};

const Gradient& blueGradient();
const Gradient& cyanGradient();
const Gradient& amberGradient();
const Gradient& emeraldGradient();
const Gradient& roseGradient();
const Gradient& sunsetGradient();
const Gradient& sunsetGlowGradient();
const Gradient& monoGradient();
const Gradient& darkMonoGradient();
const Gradient& titaniumGradient();
const Gradient& silverGradient();
const Gradient& purpleGradient();
const Gradient& indigoGradient();

QColor contentBackground(bool isDark);
QColor sidebarBackground(bool isDark);
QColor cardBackground(bool isDark);
QColor cardBorder(bool isDark);
QColor primaryText(bool isDark);
QColor secondaryText(bool isDark);
QColor buttonBackground(bool isDark);
QColor buttonForeground(bool isDark);
QColor chipBackground(bool isSelected, bool isDark);
QColor chipForeground(bool isSelected, bool isDark);

// A ready-made glass background: a rounded rectangle (radius 12) with a faint fill, bordered
// inside its edge by a 1-point diagonal gradient stroke. The ultra-thin material beneath it is the
// caller's (the shell's VisualEffectView), since the style sits below the widgets.
struct LiquidGlassCard {
    double cornerRadius = 12.0;
    QColor fill;
    Gradient border;  // top-leading to bottom-trailing
    double borderWidth = 1.0;
    void paint(QPainter& painter, const QRectF& rect) const;
    bool operator==(const LiquidGlassCard&) const = default;
};
LiquidGlassCard liquidGlassCard(bool isDark);

// The desktop's own window, control and separator colours.
QColor windowBackground();
QColor controlBackground();
QColor separator();

// Whether the application currently shows the dark appearance.
bool isDarkAppearance();

enum class SoundName { pop, complete, delete_, hero, error };

// The system sound a case plays ("Tink", "Hero", "Trash", "Glass", "Basso").
QString systemSoundName(SoundName sound);

// One process-wide switch, off at start; the settings load and the audio toggle set it.
bool soundEffectsEnabled();
void setSoundEffectsEnabled(bool enabled);

// The one sound player: silent while sound effects are off, otherwise starts the sound and returns.
void playSound(SoundName sound);

}  // namespace Theme
