// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ToolWidgets.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Theme.h"
#include "style/Typography.h"

namespace ToolWidgets {

// Read afresh at every call, so each colour below reflects the appearance at the moment a widget
// is built or restyled; a colour already baked into a style sheet stays until that widget is
// styled again.
bool isDark() { return Theme::isDarkAppearance(); }
QColor pick(const QColor& dark, const QColor& light) { return isDark() ? dark : light; }
// Opacity runs 0 to 1 and is rounded to an alpha of 0 to 255, e.g. 0.65 gives 165.75 + 0.5,
// truncated to 166.
QColor white(double opacity) { return QColor(255, 255, 255, int(opacity * 255 + 0.5)); }
QColor black(double opacity) { return QColor(0, 0, 0, int(opacity * 255 + 0.5)); }
QColor primaryText() { return pick(Qt::white, Color::hex(u"1F2421")); }
QColor secondaryText() { return pick(white(0.65), black(0.55)); }
QColor hairline() { return pick(white(0.1), black(0.08)); }
QColor screenBackground() { return pick(Color::hex(u"1E1E1E"), Color::hex(u"FFFFFF")); }
QColor cardBackground() { return pick(Color::hex(u"252525"), Qt::white); }

QColor controlGrey() { return pick(QColor::fromRgbF(0.16, 0.16, 0.16), QColor::fromRgbF(0.94, 0.94, 0.94)); }

// Channels are written as 0–255 integers and alpha as a fraction with three decimals, e.g.
// white(0.65) becomes "rgba(255,255,255,0.651)" since 166/255 is 0.65098.
QString css(const QColor& c) {
    return QString("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 3);
}

// Plain text format keeps a value containing markup characters from being taken as rich text; the
// transparent background lets the fill of whatever holds the label show through.
QLabel* text(const QString& value, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setFont(font);
    label->setStyleSheet("color:" + css(color) + ";background:transparent;");
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The square side is 1.3 times the point size, rounded, e.g. 11 points gives int(14.3 + 0.5) = 14;
// the pixmap is drawn at the label's device pixel ratio, and the fixed size keeps layouts from
// stretching it.
QLabel* symbol(const QString& name, qreal points, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    const int size = int(points * 1.3 + 0.5);
    label->setPixmap(platform::symbolPixmap(name, size, color, label->devicePixelRatioF()));
    label->setFixedSize(size, size);
    label->setStyleSheet("background:transparent;");
    return label;
}

// The corner radius is half the capsule's height (font height plus both vertical paddings), so the
// ends are fully round: a 15 px font with padV 2.5 gives height 20, radius 10 and a vertical
// padding of int(3.0) = 3.
QLabel* capsule(const QString& value, const QFont& font, const QColor& textColor, const QColor& fill, int padH,
                double padV, QWidget* parent) {
    auto* label = text(value, font, textColor, parent);
    const int h = int(QFontMetrics(font).height() + 2 * padV);
    label->setStyleSheet(QString("color:%1;background:%2;border-radius:%3px;padding:%4px %5px;")
                             .arg(css(textColor), css(fill))
                             .arg(h / 2)
                             .arg(int(padV + 0.5))
                             .arg(padH));
    return label;
}

QPushButton* plainButton(const QString& icon, const QString& title, const QFont& font, const QColor& foreground,
                         const QColor& fill, double radius, int padH, double padV, std::function<void()> action,
                         QWidget* parent) {
    auto* button = new QPushButton(QString(title).replace('&', "&&"), parent);  // '&' is no mnemonic here
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    if (!icon.isEmpty()) {
        // The icon side is 1.3 times the point size truncated, not rounded as in symbol(), so the
        // same points can give a side one pixel smaller.
        button->setIcon(platform::symbolIcon(icon, int(font.pointSizeF() * 1.3), foreground));
        button->setIconSize(QSize(int(font.pointSizeF() * 1.3), int(font.pointSizeF() * 1.3)));
    }
    // A disabled button looks it: its text fades on its fill, as the style fades its symbol, so a
    // button that ignores clicks never looks live, and what it says stays readable.
    QColor fadedText = foreground;
    // The faded text keeps 40 % of the foreground's own alpha, so an already translucent
    // foreground fades further rather than reaching a fixed opacity.
    fadedText.setAlphaF(foreground.alphaF() * 0.4);
    button->setStyleSheet(QString("QPushButton{color:%1;background:%2;border:none;border-radius:%3px;"
                                  "padding:%4px %5px;}QPushButton:disabled{color:%6;}")
                              .arg(css(foreground), css(fill))
                              .arg(radius)
                              .arg(int(padV + 0.5))
                              .arg(padH)
                              .arg(css(fadedText)));
    // The button is the connection's context, so the connection ends with the button; an empty
    // action makes a click do nothing.
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
        if (action) action();
    });
    return button;
}

QPushButton* chipButton(const QString& icon, const QString& title, qreal points, bool selected, double radius, int padH,
                        double padV, std::function<void()> action, std::optional<int> count) {
    const QFont font = Typography::system(points, selected ? QFont::DemiBold : QFont::Normal);
    const QColor foreground = Theme::chipForeground(selected, isDark());
    // Without a count the chip is an ordinary plain button whose own text and padding carry the
    // title.
    if (!count) return plainButton(icon, title, font, foreground, Theme::chipBackground(selected, isDark()), radius,
                                   padH, padV, std::move(action));
    // The title and, beside it, the count on its own capsule; the button keeps the click.
    auto* button = plainButton(QString(), QString(), font, foreground, Theme::chipBackground(selected, isDark()),
                               radius, 0, 0, std::move(action));
    button->setProperty("chipPoints", points);
    button->setProperty("chipRadius", radius);
    button->setProperty("chipIcon", icon);
    button->setProperty("chipTitle", title);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(padH, int(padV + 0.5), padH, int(padV + 0.5));
    row->setSpacing(5);
    if (!icon.isEmpty()) row->addWidget(symbol(icon, points, foreground, button));
    row->addWidget(text(title, font, foreground, button));
    // The capsule starts empty and transparent; the setChipState call below fills in the number
    // and its fill.
    row->addWidget(capsule(QString(), Typography::rounded(10, QFont::Bold), foreground, Qt::transparent, 5, 1, button));
    // Every piece lets mouse events through, so a click on the symbol, title or count still
    // reaches the button.
    for (QWidget* piece : button->findChildren<QWidget*>()) piece->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The chip has no stored state yet, so this first call always runs through and styles every
    // piece.
    setChipState(button, selected, *count);
    return button;
}

void setChipState(QPushButton* chip, bool selected, int count) {
    // A refresh that changes nothing restyles nothing.
    const QString state = QString("%1|%2|%3").arg(selected).arg(count).arg(isDark());
    // The key holds the appearance as well, so a switch between dark and light restyles a chip
    // even when its selection and count stay the same.
    if (chip->property("chipState").toString() == state) return;
    chip->setProperty("chipState", state);
    // Direct child labels come back in the order they were created, which is the order the lines
    // below rely on.
    const auto pieces = chip->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    // The state is stored before this check, so a chip without pieces records it and is left as it
    // is.
    if (pieces.size() < 2) return;  // not a counted chip
    const qreal points = chip->property("chipPoints").toReal();
    const QString icon = chip->property("chipIcon").toString();
    const QFont font = Typography::system(points, selected ? QFont::DemiBold : QFont::Normal);
    const QColor foreground = Theme::chipForeground(selected, isDark());
    chip->setFont(font);
    // Padding is zero because the chip's layout margins supply it.
    chip->setStyleSheet(QString("QPushButton{color:%1;background:%2;border:none;border-radius:%3px;padding:0px 0px;}")
                            .arg(css(foreground), css(Theme::chipBackground(selected, isDark())))
                            .arg(chip->property("chipRadius").toDouble()));
    // The pieces in their order: the symbol (if any), the title, the count's capsule.
    qsizetype next = 0;
    if (!icon.isEmpty()) {
        QLabel* glyph = pieces[next++];
        // The glyph is redrawn at its current width, the fixed square symbol() gave it.
        glyph->setPixmap(platform::symbolPixmap(icon, glyph->width(), foreground, glyph->devicePixelRatioF()));
    }
    // value() yields null past the end of the list, so a chip missing a piece stops here without
    // indexing out of range.
    QLabel* title = pieces.value(next++);
    QLabel* counter = pieces.value(next);
    if (!title || !counter) return;
    title->setFont(font);
    title->setStyleSheet("color:" + css(foreground) + ";background:transparent;");
    const QFont countFont = Typography::rounded(10, QFont::Bold);
    // The count's fill contrasts with the chip's: a selected chip gets black 20 % in dark or white
    // 25 % in light, an unselected one white 12 % or black 8 %.
    const QColor fill = selected ? pick(black(0.2), white(0.25)) : pick(white(0.12), black(0.08));
    // Height is the count font's height plus the 1 px padding above and below; half of it rounds
    // the capsule's ends.
    const int h = int(QFontMetrics(countFont).height() + 2);
    counter->setText(QString::number(count));
    counter->setStyleSheet(QString("color:%1;background:%2;border-radius:%3px;padding:1px 5px;")
                               .arg(css(foreground), css(fill))
                               .arg(h / 2));
    // The button's own text is empty, so its size hint ignores the pieces; taking the layout's
    // hint lets the chip grow when the count gains a digit, e.g. from 9 to 10.
    chip->setMinimumSize(chip->layout()->sizeHint());
    // The accessible name joins the stored title and the number, since the button's own text is
    // empty.
    chip->setAccessibleName(chip->property("chipTitle").toString() + " " + QString::number(count));
}

// The box has no parent; the caller places it. The stretches above and below centre the pieces
// vertically.
QWidget* centredState(int spacing, std::initializer_list<QWidget*> pieces) {
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setSpacing(spacing);
    col->addStretch();
    for (QWidget* piece : pieces) {
        auto* label = qobject_cast<QLabel*>(piece);
        // Any piece that is not a label, or a label showing a pixmap, keeps its hinted width and
        // is centred horizontally.
        if (!label || !label->pixmap().isNull()) {
            col->addWidget(piece, 0, Qt::AlignHCenter);
            continue;
        }
        // A sentence takes the state's whole width, wraps between words and centres each line: held
        // to its one-line hint by a centring alignment, it was cut to its first line.
        label->setWordWrap(true);
        // Only the horizontal alignment is replaced; whatever vertical alignment the label had is
        // kept.
        label->setAlignment(Qt::AlignHCenter | (label->alignment() & Qt::AlignVertical_Mask));
        label->setMinimumWidth(0);
        col->addWidget(label);
    }
    col->addStretch();
    return box;
}

// The object name scopes the rounded fill to the box itself, so neither the field nor the glass
// inherits it.
QWidget* searchBox(QLineEdit* field, const SearchBoxLook& look) {
    auto* box = new QWidget;
    box->setObjectName("search");
    box->setStyleSheet("QWidget#search{background:" + css(look.fill) + ";border-radius:6px;}");
    // A width of 0 leaves the box free to take whatever its layout gives it.
    if (look.width > 0) box->setFixedWidth(look.width);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(look.padding);
    row->setSpacing(look.spacing);
    row->addWidget(symbol("magnifyingglass"_sym, look.glassPoints, secondaryText()));
    // The field takes all width the glass leaves.
    row->addWidget(field, 1);
    return box;
}

// `edit` must point at a valid pointer; it receives the field before the box is returned.
QWidget* searchField(const QString& placeholder, qreal points, const SearchBoxLook& look, QLineEdit** edit) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setFrame(false);
    field->setFont(Typography::system(points));
    // Its own rule only: a rule without a selector would reach its context menu too, which then
    // has no background and draws black where nothing composes windows.
    field->setStyleSheet("QLineEdit{background:transparent;color:" + css(primaryText()) + ";}");
    *edit = field;
    return searchBox(field, look);
}

