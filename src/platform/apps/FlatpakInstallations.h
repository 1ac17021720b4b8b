// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Flatpak applications deployed on this machine, read from the installations' own folders
// without starting flatpak: the user's installation, the system's, and those the configuration's
// installations.d names.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/apps/ChannelReading.h"

namespace platform::apps {

// An installations.d `.conf` file: the Path of each [Installation "…"] group, in order.
QStringList parseFlatpakInstallationPaths(const QByteArray& text);

// The application ids deployed in each installation folder, and in those the `.conf` files of
// `configFolder` name: `<installation>/app/<id>` with a deployment (`current/active`, or an
// `<arch>/<branch>/active`). An installation or configuration folder that is absent holds nothing;
// one that is there but cannot be listed, a `.conf` that cannot be read and an installation a
// `.conf` names that is not there (a card not mounted) are unread.
ChannelReading readFlatpakInstallations(const QStringList& installations, const QString& configFolder);

}  // namespace platform::apps
