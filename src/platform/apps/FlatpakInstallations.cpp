// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/FlatpakInstallations.h"

#include <QFileInfo>

#include "platform/apps/PackageNames.h"
#include "platform/files/FolderListing.h"
#include "platform/files/OutsideFile.h"

namespace platform::apps {

namespace {

// Whether the id folder of an installation holds a deployment: flatpak points `current` at the
// default branch and each branch's `active` at its deployed commit; while it deploys another
// branch, only that branch's `active` may be there.
bool isDeployed(const QString& idFolder) {
    // The common case: the default branch's deployment is reached through the `current` link, so
    // no folder has to be listed.
    if (QFileInfo(idFolder + QStringLiteral("/current/active")).isDir()) return true;
    // Otherwise each architecture folder except `current` is searched for a branch whose `active`
    // is a folder, such as x86_64/stable/active.
    for (const QFileInfo& arch : files::listTextEntries(idFolder, false).entries) {
        if (!arch.isDir() || arch.fileName() == QLatin1String("current")) continue;
        for (const QFileInfo& branch : files::listTextEntries(arch.filePath(), false).entries)
            if (QFileInfo(branch.filePath() + QStringLiteral("/active")).isDir()) return true;
    }
    return false;
}

// Adds each validly named, deployed id under <installation>/app. An absent installation or app
// folder adds nothing; an app folder that is there but cannot be listed is noted as unread, since
// its ids are unknown.
void readInstallation(const QString& installation, ChannelReading& reading) {
    const QString apps = installation + QStringLiteral("/app");
    if (files::isAbsent(installation) || files::isAbsent(apps)) return;
    const files::TextListing listing = files::listTextEntries(apps, false);
    if (!listing.readable) {
        reading.noteUnread(apps);
        return;
    }
    // The id is the folder's name, the id folder is the recorded place, and the owner stays empty
    // because the id is what installed it.
    for (const QFileInfo& entry : listing.entries)
        if (isValidFlatpakId(entry.fileName()) && isDeployed(entry.filePath()))
            reading.names << InstalledName{entry.fileName(), entry.filePath(), {}};
}

}  // namespace

QStringList parseFlatpakInstallationPaths(const QByteArray& text) {
    QStringList paths;
    bool inInstallation = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            // Any other group header, such as [Core], stops collection until the next installation
            // group starts.
            inInstallation = line.startsWith(QLatin1String("[Installation \"")) && line.endsWith(QLatin1String("\"]"));
            continue;
        }
        if (!inInstallation) continue;
        const qsizetype equals = line.indexOf('=');
        // equals <= 0 drops lines without '=' and lines starting with it; the key is trimmed, so
        // "Path = /mnt/sd" counts.
        if (equals <= 0 || line.left(equals).trimmed() != QLatin1String("Path")) continue;
        const QString path = line.mid(equals + 1).trimmed();
        // Only absolute paths are kept, each once, in the order they are first seen.
        if (path.startsWith('/') && !paths.contains(path)) paths << path;
    }
    return paths;
}

// The given installations come first, then those the .conf files add; each path is read once.
ChannelReading readFlatpakInstallations(const QStringList& installations, const QString& configFolder) {
    ChannelReading reading;
    QStringList all = installations;
    // An empty or absent configuration folder adds no installations and notes no unread place.
    if (!configFolder.isEmpty() && !files::isAbsent(configFolder)) {
        const files::TextListing confs = files::listTextEntries(configFolder, false);
        if (!confs.readable) reading.noteUnread(configFolder);
        for (const QFileInfo& conf : confs.entries) {
            if (conf.suffix() != QLatin1String("conf")) continue;
            // The final link is resolved; a .conf that cannot be read is noted as unread, since
            // the installations it would name are unknown.
            const auto text = files::readOutsideFile(conf.filePath(), files::OutsideKind::keyFile, files::FinalLink::resolved);
            if (!text) {
                reading.noteUnread(conf.filePath());
                continue;
            }
            for (const QString& path : parseFlatpakInstallationPaths(*text)) {
                // An installation named but not there (a card not mounted) holds what is not known.
                if (files::isAbsent(path)) reading.noteUnread(path);
                else if (!all.contains(path)) all << path;
            }
        }
    }
    // Every installation writes into the one reading, so unread places from the configuration and
    // from the installations collect together.
    for (const QString& installation : all) readInstallation(installation, reading);
    return reading;
}

}  // namespace platform::apps