// Fixed at 1 px high; its width follows the layout it is placed in.
QFrame* divider(const QColor& color, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet("background:" + css(color) + ";border:none;");
    return line;
}

// A widget added to a parent that is already shown stays hidden until shown explicitly, hence the
// show() after adding.
void showIn(QBoxLayout* layout, QWidget* piece, int stretch) {
    layout->addWidget(piece, stretch);
    piece->show();
}

// Auto-fill makes the screen paint its palette's window colour, the colour paintScreenBackground
// sets.
QVBoxLayout* screenColumn(QWidget* screen) {
    screen->setAutoFillBackground(true);
    auto* root = new QVBoxLayout(screen);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    return root;
}

// Reads the appearance when called, so it needs calling again after an appearance change.
void paintScreenBackground(QWidget* screen) {
    QPalette pal = screen->palette();
    pal.setColor(QPalette::Window, screenBackground());
    screen->setPalette(pal);
}

// The holder has no margins or spacing, so a rebuilt column sits flush in the screen's column;
// clearing the returned layout empties only this holder.
QVBoxLayout* slot(QVBoxLayout* root, int stretch) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    root->addWidget(holder, stretch);
    return layout;
}

// A resizable widget makes the column follow the viewport's width, which, with the horizontal bar
// off, keeps content from scrolling sideways.
QScrollArea* scrollColumn(const QMargins& margins, int spacing, QVBoxLayout** column) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet("QScrollArea{background:transparent;}");
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(margins);
    col->setSpacing(spacing);
    scroll->setWidget(inner);
    // The column shows what lies behind it. Not through a style sheet without a selector, which
    // every widget below would inherit, menus included: a menu with no background draws black
    // where nothing composes windows.
    inner->setAutoFillBackground(false);
    *column = col;
    return scroll;
}

