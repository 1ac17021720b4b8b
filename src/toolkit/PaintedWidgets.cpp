// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PaintedWidgets.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QTimer>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Theme.h"

namespace ToolWidgets {

// The six-digit string is parsed first, and then the opacity is applied to that colour.
QColor hex(const QString& sixDigits, double opacity) { return Color::withOpacity(Color::hex(sixDigits), opacity); }
QColor whiteOrBlack(double darkOpacity, double lightOpacity) { return pick(white(darkOpacity), black(lightOpacity)); }
QColor contrastText() { return whiteOrBlack(); }
// In the dark theme the fill is the fixed hex colour; otherwise it is plain white.
QColor deepCardFill() { return isDark() ? Color::hex(u"18181A") : QColor(Qt::white); }
QColor faintHairline() { return whiteOrBlack(0.08, 0.06); }

// Plain text format, so a value containing markup is shown as written. The colour goes through the
// palette's WindowText role.
QLabel* paletteText(const QString& value, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // Inside a button a label would otherwise take the button-text colour.
    label->setForegroundRole(QPalette::WindowText);
    label->setTextFormat(Qt::PlainText);
    return label;
}

namespace {

// Sets the colour the same way as paletteText, but leaves the text format as FittedLabel has it.
FittedLabel* fittedLabel(FittedLabel::Fit fit, const QString& value, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new FittedLabel(fit, parent);
    label->setText(value);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

}  // namespace

FittedLabel* fitted(const QString& value, const QFont& font, const QColor& color, QWidget* parent) {
    return fittedLabel(FittedLabel::Fit::line, value, font, color, parent);
}

FittedLabel* fittedLines(const QString& value, const QFont& font, const QColor& color, QWidget* parent) {
    return fittedLabel(FittedLabel::Fit::wrap, value, font, color, parent);
}

// Starts from plainButton with no icon, no title and zero padding. It then adds its own row, where
// the icon and the fitted title sit between two stretches and so stay centred. The tooltip and
// accessible name carry the full title.
QPushButton* fittedButton(const QString& icon, const QString& title, const QFont& font, const QColor& foreground,
                          const QColor& fill, double radius, int padH, double padV, std::function<void()> action) {
    auto* button = plainButton(QString(), QString(), font, foreground, fill, radius, 0, 0, std::move(action));
    button->setToolTip(title);
    button->setAccessibleName(title);
    auto* row = new QHBoxLayout(button);
    // Vertical padding is rounded to the nearest pixel: 4.5 becomes 5.
    row->setContentsMargins(padH, int(padV + 0.5), padH, int(padV + 0.5));
    row->setSpacing(6);
    row->addStretch();
    if (!icon.isEmpty()) row->addWidget(symbol(icon, font.pointSizeF(), foreground, button));
    row->addWidget(fitted(title, font, foreground, button));
    row->addStretch();
    // Children let mouse events through, so a click anywhere on the button reaches the button
    // itself.
    for (QWidget* piece : button->findChildren<QWidget*>()) piece->setAttribute(Qt::WA_TransparentForMouseEvents);
    // As tall as the title's line with its padding; as narrow as its layout allows.
    button->setMinimumHeight(row->minimumSize().height());
    return button;
}

QLabel* sharpSymbol(const QString& name, qreal points, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The pixel size is 1.3 times the point size, rounded: 13 points gives 17 pixels. The pixmap
    // is drawn at scale 2.0.
    const int size = int(points * 1.3 + 0.5);
    label->setPixmap(platform::symbolPixmap(name, size, color, 2.0));
    label->setFixedSize(size, size);
    return label;
}

// The draw callback runs only when the cached pixmap is null or its pixel size or ratio no longer
// matches. Otherwise the stored picture is copied. Owners invalidate it when what they draw
// changes.
void KeptPicture::paint(QWidget* widget, const QRect& dirty, const std::function<void(QPainter&)>& draw) {
    const qreal dpr = widget->devicePixelRatioF();
    // The size is in device pixels: a 100 by 40 widget at ratio 2.0 needs a 200 by 80 pixmap. A
    // zero-sized widget paints nothing.
    const QSize pixels = (QSizeF(widget->size()) * dpr).toSize();
    if (pixels.isEmpty()) return;
    if (m_picture.isNull() || m_picture.size() != pixels || m_picture.devicePixelRatio() != dpr) {
        m_picture = QPixmap(pixels);
        m_picture.setDevicePixelRatio(dpr);
        m_picture.fill(Qt::transparent);
        QPainter onPicture(&m_picture);
        draw(onPicture);
    }
    // Only the dirty part inside the widget is copied; the source rectangle is scaled to device
    // pixels to match.
    const QRect part = dirty.intersected(widget->rect());
    if (part.isEmpty()) return;
    QPainter p(widget);
    p.drawPixmap(QPointF(part.topLeft()), m_picture,
                 QRectF(QPointF(part.topLeft()) * dpr, QSizeF(part.size()) * dpr));
}

RoundedBox::RoundedBox(const QColor& fill, const QColor& stroke, double radius, QWidget* parent)
    : QFrame(parent), m_fill(fill), m_stroke(stroke), m_radius(radius) {}

// Unchanged colours return early with no redraw. Otherwise the cached picture is dropped, so the
// next paint draws afresh.
void RoundedBox::setColors(const QColor& fill, const QColor& stroke) {
    if (fill == m_fill && stroke == m_stroke) return;
    m_fill = fill;
    m_stroke = stroke;
    m_picture.invalidate();
    update();
}

void RoundedBox::setStrokeWidth(double width) {
    if (width == m_strokeWidth) return;
    m_strokeWidth = width;
    m_picture.invalidate();
    update();
}

void RoundedBox::paintEvent(QPaintEvent* event) {
    m_picture.paint(this, event->rect(), [this](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps a one-pixel stroke inside the widget. The radius is capped at
        // half the shorter side, so 999 on a box 20 high becomes 9.5.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = std::min(m_radius, std::min(r.width(), r.height()) / 2);
        p.setBrush(m_fill);
        // A fully transparent stroke draws no pen at all instead of a line that cannot be seen.
        p.setPen(m_stroke.alpha() > 0 ? QPen(m_stroke, m_strokeWidth) : QPen(Qt::NoPen));
        p.drawRoundedRect(r, radius, radius);
    });
}

// Padding is equal on all four sides. Callers reach the layout later through boxLayout.
RoundedBox* panelCard(QBoxLayout::Direction direction, int padding, int spacing, double radius) {
    auto* box = new RoundedBox(deepCardFill(), faintHairline(), radius);
    auto* layout = new QBoxLayout(direction, box);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);
    return box;
}

// Null when the box has no layout or its layout is not a box layout.
QBoxLayout* boxLayout(QWidget* box) { return qobject_cast<QBoxLayout*>(box->layout()); }

QWidget* paintedCapsule(const QString& label, const QFont& font, const QColor& foreground, const QColor& fill, int padH,
                 double padV, const QString& icon, qreal iconPoints) {
    // RoundedBox caps a radius of 999 at half the height, which gives the pill shape.
    auto* box = new RoundedBox(fill, Qt::transparent, 999);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(padH, int(padV + 0.5), padH, int(padV + 0.5));
    row->setSpacing(4);
    // A positive iconPoints sizes the icon; otherwise it follows the font's point size.
    if (!icon.isEmpty()) row->addWidget(sharpSymbol(icon, iconPoints > 0 ? iconPoints : font.pointSizeF(), foreground));
    if (!label.isEmpty()) {
        QLabel* words = paletteText(label, font, foreground);
        // setCapsuleText and setCapsuleColors find the label by this name, and only as a direct
        // child.
        words->setObjectName(QStringLiteral("capsuleText"));
        row->addWidget(words);
    }
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

QWidget* symbolTile(const QString& icon, qreal points, const QColor& color, const QColor& fill, int size, double radius) {
    auto* tile = new RoundedBox(fill, Qt::transparent, radius);
    tile->setFixedSize(size, size);
    auto* centre = new QHBoxLayout(tile);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(sharpSymbol(icon, points, color), 0, Qt::AlignCenter);
    return tile;
}

namespace {

class FlatButton : public QPushButton {
public:
    // Paints nothing but a rounded fill; the icon and title are child labels laid out by
    // paintedButton.
    FlatButton(QColor fill, double radius) : m_fill(std::move(fill)), m_radius(radius) {
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
        setAttribute(Qt::WA_Hover);  // repaint on entering and leaving, for a hover fill
    }
    void setFill(const QColor& fill) {
        if (fill == m_fill) return;
        m_fill = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_fill;
        const QVariant hover = property("hoverFill");
        // The hover fill comes from a "hoverFill" property. It is used only while the button is
        // enabled, under the mouse and the property is set.
        if (underMouse() && hover.isValid() && isEnabled()) fill = hover.value<QColor>();
        // A disabled button keeps 60% of the fill's alpha; a pressed one is drawn 15% darker.
        if (!isEnabled()) fill.setAlphaF(fill.alphaF() * 0.6f);
        else if (isDown()) fill = fill.darker(115);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        const double r = std::min(m_radius, height() / 2.0);
        p.drawRoundedRect(QRectF(rect()), r, r);
    }

private:
    QColor m_fill;
    double m_radius;
};

}  // namespace

// Only a capsule made by paintedCapsule has the named label. Any other widget, or null, is left
// unchanged.
void setCapsuleText(QWidget* capsule, const QString& value) {
    if (!capsule) return;
    if (auto* label = capsule->findChild<QLabel*>(QStringLiteral("capsuleText"), Qt::FindDirectChildrenOnly))
        label->setText(value);
}

void setCapsuleColors(QWidget* capsule, const QColor& foreground, const QColor& fill) {
    // The fill changes only for a RoundedBox capsule. The text colour goes through the label's
    // palette, and the icon's pixmap keeps its colour.
    if (auto* box = dynamic_cast<RoundedBox*>(capsule)) box->setColors(fill, Qt::transparent);
    if (!capsule) return;
    if (auto* label = capsule->findChild<QLabel*>(QStringLiteral("capsuleText"), Qt::FindDirectChildrenOnly)) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, foreground);
        label->setPalette(palette);
    }
}

