// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/UninstallerLook.h"

#include <QLayout>
#include <QWidget>

#include "platform/Symbols.h"
#include "platform/apps/AppIconLookup.h"
#include "style/Color.h"
#include "toolkit/ToolWidgets.h"
#include "tools/uninstaller/InstalledAppInfo.h"

namespace UninstallerLook {

using ToolWidgets::black;
using ToolWidgets::pick;
using ToolWidgets::white;

QColor primaryText() { return ToolWidgets::primaryText(); }
QColor mutedText() { return ToolWidgets::secondaryText(); }
QColor cardFill() { return ToolWidgets::cardBackground(); }
QColor hairline() { return ToolWidgets::hairline(); }
QColor accentBlue() { return Color::hex(u"0A84FF"); }
QColor screenBackground() { return ToolWidgets::screenBackground(); }
// `pick` returns one of the two colours depending on the current appearance; the functions that do
// not use it follow the shared toolkit colours.
QColor paneBackground() { return pick(Color::hex(u"141414"), Color::hex(u"F8F8F8")); }
QColor fieldFill() { return pick(white(0.06), black(0.04)); }
QColor controlFill() { return ToolWidgets::controlGrey(); }
QColor systemOrange() { return pick(QColor(255, 159, 10), QColor(255, 149, 0)); }
QColor systemSecondary() { return pick(QColor(235, 235, 245, 153), QColor(60, 60, 67, 153)); }

// Hides each widget the layout holds directly before `clearLayout` runs, so none stays visible
// until it is deleted. Widgets inside nested layouts are not hidden by this loop.
void clearRegion(QLayout* layout) {
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget()) w->hide();
    ToolWidgets::clearLayout(layout);
}

}  // namespace UninstallerLook

// Looks the icon up by the app's icon key. When the lookup finds nothing, it falls back to a 64 px
// application symbol tinted with the accent blue.
QIcon applicationIcon(const InstalledAppInfo& app) {
    const QIcon icon = platform::apps::applicationIconForKey(app.iconKey);
    if (!icon.isNull()) return icon;
    return platform::symbolIcon("app.fill"_sym, 64, UninstallerLook::accentBlue());
}