// The returned actions row is the header's own row, so a button added to it lands after Rescan;
// badge stays null without a size badge.
ToolHeader toolHeader(const QMargins& margins, const QString& title, const QColor& titleColor,
                      const std::optional<QString>& sizeBadge, const QString& subtitle, const QColor& subtitleColor,
                      std::function<void()> rescan) {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(margins);
    row->setSpacing(16);
    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    titleLine->addWidget(text(title, Typography::system(18, QFont::Bold), titleColor));
    QLabel* badge = nullptr;
    if (sizeBadge) {
        badge = capsule(*sizeBadge, Typography::rounded(12, QFont::Bold), primaryText(), pick(white(0.12), black(0.08)),
                        8, 2.5);
        badge->setObjectName("sizeBadge");
        titleLine->addWidget(badge);
    }
    titleLine->addStretch();
    left->addLayout(titleLine);
    // At the smallest window a long subtitle takes a second line rather than losing its end.
    QLabel* subtitleLabel = text(subtitle, Typography::system(11), subtitleColor);
    subtitleLabel->setWordWrap(true);
    left->addWidget(subtitleLabel);
    // The texts take the width the buttons leave: a wrapping label asks for less than it could use,
    // and beside a stretch it would wrap in a wide window too.
    row->addLayout(left, 1);
    // The Rescan button: 11-point semibold text, black or white by appearance, on the control grey
    // with radius 6 and padding 10 by 5.
    row->addWidget(plainButton("arrow.clockwise"_sym, "Rescan", Typography::system(11, QFont::DemiBold),
                               pick(Qt::white, Qt::black), controlGrey(), 6, 10, 5, std::move(rescan)));
    return {bar, row, badge, subtitleLabel};
}

