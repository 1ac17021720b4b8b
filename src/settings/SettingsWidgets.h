// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small building blocks every settings tab is made of: the card container, the tab header,
// the application logo in two sizes, texts, symbols and the plain buttons of the sheet. Colours
// are taken from the settings palette for the appearance given when a block is built; the sheet
// builds its tabs again when the appearance changes.

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QWidget>
#include <functional>

class QBoxLayout;
class QVBoxLayout;

namespace SettingsWidgets {

// A label in the given font and colour, wrapping when `wrap` is set.
QLabel* text(const QString& content, const QFont& font, const QColor& color, bool wrap = false);

// A card: the content's layout padded 14 points, on a rounded rectangle (radius 10) in the card
// fill with a 1-point border; it spans the width it is given.
QWidget* settingCard(QLayout* content, bool dark);
// Title (rounded, 18 bold) over subtitle (11), 3 points apart, 4 points of room below.
QWidget* tabHeader(const QString& title, const QString& subtitle, bool dark);

// A vertical stack aligned to the leading edge with the spacing given and no margins.
QVBoxLayout* column(int spacing);

// A tab's content: a column (16 points between its parts) opened by the tab's header; the column
// is handed back in `layout` for the cards.
QWidget* tabColumn(const QString& title, const QString& subtitle, bool dark, QVBoxLayout*& layout);

// A card's title: 13 bold, in the primary text colour.
QLabel* cardTitle(const QString& title, bool dark);
// A card's title over its description (11, secondary, wrapping), 2 apart.
QVBoxLayout* titleAndDescription(const QString& title, const QString& description, bool dark);

}  // namespace SettingsWidgets

// One symbol drawn at a point size in a colour, centred in a square (or the given) frame.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(const QString& symbol, qreal pointSize, const QColor& color, QWidget* parent = nullptr);
    QString symbol() const { return m_symbol; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    qreal m_pointSize;
    QColor m_color;
};

// The application's icon in an S-by-S rounded square, or the fallback tile: a rounded square in
// the logo tile colour with "sparkles" in the symbol colour.
class AppLogo : public QWidget {
    Q_OBJECT
public:
    AppLogo(int edge, int radius, int fallbackSymbolSize, bool dark, QWidget* parent = nullptr);
    // Whether the application's own icon is drawn (false: the fallback tile).
    bool showsApplicationIcon() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_radius;
    int m_symbolSize;
    bool m_dark;
};

// A flat button drawn as a rounded rectangle with a fill, an optional border, an optional symbol
// before its title and a text colour; the settings' bordered, prominent and plain buttons.
class SheetButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QColor fill;
        QColor border;  // transparent: none
        QColor foreground;
        qreal fontSize = 11;
        QFont::Weight weight = QFont::Medium;
        int radius = 6;
        QMargins padding{10, 4, 10, 4};
        bool expand = false;  // takes all the width offered
    };
    SheetButton(const QString& title, const QString& symbol, Look look, QWidget* parent = nullptr);
    static Look bordered(bool dark);
    static Look prominent(const QColor& tint);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    Look m_look;
};
