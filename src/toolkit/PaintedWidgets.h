// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool widget kit's painted pieces, which draw themselves rather than through style sheets (the
// vitals screen and the menu-bar companion are built from them): the deep card colours, labels
// coloured through their palette (so they keep their colour inside a button), rounded boxes and
// capsules, flat buttons, tap areas, a small spinner and a thin proportion bar. The colour helpers, styled labels and
// layout helpers they share with the other screens are in ToolWidgets.h.

#include <QBoxLayout>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <functional>

#include "style/FittedLabel.h"
#include "toolkit/ToolWidgets.h"

namespace ToolWidgets {

QColor hex(const QString& sixDigits, double opacity = 1.0);
// White in the dark appearance, black in the light one, at an opacity for each.
QColor whiteOrBlack(double darkOpacity = 1.0, double lightOpacity = 1.0);
QColor contrastText();   // white / black
QColor deepCardFill();      // 18181A / white
QColor faintHairline();  // white 8 % / black 6 %

// A label coloured through its palette rather than a style sheet.
QLabel* paletteText(const QString& value, const QFont& font, const QColor& color, QWidget* parent = nullptr);
// A symbol drawn at twice the density and shown at its size in points.
QLabel* sharpSymbol(const QString& name, qreal points, const QColor& color, QWidget* parent = nullptr);

// A label of changing text that fits it by the one rule (style/FittedLabel.h): one line elided at
// its end, or wrapped over the lines its width needs.
FittedLabel* fitted(const QString& value, const QFont& font, const QColor& color, QWidget* parent = nullptr);
FittedLabel* fittedLines(const QString& value, const QFont& font, const QColor& color, QWidget* parent = nullptr);
// A plain button (as plainButton) whose title, a name of any length inside it, ends in an ellipsis
// where the button is narrower than the title; the whole title is its tooltip and accessible name.
QPushButton* fittedButton(const QString& icon, const QString& title, const QFont& font, const QColor& foreground,
                          const QColor& fill, double radius, int padH, double padV, std::function<void()> action);

// A widget's drawing kept as a pixmap of its size and pixel density, drawn again only after
// invalidate() or a resize. An update of a child (a changing figure on a card) repaints the part
// of its parents beneath it; with the picture kept, that part is copied rather than the parent's
// antialiased shapes being rasterised whole for a few pixels.
class KeptPicture {
public:
    void invalidate() { m_picture = QPixmap(); }
    // Paints the `dirty` part of the picture of `widget`, drawing the picture with `draw` first
    // when it is missing or of another size.
    void paint(QWidget* widget, const QRect& dirty, const std::function<void(QPainter&)>& draw);
    bool isKept() const { return !m_picture.isNull(); }

private:
    QPixmap m_picture;
};

// A frame that paints a rounded rectangle (fill and an optional 1-point stroke) behind its layout.
class RoundedBox : public QFrame {
public:
    RoundedBox(const QColor& fill, const QColor& stroke, double radius, QWidget* parent = nullptr);
    void setColors(const QColor& fill, const QColor& stroke);
    void setStrokeWidth(double width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill, m_stroke;
    double m_radius;
    double m_strokeWidth = 1.0;
    KeptPicture m_picture;
};

// The card background of the vitals screen, with a layout of `direction` inset by `padding`.
RoundedBox* panelCard(QBoxLayout::Direction direction, int padding, int spacing, double radius = 12);
QBoxLayout* boxLayout(QWidget* box);

// A text (with an optional leading symbol) on a filled capsule.
QWidget* paintedCapsule(const QString& label, const QFont& font, const QColor& foreground, const QColor& fill, int padH,
                 double padV, const QString& icon = QString(), qreal iconPoints = 0);
// Changes a capsule's text in place.
void setCapsuleText(QWidget* capsule, const QString& value);
// Changes a capsule's text colour and fill in place (the capsules made without a symbol).
void setCapsuleColors(QWidget* capsule, const QColor& foreground, const QColor& fill);
// Changes a plain button's title, font and colours in place.
void setButtonLook(QPushButton* button, const QString& title, const QFont& font, const QColor& foreground,
                   const QColor& fill);
// A symbol centred on a filled square (or, with a radius of half the size, a circle).
QWidget* symbolTile(const QString& icon, qreal points, const QColor& color, const QColor& fill, int size, double radius);
// A flat button: an optional symbol and a text on a rounded fill, no platform chrome.
// A "hoverFill" colour property, when set, replaces the fill while the pointer is over it.
QPushButton* paintedButton(const QString& icon, const QString& title, const QFont& font, const QColor& foreground,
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
QFrame* panelDivider(const QColor& color);

// A capsule track with a capsule fill from the leading edge.
class ProportionBar : public QWidget {
public:
    // `fillWidth` maps the bar's width to the fill's width.
    ProportionBar(std::function<double(double width)> fillWidth, QColor fill, QColor track, QWidget* parent = nullptr);
    void setFillWidth(std::function<double(double width)> fillWidth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<double(double)> m_fillWidth;
    QColor m_fill, m_track;
};

}  // namespace ToolWidgets
