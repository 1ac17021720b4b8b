#pragma once
// The colour pairs the uninstaller screen and its inspector share, chosen by the appearance.

#include <QColor>
#include <QIcon>

struct InstalledAppInfo;

namespace UninstallerLook {

QColor primaryText();
QColor mutedText();
QColor cardFill();
QColor hairline();
QColor accentBlue();
QColor screenBackground();
QColor paneBackground();
QColor fieldFill();
QColor controlFill();
QColor systemOrange();
QColor systemSecondary();

}  // namespace UninstallerLook

// The application's icon from its launcher entry, or a generic application symbol.
QIcon applicationIcon(const struct InstalledAppInfo& app);
