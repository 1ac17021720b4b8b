// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tools' widget kit: the dark/light colour pairs of the screens, text labels in the screens'
// fonts and colours, capsules and rounded cards, symbol labels, plain-style buttons, chips, the
// cleaner-style header and the layout helpers. The pieces that paint themselves (the vitals screen
// and the menu-bar companion) are in PaintedWidgets.h.

#include <QBoxLayout>
#include <QColor>
#include <QMargins>
#include <QScrollArea>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>

class QLineEdit;

namespace ToolWidgets {

bool isDark();
// The dark value when the appearance is dark, else the light value.
QColor pick(const QColor& dark, const QColor& light);
QColor white(double opacity);
QColor black(double opacity);
QColor primaryText();
QColor secondaryText();  // white 65 % / black 55 %
QColor hairline();
QColor screenBackground();  // 1E1E1E / FFFFFF
QColor cardBackground();    // 252525 / white
QColor controlGrey();       // grey 0.16 / grey 0.94, the Rescan buttons' fill
QString css(const QColor& color);

QLabel* text(const QString& value, const QFont& font, const QColor& color, QWidget* parent = nullptr);
QLabel* symbol(const QString& name, qreal points, const QColor& color, QWidget* parent = nullptr);
// A label on a filled capsule with the given padding.
QLabel* capsule(const QString& value, const QFont& font, const QColor& textColor, const QColor& fill, int padH,
                double padV, QWidget* parent = nullptr);
// A flat button whose label is an optional symbol and a text, on a rounded fill; disabled, its label fades.
QPushButton* plainButton(const QString& icon, const QString& title, const QFont& font, const QColor& foreground,
                         const QColor& fill, double radius, int padH, double padV, std::function<void()> action,
                         QWidget* parent = nullptr);
// A filter chip of the screens' tab and filter rows, in the theme's chip colours; the title is
// semibold while selected. A count is drawn after the title on its own capsule.
QPushButton* chipButton(const QString& icon, const QString& title, qreal points, bool selected, double radius, int padH,
                        double padV, std::function<void()> action, std::optional<int> count = std::nullopt);
// Changes a counted chip (made by chipButton with a count) in place: its selected look and its
// count, so a screen that refreshes keeps the same chip objects.
void setChipState(QPushButton* chip, bool selected, int count);
// The size a list's delegate asks for a row `height` tall. It asks no width: a top-to-bottom list
// lays each row out as wide as its viewport, with or without the vertical scroll bar, and its
// content is never wider than the list (no sideways scroll bar); a row elides what does not fit.
inline QSize listRowSize(int height) { return {1, height}; }
// A screen's loading or empty state: the pieces stacked and centred, with stretch above and below.
QWidget* centredState(int spacing, std::initializer_list<QWidget*> pieces);
// The measures of a rounded search box: its fill, its fixed width (0: free), the padding around
// the glass and the field, the gap between them and the glass's size.
struct SearchBoxLook {
    QColor fill;
    int width = 0;
    QMargins padding{8, 5, 8, 5};
    int spacing = 6;
    qreal glassPoints = 11;
};
// A magnifying glass beside `field` on a rounded fill; the field keeps its own look.
QWidget* searchBox(QLineEdit* field, const SearchBoxLook& look);
// A borderless, transparent text field in the screens' type at `points`, in a search box; the field
// comes back through `edit`.
QWidget* searchField(const QString& placeholder, qreal points, const SearchBoxLook& look, QLineEdit** edit);
// A thin horizontal line in a colour.
QFrame* divider(const QColor& color, QWidget* parent = nullptr);
// Adds a freshly built piece to a layout of a screen that may already be on view.
void showIn(QBoxLayout* layout, QWidget* piece, int stretch = 0);
// A tool screen's own column, without margins or spacing, over the background the screen fills
// itself (in its palette's window colour).
QVBoxLayout* screenColumn(QWidget* screen);
// Gives a screen its page background for the current appearance.
void paintScreenBackground(QWidget* screen);
// A borderless holder added to `root` whose column the screen rebuilds on every change.
QVBoxLayout* slot(QVBoxLayout* root, int stretch = 0);
// A vertical-only, transparent scroll area over a transparent column with these margins and
// spacing; the column is handed back through `column`.
QScrollArea* scrollColumn(const QMargins& margins, int spacing, QVBoxLayout** column);
// The header the catalogue cleaners and the file tools open with: a bold title with an optional size capsule, the
// subtitle line below it, and on the trailing side the Rescan button. `actions` is the trailing
// row, for screens that add a button after Rescan.
struct ToolHeader {
    QWidget* bar = nullptr;
    QHBoxLayout* actions = nullptr;
    QLabel* badge = nullptr;     // null without a size badge
    QLabel* subtitle = nullptr;  // for a screen that changes its texts in place
};
ToolHeader toolHeader(const QMargins& margins, const QString& title, const QColor& titleColor,
                      const std::optional<QString>& sizeBadge, const QString& subtitle, const QColor& subtitleColor,
                      std::function<void()> rescan);
// A rounded card frame filled and outlined.
QFrame* card(const QColor& fill, const QColor& border, double radius, QWidget* parent = nullptr);
// An indeterminate busy indicator.
QWidget* busyIndicator(int size, QWidget* parent = nullptr);
// Shows every widget a layout holds (pieces added to a screen already on view).
void showAll(class QLayout* layout);
// Removes, hides and deletes every item of a layout (nothing for no layout).
void clearLayout(class QLayout* layout);

}  // namespace ToolWidgets
