// SPDX-License-Identifier: GPL-3.0-or-later
// The disk lens's in-place setters and its chip.

#include <QEvent>
#include <QResizeEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

#include "platform/Symbols.h"
#include "style/TextFitting.h"
#include "toolkit/ToolWidgets.h"
#include "tools/disklens/DiskLensLook.h"

using namespace ToolWidgets;

namespace DiskLensLook {

// Plain text, so file names are never read as rich-text markup; an empty objectName leaves the
// label's default name.
QLabel* newLabel(const QString& objectName) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    if (!objectName.isEmpty()) label->setObjectName(objectName);
    return label;
}

// Sets the text only when it differs, so a refresh that repeats the value causes no relayout or
// repaint; a null label is ignored.
void setText(QLabel* label, const QString& value) {
    if (label && label->text() != value) label->setText(value);
}

// Same skip for style sheets, since every setStyleSheet repolishes the widget; a null widget is
// ignored.
void setSheet(QWidget* widget, const QString& sheet) {
    if (widget && widget->styleSheet() != sheet) widget->setStyleSheet(sheet);
}

// Unlike setText, the label must not be null. Font and colour are compared or cached separately.
void setLook(QLabel* label, const QFont& font, const QColor& color) {
    if (label->font() != font) label->setFont(font);
    setSheet(label, "color:" + css(color) + ";background:transparent;");
}

void setSymbol(QLabel* label, const QString& name, qreal points, const QColor& color) {
    // Pixel size is 1.3 times the point size, rounded: 12 pt gives int(15.6 + 0.5) = 16.
    const int size = int(points * 1.3 + 0.5);
    // Name, size and colour are stored in the "symbol" property, so a repeated call with the same
    // look returns before rendering a new pixmap.
    const QString key = QStringLiteral("%1|%2|%3").arg(name).arg(size).arg(color.rgba());
    if (label->property("symbol").toString() == key) return;
    label->setProperty("symbol", key);
    label->setPixmap(platform::symbolPixmap(name, size, color, label->devicePixelRatioF()));
    label->setFixedSize(size, size);
    setSheet(label, QStringLiteral("background:transparent;"));
}

void setPlainLook(QPushButton* button, const QString& icon, const QString& title, const QFont& font,
                  const QColor& foreground, const QColor& fill, double radius, int padH, double padV,
                  const QString& border) {
    // Doubled ampersands show as a literal '&' instead of marking a shortcut.
    const QString shown = QString(title).replace('&', "&&");  // '&' is no mnemonic here
    if (button->text() != shown) button->setText(shown);
    if (button->font() != font) button->setFont(font);
    // Truncated, not rounded: 13 pt gives int(16.9) = 16.
    const int iconSize = int(font.pointSizeF() * 1.3);
    // No icon gives an empty key, so clearing an already clear icon is skipped.
    const QString iconKey = icon.isEmpty() ? QString() : QStringLiteral("%1|%2|%3").arg(icon).arg(iconSize).arg(foreground.rgba());
    if (button->property("symbol").toString() != iconKey) {
        button->setProperty("symbol", iconKey);
        button->setIcon(icon.isEmpty() ? QIcon() : platform::symbolIcon(icon, iconSize, foreground));
        button->setIconSize(QSize(iconSize, iconSize));
    }
    // After the two colours fill %1 and %2, the later args fill %3 radius, %4 rounded vertical
    // padding, %5 horizontal padding and %6 border.
    setSheet(button, QString("QPushButton{color:%1;background:%2;border:%6;border-radius:%3px;padding:%4px %5px;}")
                         .arg(css(foreground), css(fill))
                         .arg(radius)
                         .arg(int(padV + 0.5))
                         .arg(padH)
                         .arg(border));
}

