// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsWidgets.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "settings/SettingsPalette.h"
#include "style/Color.h"
#include "style/Typography.h"

namespace SettingsWidgets {

namespace {

// The card's own surface: fill and border painted, the content laid out inside.
class Card : public QWidget {
public:
    // The dark flag is fixed when the card is built, so a card keeps that appearance's fill and
    // border until it is replaced by a new one.
    explicit Card(bool dark) : m_dark(dark) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The rectangle is pulled in half a pixel on every side so the 1-pixel border, which is
        // centred on the path, lands on whole pixels and its outer half is not cut off at the
        // widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setBrush(SettingsPalette::cardFill(m_dark));
        p.setPen(QPen(SettingsPalette::cardBorder(m_dark), 1));
        p.drawRoundedRect(r, 10, 10);
    }

private:
    bool m_dark;
};

}  // namespace

// The label is made without a parent; it becomes a child of the widget whose layout it joins. Its
// colour goes through the palette's WindowText role, which QLabel paints its text with.
QLabel* text(const QString& content, const QFont& font, const QColor& color, bool wrap) {
    auto* label = new QLabel(content);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setWordWrap(wrap);
    // Plain text: a title holding "<b>" or "&" shows those characters as they are instead of being
    // read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// No margins, so stacking columns inside cards and tabs adds only the spacing asked for; AlignTop
// keeps the items packed at the top when the column is given more height than they need.
QVBoxLayout* column(int spacing) {
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

// Any margins the caller set on `content` are replaced by 14 on every side. Installing the layout
// on the card makes the card the parent of the content's widgets; Expanding horizontally and
// Preferred vertically lets the card take the row's width while its height follows the content.
QWidget* settingCard(QLayout* content, bool dark) {
    auto* card = new Card(dark);
    card->setObjectName(QStringLiteral("settingCard"));
    content->setContentsMargins(14, 14, 14, 14);
    card->setLayout(content);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return card;
}

QWidget* tabHeader(const QString& title, const QString& subtitle, bool dark) {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("tabHeader"));
    auto* layout = column(3);
    // The bottom margin of 4 comes on top of the 16 points of spacing that tabColumn puts between
    // the header and the first card.
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(text(title, Typography::rounded(18, QFont::Bold), SettingsPalette::primaryText(dark)));
    layout->addWidget(text(subtitle, Typography::system(11), SettingsPalette::secondaryText(dark), true));
    header->setLayout(layout);
    return header;
}

// `layout` is an out-parameter: after the call it points at the tab's column, which already holds
// the header as its first item, and the caller appends its cards to it.
QWidget* tabColumn(const QString& title, const QString& subtitle, bool dark, QVBoxLayout*& layout) {
    auto* tab = new QWidget;
    layout = column(16);
    tab->setLayout(layout);
    layout->addWidget(tabHeader(title, subtitle, dark));
    return tab;
}

QLabel* cardTitle(const QString& title, bool dark) {
    return text(title, Typography::system(13, QFont::Bold), SettingsPalette::primaryText(dark));
}

// The returned layout has no parent; the caller installs it, for example as a card's content
// through settingCard or inside another layout.
QVBoxLayout* titleAndDescription(const QString& title, const QString& description, bool dark) {
    auto* texts = column(2);
    texts->addWidget(cardTitle(title, dark));
    texts->addWidget(text(description, Typography::system(11), SettingsPalette::secondaryText(dark), true));
    return texts;
}

}  // namespace SettingsWidgets

