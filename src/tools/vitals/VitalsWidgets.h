#pragma once
// The small painted pieces the vitals screen and the menu-bar companion are built from: colours
// of the current appearance, text and symbol labels, rounded boxes and capsules, plain buttons,
// tap areas and a small spinner.

#include <QBoxLayout>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <functional>

namespace vitals_ui {

bool isDark();
QColor hex(const QString& sixDigits, double opacity = 1.0);
QColor white(double opacity);
QColor black(double opacity);
// White in the dark appearance, black in the light one, at an opacity for each.
QColor whiteOrBlack(double darkOpacity = 1.0, double lightOpacity = 1.0);
QColor primaryText();
QColor softText();  // white 65 % / black 55 %
QColor cardFill();  // 18181A / white
QColor hairline();  // white 8 % / black 6 %

QLabel* text(const QString& value, const QFont& font, const QColor& color, QWidget* parent = nullptr);
QLabel* symbol(const QString& name, qreal points, const QColor& color, QWidget* parent = nullptr);

// A one-line label that takes the room its layout gives and draws its text elided at the right
// when the room is short, with the whole text as its tooltip then. Its property "elides" is true.
class FittedLabel : public QLabel {
public:
    explicit FittedLabel(QWidget* parent = nullptr);
    bool isElided() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
FittedLabel* fitted(const QString& value, const QFont& font, const QColor& color, QWidget* parent = nullptr);

// A frame that paints a rounded rectangle (fill and an optional 1-point stroke) behind its layout.
class RoundedBox : public QFrame {
public:
    RoundedBox(const QColor& fill, const QColor& stroke, double radius, QWidget* parent = nullptr);
    void setColors(const QColor& fill, const QColor& stroke);
    void setStrokeWidth(double width) { m_strokeWidth = width; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill, m_stroke;
    double m_radius;
    double m_strokeWidth = 1.0;
};

// The card background of the vitals screen, with a layout of `direction` inset by `padding`.
RoundedBox* card(QBoxLayout::Direction direction, int padding, int spacing, double radius = 12);
QBoxLayout* boxLayout(QWidget* box);

// A text (with an optional leading symbol) on a filled capsule.
QWidget* capsule(const QString& label, const QFont& font, const QColor& foreground, const QColor& fill, int padH,
                 double padV, const QString& icon = QString(), qreal iconPoints = 0);
// Changes a capsule's text in place.
void setCapsuleText(QWidget* capsule, const QString& value);
// Changes a plain button's title, font and colours in place.
void setButtonLook(QPushButton* button, const QString& title, const QFont& font, const QColor& foreground,
                   const QColor& fill);
// A symbol centred on a filled square (or, with a radius of half the size, a circle).
QWidget* symbolTile(const QString& icon, qreal points, const QColor& color, const QColor& fill, int size, double radius);
// A flat button: an optional symbol and a text on a rounded fill, no platform chrome.
// A "hoverFill" colour property, when set, replaces the fill while the pointer is over it.
QPushButton* plainButton(const QString& icon, const QString& title, const QFont& font, const QColor& foreground,
                         const QColor& fill, double radius, int padH, double padV, std::function<void()> action);
// A widget that calls `action` when clicked anywhere on it.
class TapArea : public QWidget {
public:
    explicit TapArea(std::function<void()> action, QWidget* parent = nullptr);
    void setAction(std::function<void()> action) { m_action = std::move(action); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_action;
};
// A small turning ring shown while work runs.
QWidget* spinner(int size, const QColor& color);
// A thin horizontal line.
QFrame* divider(const QColor& color);
// Removes and deletes what a layout holds.
void clearLayout(QLayout* layout);

}  // namespace vitals_ui