// Title and symbol sit centred between two stretches. The title is a wrapping FittedLabel, so a
// narrow button grows taller instead of cutting its text.
WrappedButton::WrappedButton(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(6);
    row->addStretch();
    m_symbol = newLabel();
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    m_title = new FittedLabel(FittedLabel::Fit::wrap);
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    row->addWidget(m_title, 1);
    row->addStretch();
    // The pieces pass mouse events through, so clicks land on the button itself.
    for (QWidget* piece : {static_cast<QWidget*>(m_symbol), static_cast<QWidget*>(m_title)})
        piece->setAttribute(Qt::WA_TransparentForMouseEvents);
    // As tall as its wrapped title needs at the width it is given.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WrappedButton::setLook(const QString& icon, const QString& title, const QFont& font, const QColor& foreground,
                            const QColor& fill, double radius, int padH, double padV, const QString& border) {
    // The button's own text is kept in step but never painted, since paintEvent clears it. The
    // accessible name takes the raw title.
    const QString shown = QString(title).replace('&', "&&");  // '&' is no mnemonic here
    // Only a change of what takes room lays the panel out again.
    bool resized = false;
    if (text() != shown) setText(shown);
    setAccessibleName(title);
    if (m_title->text() != title) {
        m_title->setText(title);
        resized = true;
    }
    if (m_title->font() != font) {
        m_title->setFont(font);
        resized = true;
    }
    // A colour change takes no room, so it leaves `resized` false.
    QPalette palette = m_title->palette();
    if (palette.color(QPalette::WindowText) != foreground) {
        palette.setColor(QPalette::WindowText, foreground);
        m_title->setPalette(palette);
    }
    m_title->setForegroundRole(QPalette::WindowText);
    // True when visibility disagrees with the icon: shown with no icon, or hidden when one is
    // wanted.
    if (m_symbol->isVisibleTo(this) == icon.isEmpty()) {
        m_symbol->setVisible(!icon.isEmpty());
        resized = true;
    }
    if (!icon.isEmpty()) setSymbol(m_symbol, icon, font.pointSizeF(), foreground);
    // Padding becomes layout margins because the pieces sit in the layout. The sheet then pads
    // only horizontally, with 0px vertically.
    const int v = int(padV + 0.5);
    if (layout()->contentsMargins() != QMargins(padH, v, padH, v)) {
        layout()->setContentsMargins(padH, v, padH, v);
        resized = true;
    }
    setSheet(this, QString("QPushButton{color:%1;background:%2;border:%5;border-radius:%3px;padding:0px %4px;}")
                       .arg(css(foreground), css(fill))
                       .arg(radius)
                       .arg(padH)
                       .arg(border));
    // Nothing that takes room changed, so the minimum height and geometry stay as they are.
    if (!resized) return;
    keepLinesWhole();
    updateGeometry();
}

void WrappedButton::keepLinesWhole() {
    // A non-positive answer from heightForWidth leaves the minimum height untouched, as does an
    // unchanged one.
    const int needed = heightForWidth(width());
    if (needed <= 0 || minimumHeight() == needed) return;
    setMinimumHeight(needed);
    // The layouts above it take the new least height at their next pass.
    for (QWidget* above = parentWidget(); above && !above->isWindow(); above = above->parentWidget()) above->updateGeometry();
}

// A new width can change how many lines the title wraps into, so the least height is recomputed on
// every resize.
void WrappedButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    keepLinesWhole();
}

QSize WrappedButton::sizeHint() const {
    // Any width its title can wrap into whole: the layout's least, at the height that width needs.
    const int width = layout()->minimumSize().width();
    return {width, heightForWidth(width)};
}

// As narrow as its layout allows, as low as one line: the height its width needs is heightForWidth's
// (and its minimum height, kept by keepLinesWhole).
QSize WrappedButton::minimumSizeHint() const { return layout()->minimumSize(); }

void WrappedButton::paintEvent(QPaintEvent*) {
    // The face only (fill, border, focus): the title and symbol are drawn by the pieces on it.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the face under the pieces.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);
}

// Icon and text side by side with small margins; a Maximum horizontal policy keeps it from growing
// past its hint.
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

void Chip::set(const QString& icon, const QString& label, const QFont& font, const QColor& ink, const QColor& fill) {
    setSymbol(m_icon, icon, m_points, ink);
    setLook(m_text, font, ink);
    setText(m_text, label);
    // One text line plus the 2 px top and 2 px bottom margins. A 16 px line gives h = 20 and a
    // radius of 10, so the ends are fully round.
    const int h = QFontMetrics(font).height() + 4;
    setSheet(this, QString("QFrame#chip{background:%1;border-radius:%2px;}").arg(css(fill)).arg(h / 2));
}

ElidedLabel::ElidedLabel(Elision elision) : m_elision(elision) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// The same text returns early; the tooltip always carries the full text.
void ElidedLabel::setFullText(const QString& text) {
    if (text == m_full) return;
    m_full = text;
    setToolTip(text);
    updateGeometry();
    elide();
}

QSize ElidedLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    // Full unelided width plus margins and 1 px, so with enough room nothing is cut.
    return {fontMetrics().horizontalAdvance(m_full) + m.left() + m.right() + 1, QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    // Minimum room is the first three characters plus an ellipsis, capped at the full text's
    // width. For "ab" it is the smaller of the widths of "ab…" and "ab" plus 1 px.
    const int few = fontMetrics().horizontalAdvance(m_full.left(3) + QChar(0x2026));
    return {std::min(few, sizeHint().width() - m.left() - m.right()) + m.left() + m.right(), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A new font changes every width, so the hints and the elision are redone.
        updateGeometry();
        elide();
    }
}

void ElidedLabel::elide() {
    // Recomputed from the current contents width on each text, size or font change. Path elision
    // and line elision are both handled by TextFitting.
    const int room = contentsRect().width();
    setText(m_elision == Elision::path ? TextFitting::elidedPath(m_full, font(), room)
                                       : TextFitting::elidedLine(m_full, font(), room));
}

}  // namespace DiskLensLook