SymbolView::SymbolView(const QString& symbol, qreal pointSize, const QColor& color, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_pointSize(pointSize), m_color(color) {
    // The edge is 1.5 times the point size, rounded to the nearest whole pixel: 16 points give a
    // 24-pixel square, 13 points give int(20.0) = 20.
    const int edge = int(pointSize * 1.5 + 0.5);
    setMinimumSize(edge, edge);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(edge, edge);
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The symbol gets a box of 1.3 times the point size, centred in the widget: at 16 points a
    // 20.8 box inside 24 pixels leaves 1.6 on each side.
    const QRectF box(QPointF(0, 0), QSizeF(m_pointSize * 1.3, m_pointSize * 1.3));
    QRectF centred = box;
    centred.moveCenter(QRectF(rect()).center());
    platform::drawSymbol(p, centred, m_symbol, m_color);
}

AppLogo::AppLogo(int edge, int radius, int fallbackSymbolSize, bool dark, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_symbolSize(fallbackSymbolSize), m_dark(dark) {
    setFixedSize(edge, edge);
}

// Checked on every paint, so an application icon set after the logo is built replaces the fallback
// tile at the next repaint.
bool AppLogo::showsApplicationIcon() const { return !QApplication::windowIcon().isNull(); }

void AppLogo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    // One rounded path serves both branches: the clip for the icon and the shape of the fallback
    // tile.
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    if (showsApplicationIcon()) {
        p.setClipPath(clip);
        // The pixmap is requested at twice the widget's size so it stays sharp on high-density
        // screens, then fitted with its aspect ratio kept and centred: for a 64 square, an icon
        // that comes back 128 by 96 is drawn 64 by 48 with 8 pixels free above and below.
        const QPixmap icon = QApplication::windowIcon().pixmap(size() * 2);
        const QSize fitted = icon.size().scaled(size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), fitted);
        target.moveCenter(rect().center());
        p.drawPixmap(target, icon);
        return;
    }
    p.fillPath(clip, SettingsPalette::logoFallbackTile(m_dark));
    // The fallback symbol's box is 1.3 times fallbackSymbolSize, centred: 28 gives a 36.4 square.
    const qreal s = m_symbolSize * 1.3;
    QRectF box(0, 0, s, s);
    box.moveCenter(QRectF(rect()).center());
    platform::drawSymbol(p, box, "sparkles"_sym, SettingsPalette::logoFallbackSymbol(m_dark));
}

// The font comes from the look's size and weight; `expand` only decides the horizontal policy, and
// the height stays fixed at the size hint.
SheetButton::SheetButton(const QString& title, const QString& symbol, Look look, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_look(std::move(look)) {
    setText(title);
    setFont(Typography::system(m_look.fontSize, m_look.weight));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(m_look.expand ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

SheetButton::Look SheetButton::bordered(bool dark) {
    Look look;
    // Dark sheets get white tints and light sheets black ones; size, weight, radius and padding
    // stay at Look's defaults.
    look.fill = dark ? Color::withOpacity(Qt::white, 0.10) : Color::withOpacity(Qt::black, 0.05);
    look.border = dark ? Color::withOpacity(Qt::white, 0.12) : Color::withOpacity(Qt::black, 0.12);
    look.foreground = dark ? QColor(Qt::white) : QColor(Qt::black);
    return look;
}

SheetButton::Look SheetButton::prominent(const QColor& tint) {
    Look look;
    look.fill = tint;
    // A transparent border has alpha 0, so paintEvent draws this button with no outline at all.
    look.border = Qt::transparent;
    look.foreground = Qt::white;
    look.weight = QFont::DemiBold;
    return look;
}

// Width is the text's advance, plus the symbol's edge (1.3 times the font size, truncated) and a
// 4-pixel gap when a symbol is set, plus the side padding. Example: an 11-point button with a
// symbol adds int(14.3) + 4 = 18, and the default padding adds 20 to the width and 8 to the
// height.
QSize SheetButton::sizeHint() const {
    const QFontMetrics fm(font());
    int width = fm.horizontalAdvance(text());
    if (!m_symbol.isEmpty()) width += int(m_look.fontSize * 1.3) + 4;
    return {width + m_look.padding.left() + m_look.padding.right(),
            fm.height() + m_look.padding.top() + m_look.padding.bottom()};
}

void SheetButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = m_look.fill;
    // While pressed, the fill is drawn with its brightness divided by 1.15 (darker(115)); its
    // alpha is left as it was.
    if (isDown()) fill = fill.darker(115);
    p.setBrush(fill);
    p.setPen(m_look.border.alpha() > 0 ? QPen(m_look.border, 1) : Qt::NoPen);
    p.drawRoundedRect(r, m_look.radius, m_look.radius);
    const QFontMetrics fm(font());
    const qreal symbolEdge = m_symbol.isEmpty() ? 0 : m_look.fontSize * 1.3;
    const qreal gap = m_symbol.isEmpty() ? 0 : 4;
    const qreal contentWidth = symbolEdge + gap + fm.horizontalAdvance(text());
    // The symbol and text are centred as one group: in a 100-pixel button with a 14.3 symbol, a 4
    // gap and 50 pixels of text, the group is 68.3 wide, so x starts at 15.85 and the text begins
    // at 34.15.
    qreal x = (width() - contentWidth) / 2.0;
    if (!m_symbol.isEmpty()) {
        platform::drawSymbol(p, QRectF(x, (height() - symbolEdge) / 2.0, symbolEdge, symbolEdge), m_symbol,
                             m_look.foreground);
        x += symbolEdge + gap;
    }
    p.setPen(m_look.foreground);
    p.setFont(font());
    // The text's box runs from x to the right edge, left-aligned, so the text sits straight after
    // the symbol.
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
