#include "app/StartupStyle.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "platform/Symbols.h"

QIcon StartupStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const {
    // The menu bar's overflow button, made with every menu bar.
    const char* symbol = standardIcon == SP_ToolBarHorizontalExtensionButton ? "chevron.right"
                         : standardIcon == SP_ToolBarVerticalExtensionButton ? "chevron.down"
                                                                              : nullptr;
    if (!symbol) return QProxyStyle::standardIcon(standardIcon, option, widget);
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    return platform::symbolIcon(QString::fromLatin1(symbol), 16, palette.color(QPalette::ButtonText));
}
