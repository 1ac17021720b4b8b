// Setters that change a right-panel widget's look in place, touching it only when the value
// differs: a label given its own text again would drop the user's selection in it, and a style
// sheet set again re-polishes the widget for nothing.

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/Symbols.h"
#include "tools/cleaners/CleanerWidgets.h"
#include "tools/disklens/DiskRightPanelParts.h"

using namespace CleanerWidgets;

namespace RightPanelLook {

// The text format is plain, so characters such as '<' show as typed and are not read as markup. An
// empty object name leaves the label unnamed.
QLabel* newLabel(const QString& objectName) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    if (!objectName.isEmpty()) label->setObjectName(objectName);
    return label;
}

// A null label is ignored. Otherwise the value is compared before it is set.
void setText(QLabel* label, const QString& value) {
    if (label && label->text() != value) label->setText(value);
}

void setSheet(QWidget* widget, const QString& sheet) {
    if (widget && widget->styleSheet() != sheet) widget->setStyleSheet(sheet);
}

// The label must not be null here, because its font is read without a check. The sheet always adds
// a transparent background, so the label never paints its own fill.
void setLook(QLabel* label, const QFont& font, const QColor& color) {
    if (label->font() != font) label->setFont(font);
    setSheet(label, "color:" + css(color) + ";background:transparent;");
}

void setSymbol(QLabel* label, const QString& name, qreal points, const QColor& color) {
    // The pixel size is the point size times 1.3, rounded half up. For example, 9 points gives
    // 11.7 + 0.5 = 12.2, which truncates to 12 px.
    const int size = int(points * 1.3 + 0.5);
    const QString key = QStringLiteral("%1|%2|%3").arg(name).arg(size).arg(color.rgba());
    // The key joins the name, the pixel size and the colour's rgba. Storing it in the "symbol"
    // property lets an unchanged request return before the pixmap is rendered again.
    if (label->property("symbol").toString() == key) return;
    label->setProperty("symbol", key);
    label->setPixmap(platform::symbolPixmap(name, size, color, label->devicePixelRatioF()));
    // The label is fixed to the pixel size, so the layout keeps a square of exactly the symbol's
    // size.
    label->setFixedSize(size, size);
    setSheet(label, QStringLiteral("background:transparent;"));
}

void setPlainLook(QPushButton* button, const QString& icon, const QString& title, const QFont& font,
                  const QColor& foreground, const QColor& fill, double radius, int padH, double padV,
                  const QString& border) {
    // A QPushButton reads a single '&' as a mnemonic marker. Doubling it makes a title such as
    // "A&B" show its ampersand.
    const QString shown = QString(title).replace('&', "&&");  // '&' is no mnemonic here
    if (button->text() != shown) button->setText(shown);
    if (button->font() != font) button->setFont(font);
    // This size is truncated, not rounded as in setSymbol. For example, 10.5 points gives 13.65,
    // which becomes 13 px.
    const int iconSize = int(font.pointSizeF() * 1.3);
    // An empty icon gives an empty key. Once an icon was set, passing no icon then clears it and
    // stores the empty key.
    const QString iconKey = icon.isEmpty() ? QString() : QStringLiteral("%1|%2|%3").arg(icon).arg(iconSize).arg(foreground.rgba());
    if (button->property("symbol").toString() != iconKey) {
        button->setProperty("symbol", iconKey);
        button->setIcon(icon.isEmpty() ? QIcon() : platform::symbolIcon(icon, iconSize, foreground));
        button->setIconSize(QSize(iconSize, iconSize));
    }
    // The two-string arg fills %1 and %2. Each later arg fills the lowest number left: radius
    // fills %3, padV (rounded half up) fills %4, padH fills %5 and border fills %6. That puts the
    // padding in CSS order, vertical then horizontal.
    setSheet(button, QString("QPushButton{color:%1;background:%2;border:%6;border-radius:%3px;padding:%4px %5px;}")
                         .arg(css(foreground), css(fill))
                         .arg(radius)
                         .arg(int(padV + 0.5))
                         .arg(padH)
                         .arg(border));
}

// The icon and the text sit side by side in one row with small margins. The Maximum horizontal
// policy keeps the chip from growing past its size hint.
Chip::Chip(qreal iconPoints) : m_points(iconPoints) {
    setObjectName("chip");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(4);
    m_icon = newLabel();
    m_text = newLabel();
    row->addWidget(m_icon);
    row->addWidget(m_text);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// The icon is drawn in the ink colour at the point size given to the constructor.
void Chip::set(const QString& icon, const QString& label, const QFont& font, const QColor& ink, const QColor& fill) {
    setSymbol(m_icon, icon, m_points, ink);
    setLook(m_text, font, ink);
    setText(m_text, label);
    // The corner radius is half the chip's height, which gives a pill shape. For example, a font
    // height of 16 gives h = 20 and a radius of 10.
    const int h = QFontMetrics(font).height() + 4;
    setSheet(this, QString("QFrame#chip{background:%1;border-radius:%2px;}").arg(css(fill)).arg(h / 2));
}

}  // namespace RightPanelLook
