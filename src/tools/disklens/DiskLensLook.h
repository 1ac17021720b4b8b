// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Setters that change a disk-lens widget's look in place, for screens built once and updated on
// every change. Each touches the widget only when the value differs from what it holds: a label
// given its own text again would drop the user's selection in it, and a style sheet set again
// re-polishes the widget for nothing.

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "style/FittedLabel.h"

namespace DiskLensLook {

// An empty plain-text label, given its text and look later.
QLabel* newLabel(const QString& objectName = QString());
void setText(QLabel* label, const QString& value);
void setSheet(QWidget* widget, const QString& sheet);
// A text label's font and colour, as ToolWidgets::text paints them.
void setLook(QLabel* label, const QFont& font, const QColor& color);
// A symbol label's glyph, as ToolWidgets::symbol paints it.
void setSymbol(QLabel* label, const QString& name, qreal points, const QColor& color);
// A flat button's symbol, title and fill, as ToolWidgets::plainButton paints them.
void setPlainLook(QPushButton* button, const QString& icon, const QString& title, const QFont& font,
                  const QColor& foreground, const QColor& fill, double radius, int padH, double padV,
                  const QString& border = QStringLiteral("none"));

// A flat button whose title is drawn by the one fitting rule (FittedLabel): wrapped between words
// over the lines its width needs, never cut, its symbol beside it. A verdict's notice or act of any
// length shows whole in a narrow panel. text() is the whole title, its accessible name too.
class WrappedButton : public QPushButton {
public:
    explicit WrappedButton(QWidget* parent = nullptr);
    // setPlainLook's look, the title on the button's face.
    void setLook(const QString& icon, const QString& title, const QFont& font, const QColor& foreground,
                 const QColor& fill, double radius, int padH, double padV, const QString& border = QStringLiteral("none"));
    FittedLabel* title() const { return m_title; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Asks, as its minimum, for the height its title's lines need at its width: a layout that
    // lays out a panel by its widgets' least sizes (not each one's height for its width) never
    // squeezes the title back onto one cut line.
    void keepLinesWhole();

    QLabel* m_symbol;
    FittedLabel* m_title;
};

// A symbol and a text on a capsule.
class Chip : public QFrame {
public:
    explicit Chip(qreal iconPoints);
    void set(const QString& icon, const QString& label, const QFont& font, const QColor& ink, const QColor& fill);
    QLabel* label() const { return m_text; }

private:
    qreal m_points;
    QLabel* m_icon;
    QLabel* m_text;
};

// One line of text that shows as much as fits, ending in "…" when cut (a path keeps its file
// name and gives up folders in the middle), with the whole text in its tooltip. It asks for the
// whole text's width and gives way down to a few characters.
class ElidedLabel : public QLabel {
public:
    enum class Elision { right, path };
    explicit ElidedLabel(Elision elision = Elision::right);
    void setFullText(const QString& text);
    QString fullText() const { return m_full; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();
    QString m_full;
    Elision m_elision;
};

}  // namespace DiskLensLook
