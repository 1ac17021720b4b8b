// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colour pairs the uninstaller screen and its inspector share, chosen by the appearance.

#include <QColor>
#include <QIcon>

class QLayout;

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

// Empties a rebuilt region at once: what it held is hidden now and deleted later, so nothing
// drawn before the deletion shows the old content under the new.
void clearRegion(QLayout* layout);

}  // namespace UninstallerLook

// The application's icon from its launcher entry, or a generic application symbol.
QIcon applicationIcon(const struct InstalledAppInfo& app);