QFrame* card(const QColor& fill, const QColor& border, double radius, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName("card");
    frame->setStyleSheet(QString("QFrame#card{background:%1;border:1px solid %2;border-radius:%3px;}")
                             .arg(css(fill), css(border))
                             .arg(radius));
    return frame;
}

// A range of 0 to 0 turns the progress bar into an indeterminate busy bar; it is four times `size`
// wide and 6 px high.
QWidget* busyIndicator(int size, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(size * 4, 6);
    return bar;
}

// Nested layouts are descended into; spacer items hold neither a layout nor a widget and are
// skipped.
void showAll(QLayout* layout) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QLayout* child = item->layout()) showAll(child);
        else if (QWidget* w = item->widget()) w->show();
    }
}

void clearLayout(QLayout* layout) {
    if (!layout) return;
    // takeAt(0) removes the first item each time until the layout returns null, so the loop ends
    // once the layout is empty.
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Hidden at once, so a piece waiting for deletion never shows over the rebuilt screen.
        if (QWidget* w = item->widget()) {
            w->hide();
            // deleteLater defers destruction to the event loop, so a widget whose own click
            // started this rebuild is not destroyed while its handler still runs.
            w->deleteLater();
        }
        if (QLayout* child = item->layout()) clearLayout(child);  // the item is the layout itself
        delete item;
    }
}

}  // namespace ToolWidgets