// For buttons from paintedButton, the title and icon are found by object name. The button must
// have a layout, which is read at the end.
void setButtonLook(QPushButton* button, const QString& title, const QFont& font, const QColor& foreground,
                   const QColor& fill) {
    if (!button) return;
    if (auto* flat = dynamic_cast<FlatButton*>(button)) flat->setFill(fill);
    if (auto* label = button->findChild<QLabel*>(QStringLiteral("buttonTitle"), Qt::FindDirectChildrenOnly)) {
        label->setText(title);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, foreground);
        label->setPalette(palette);
    }
    if (auto* glyph = button->findChild<QLabel*>(QStringLiteral("buttonIcon"), Qt::FindDirectChildrenOnly)) {
        // The icon is rendered again only when the new colour differs from the one stored on it,
        // and that stored colour is then updated.
        if (glyph->property("symbolColor").value<QColor>() != foreground) {
            const int size = int(font.pointSizeF() * 1.3 + 0.5);
            glyph->setPixmap(platform::symbolPixmap(glyph->property("symbolName").toString(), size, foreground, 2.0));
            glyph->setProperty("symbolColor", foreground);
        }
    }
    if (!title.isEmpty()) button->setAccessibleName(title);
    // The minimum size is reset from the layout's hint, so a longer title widens the button.
    button->setMinimumSize(button->layout()->sizeHint());
}

