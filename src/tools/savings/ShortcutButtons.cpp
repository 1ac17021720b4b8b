// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/savings/ShortcutButtons.h"

#include <QFontMetricsF>
#include <QPainter>

#include "platform/Symbols.h"
#include "style/Typography.h"
#include "tools/savings/SavingsLook.h"

namespace {
QFont quickTitleFont() { return Typography::system(10.5, QFont::DemiBold); }
// The symbol is 1.3 times the 9.5-point title size, which is 12.35 points.
constexpr double kQuickSymbol = 9.5 * 1.3;
}  // namespace

ShortcutButton::ShortcutButton(const SavingsRules::Shortcut& shortcut, QWidget* parent)
    : QAbstractButton(parent), m_shortcut(shortcut) {
    // Both painted subclasses draw shortcut().title themselves. Setting the button text as well
    // means anything that reads text() gets the same title.
    setText(shortcut.title);
    setCursor(Qt::PointingHandCursor);
}

QuickNavButton::QuickNavButton(const SavingsRules::Shortcut& shortcut, QWidget* parent)
    : ShortcutButton(shortcut, parent) {
    // The hint depends only on the title and a fixed font, so it is computed once and fixed here.
    // The button never stretches in a layout.
    setFixedSize(sizeHint());
}

// Width is 8 of left padding, the symbol, a 4-point gap, the title's advance, 8 of right padding
// and 1 more. Height is the taller of text line and symbol, plus 9, rounded. Example: a 60-point
// title gives 8 + 12.35 + 4 + 60 + 8 + 1 = 93.35, truncated to 93.
QSize QuickNavButton::sizeHint() const {
    const QFontMetricsF metrics(quickTitleFont());
    return QSize(int(8 + kQuickSymbol + 4 + metrics.horizontalAdvance(shortcut().title) + 8 + 1),
                 int(std::max(metrics.height(), kQuickSymbol) + 9 + 0.5));
}

void QuickNavButton::paintEvent(QPaintEvent*) {
    using namespace SavingsLook;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pick(white(0.08), black(0.05)));
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
    // The inset matches the 8-point side padding and the 4.5 above and below assumed in sizeHint.
    // The symbol is placed at the inner left edge, centred vertically.
    const QRectF inner = QRectF(rect()).adjusted(8, 4.5, -8, -4.5);
    platform::drawSymbol(painter, QRectF(inner.left(), inner.center().y() - kQuickSymbol / 2, kQuickSymbol, kQuickSymbol),
                         shortcut().icon, titleText());
    painter.setFont(quickTitleFont());
    painter.setPen(titleText());
    // The text rectangle starts past the symbol and its 4-point gap, the same gap sizeHint counts.
    painter.drawText(inner.adjusted(kQuickSymbol + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, shortcut().title);
}

namespace {
QFont cardTitleFont() { return Typography::system(12, QFont::Bold); }
QFont cardDescFont() { return Typography::system(9.5); }
constexpr double kCardPadding = 11;
constexpr double kCardTile = 28;
}  // namespace

ProactiveToolCard::ProactiveToolCard(const SavingsRules::Shortcut& shortcut, QWidget* parent)
    : ShortcutButton(shortcut, parent) {
    setToolTip(shortcut.description);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Only the height is fixed, to the hint; the expanding policy lets the layout decide the
    // width.
    setFixedHeight(sizeHint().height());
}

// Height is 11 of padding top and bottom, the 28-point tile, an 8 gap, one title line, a 2 gap and
// one description line. The 200 is only a preferred width.
QSize ProactiveToolCard::sizeHint() const {
    const double height = kCardPadding * 2 + kCardTile + 8 + QFontMetricsF(cardTitleFont()).height() + 2 +
                          QFontMetricsF(cardDescFont()).height();
    return QSize(200, int(height + 0.5));
}

void ProactiveToolCard::paintEvent(QPaintEvent*) {
    using namespace SavingsLook;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintInnerCard(painter, QRectF(rect()), 0.6);
    const QRectF content = QRectF(rect()).adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);
    paintIconTile(painter, QRectF(content.left(), content.top(), kCardTile, kCardTile), 7, shortcut().color, 0.15,
                  shortcut().icon, 13);
    // The arrow is 13 points square, drawn flush with the content's right edge and centred on the
    // tile's row.
    const double arrow = 10 * 1.3;
    platform::drawSymbol(painter,
                         QRectF(content.right() - arrow, content.top() + (kCardTile - arrow) / 2, arrow, arrow),
                         "arrow.right"_sym, secondaryText());
    double y = content.top() + kCardTile + 8;
    const double titleHeight = QFontMetricsF(cardTitleFont()).height();
    // The title and description are each elided to a single line of the content width, so long
    // text never changes the fixed height.
    drawElided(painter, QRectF(content.left(), y, content.width(), titleHeight), shortcut().title, cardTitleFont(),
               titleText());
    y += titleHeight + 2;
    drawElided(painter, QRectF(content.left(), y, content.width(), QFontMetricsF(cardDescFont()).height()),
               shortcut().description, cardDescFont(), secondaryText());
}
