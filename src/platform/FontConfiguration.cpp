// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FontConfiguration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fontconfig/fontconfig.h>

#include "platform/Locations.h"
#include "platform/Notices.h"
#include "platform/Symbols.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/PathResolution.h"
#include "platform/files/TreeWalk.h"

namespace platform {

namespace {

// Folders of configuration fontconfig reads every "*.conf" entry of; more entries than this is
// no one's configuration.
constexpr int kMostEntriesPerFolder = 1000;

std::optional<QString> unreadablePlace(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;  // missing, or a link to nothing: fontconfig skips it
    if (info.isDir()) {
        // Listed by their exact bytes: a name that is not UTF-8 is still fontconfig's to read.
        const QString real = resolvedPath(path);
        const auto entries = files::readFolder(QFile::encodeName(real.isEmpty() ? path : real));
        if (!entries) return std::nullopt;
        int confs = 0;
        for (const files::FolderEntry& entry : *entries) {
            const QByteArray name = QByteArray::fromStdString(entry.name);
            if (!name.endsWith(".conf")) continue;
            if (++confs > kMostEntriesPerFolder) return path + QStringLiteral(" (too many entries)");
            if (auto bad = unreadablePlace(QFile::decodeName(QFile::encodeName(path) + '/' + name))) return bad;
        }
        return std::nullopt;
    }
    if (files::readOutsideFile(path, files::OutsideKind::fontConfiguration, files::FinalLink::resolved))
        return std::nullopt;
    return path;
}

}  // namespace

std::optional<QString> unreadableFontConfiguration(const QString& configHome, const QString& home) {
    for (const QString& place : {configHome + QStringLiteral("/fontconfig/conf.d"),
                                 configHome + QStringLiteral("/fontconfig/fonts.conf"),
                                 home + QStringLiteral("/.fonts.conf.d"), home + QStringLiteral("/.fonts.conf")})
        if (auto bad = unreadablePlace(place)) return bad;
    return std::nullopt;
}

namespace {

// Before any thread can reach fontconfig: with a user's file it must not read, it reads none of
// the user's.
void leaveOutUnreadableUserConfiguration() {
    // Where fontconfig looks is its own reading of XDG_CONFIG_HOME, not the program's.
    const QString home = homeDirectory();
    const auto bad = unreadableFontConfiguration(configFolderAsLibrariesReadIt(home), home);
    if (!bad) return;
    notices::say({QStringLiteral("Font Settings Left Out"),
                  QStringLiteral("Your font configuration %1 is not a readable file; Harborstead uses the "
                                 "system's font configuration alone.")
                      .arg(*bad),
                  "Font configuration " + QFile::encodeName(*bad) +
                      " is not a readable file; using the system's font configuration alone"});
    FcConfigEnableHome(FcFalse);
}

// FcInit keeps the configuration it read for the whole process; Qt's font database calls it again
// later and finds it there. The symbols' font file is kept the same way.
std::function<void()> readingWork() {
    leaveOutUnreadableUserConfiguration();
    return [] {
        FcInit();
        preloadSymbolFont();
    };
}

}  // namespace

FontConfigurationPreload::FontConfigurationPreload() : SideThread(readingWork()) {}

}  // namespace platform
