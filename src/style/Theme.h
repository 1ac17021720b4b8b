#pragma once
// The look and sound of the application in one place: adaptive surface and text colours,
// the standard diagonal gradients and the short acknowledgement sounds.

#include <QColor>
#include <QLinearGradient>
#include <QList>
#include <QRectF>
#include <QString>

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
void playHaptic(SoundName sound);

}  // namespace Theme