// The icon comes before the title, 5 pixels apart. The size is fixed at the row's hint.
QPushButton* paintedButton(const QString& icon, const QString& title, const QFont& font, const QColor& foreground,
                         const QColor& fill, double radius, int padH, double padV, std::function<void()> action) {
    auto* button = new FlatButton(fill, radius);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(padH, int(padV + 0.5), padH, int(padV + 0.5));
    row->setSpacing(5);
    if (!icon.isEmpty()) {
        QLabel* glyph = sharpSymbol(icon, font.pointSizeF(), foreground);
        glyph->setObjectName(QStringLiteral("buttonIcon"));
        glyph->setProperty("symbolName", icon);
        glyph->setProperty("symbolColor", foreground);
        row->addWidget(glyph);
    }
    if (!title.isEmpty()) {
        QLabel* label = paletteText(title, font, foreground);
        label->setObjectName(QStringLiteral("buttonTitle"));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label);
    }
    button->setAccessibleName(title);
    button->setMinimumSize(row->sizeHint());
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The button is the connection's context, so the action is dropped along with the button.
    if (action) QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

TapArea::TapArea(std::function<void()> action, QWidget* parent) : QWidget(parent), m_action(std::move(action)) {
    setCursor(Qt::PointingHandCursor);
}

void TapArea::mouseReleaseEvent(QMouseEvent* event) {
    // Runs only for a left-button release inside the area, so pressing and dragging out does
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_action) {
        // The action may rebuild the screen that holds this widget: run it after the event.
        QTimer::singleShot(0, this, [action = m_action] { action(); });
    }
}

