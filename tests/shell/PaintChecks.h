// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Renders widgets offscreen in a chosen appearance and looks at the pixels, for the paint checks
// of the shell's components.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <functional>

class QWidget;

namespace painttest {

// The widget (with its children) rendered onto a transparent image at its current size.
QImage render(QWidget& widget);
// The same with the application in the dark or light appearance.
QImage grabIn(QWidget& widget, bool dark);

// Whether two colours differ by at most `tolerance` in each of red, green and blue.
bool near(const QColor& a, const QColor& b, int tolerance);
// Whether some pixel inside `area` satisfies `test`.
bool contains(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test);
// The number of pixels inside `area` whose alpha is above zero.
int paintedPixels(const QImage& image, const QRect& area);

// What a user would find wrong with the texts shown inside `root` (within its window), one line
// each: a label or button whose text does not fit its width (or, wrapped, its height), a text cut
// by the window's right edge or by a parent that is too narrow (a horizontal scroll), and two
// texts drawn over each other. Only what is on screen counts: hidden widgets and widgets
// scrolled out of view are skipped; vertical scrolling is not a fault.
QStringList textProblems(QWidget& root);

}  // namespace painttest
