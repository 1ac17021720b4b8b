// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartupStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QStyleOption>
#include <QWidget>

#include "platform/Symbols.h"

namespace {

// A symbol drawn at the size it is painted, the first time it is painted.
class SymbolIconEngine : public QIconEngine {
public:
    SymbolIconEngine(QString name, QColor color) : m_name(std::move(name)), m_color(color) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // The pixmap is asked for at the device's physical size and then drawn into the logical
        // rect, so a 16×16 rect on a device pixel ratio of 2 renders a 32×32 pixmap and stays
        // sharp.
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }

    // Draws anew on every call; nothing is cached between calls.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        QPixmap drawn(size);
        // A new QPixmap's contents are undefined, so it is cleared before the symbol is drawn over
        // it.
        drawn.fill(Qt::transparent);
        {
            // The painter lives in its own block so it has finished with the pixmap before the
            // pixmap is returned or handed to the style.
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            platform::drawSymbol(painter, QRectF(QPointF(0, 0), QSizeF(size)), m_name, m_color);
        }
        // Without an application object there is no style to ask, so every mode gets the plain
        // drawing.
        if (mode == QIcon::Normal || !qApp) return drawn;
        // Disabled and selected looks come from the style, as for any other icon.
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, drawn, &option);
    }

    // A copied QIcon gets its own engine with the same symbol and colour.
    QIconEngine* clone() const override { return new SymbolIconEngine(m_name, m_color); }
    QString key() const override { return QStringLiteral("harborstead-symbol"); }

private:
    QString m_name;
    QColor m_color;
};

}  // namespace

QIcon StartupStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const {
    // The menu bar's overflow button, made with every menu bar.
    const char* symbol = standardIcon == SP_ToolBarHorizontalExtensionButton ? "chevron.right"
                         : standardIcon == SP_ToolBarVerticalExtensionButton ? "chevron.down"
                                                                              : nullptr;
    // Every icon other than the two overflow chevrons comes from the proxied style unchanged.
    if (!symbol) return QProxyStyle::standardIcon(standardIcon, option, widget);
    // The chevron takes the button-text colour of the widget asking, or the application's palette
    // when no widget is given.
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    return QIcon(new SymbolIconEngine(QString::fromLatin1(symbol), palette.color(QPalette::ButtonText)));
}