namespace {

class Spinner : public QWidget {
public:
    // Every 80 ms the angle steps 30 degrees, so a full turn takes 12 steps, about 0.96 seconds.
    Spinner(int size, QColor color) : m_color(std::move(color)), m_timer(this) {
        setFixedSize(size, size);
        m_timer.setInterval(80);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }

protected:
    // It turns only while it can be seen: a hidden spinner (a button at rest) wakes nothing.
    void showEvent(QShowEvent*) override { m_timer.start(); }
    void hideEvent(QHideEvent*) override { m_timer.stop(); }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_color, 2, Qt::SolidLine, Qt::RoundCap));
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        // Qt measures arc angles in sixteenths of a degree. The arc spans 270 of 360 degrees, and
        // its start moves with the negated angle.
        p.drawArc(r, -m_angle * 16, 270 * 16);
    }

private:
    QColor m_color;
    int m_angle = 0;
    QTimer m_timer;
};

}  // namespace

QWidget* spinner(int size, const QColor& color) { return new Spinner(size, color); }

// A line one pixel high, filled with the given colour, with no stroke and square ends.
QFrame* panelDivider(const QColor& color) {
    auto* line = new RoundedBox(color, Qt::transparent, 0);
    line->setFixedHeight(1);
    return line;
}

// The fill width is a function of the current width, so it follows resizes without being set
// again.
ProportionBar::ProportionBar(std::function<double(double)> fillWidth, QColor fill, QColor track, QWidget* parent)
    : QWidget(parent), m_fillWidth(std::move(fillWidth)), m_fill(std::move(fill)), m_track(std::move(track)) {}

void ProportionBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double r = height() / 2.0;
    p.setBrush(m_track);
    p.drawRoundedRect(QRectF(rect()), r, r);
    p.setBrush(m_fill);
    // The fill is clamped to the widget's width, and its ends are rounded by half the height like
    // the track.
    p.drawRoundedRect(QRectF(0, 0, std::min(m_fillWidth(width()), double(width())), height()), r, r);
}

void ProportionBar::setFillWidth(std::function<double(double width)> fillWidth) {
    // The old and new widths are compared at the current size. A repaint happens only when they
    // differ or the new function is empty.
    const double before = m_fillWidth ? m_fillWidth(width()) : -1;
    m_fillWidth = std::move(fillWidth);
    if (!m_fillWidth || m_fillWidth(width()) != before) update();
}

}  // namespace ToolWidgets
