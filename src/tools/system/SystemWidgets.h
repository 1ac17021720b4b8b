#pragma once
// Pieces the three maintenance-tool screens share on top of the cleaner screens' widgets: the
// dark/light grey pairs, the screen background, and the rounded search field.

#include <QColor>
#include <QString>

class QFont;
class QIcon;
class QLabel;
class QLineEdit;
class QWidget;

namespace SystemWidgets {

// An opaque grey of the first white level in the dark appearance, of the second in the light one.
QColor grey(double dark, double light);
// Paints the screen's 1E1E1E / FFFFFF background under `screen`.
void applyScreenBackground(QWidget* screen);
// A magnifying glass and a borderless text field on a rounded fill; the field comes back through
// `edit`. `fieldWidth` fixes the field's width, `boxWidth` the whole box's (0: free).
QWidget* searchField(const QString& placeholder, const QColor& fill, qreal points, int padH, int fieldWidth,
                     int boxWidth, QLineEdit** edit);

// A transparent label showing the icon at `size` × `size` points.
QLabel* iconLabel(const QIcon& icon, int size);

// A one-line label that gives up width to its neighbours: its text is elided to the width it gets,
// the full text in its tooltip.
QLabel* elidingLabel(const QString& value, const QFont& font, const QColor& color);

}  // namespace SystemWidgets
