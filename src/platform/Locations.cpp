// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Locations.h"

#include <QDir>
#include <QStandardPaths>
#include <optional>

#include "platform/files/PathResolution.h"
#include <unistd.h>

namespace platform {

QString homeDirectory() {
    QString home = QDir::homePath();
    while (home.size() > 1 && home.endsWith('/')) home.chop(1);
    return home;
}

namespace {

QString baseFolderFromEnvironment(const char* variable, const QString& home, const QString& fallback) {
    const QString fromEnv = qEnvironmentVariable(variable);
    if (fromEnv.isEmpty() || !QDir::isAbsolutePath(fromEnv)) return fallback;
    const QString folder = QDir::cleanPath(fromEnv);
    if (folder == "/" || folder == home || home.startsWith(folder + "/")) return fallback;
    return folder;
}

QString xdgDataHome() { return baseFolders().data; }

}  // namespace

BaseFolders BaseFolders::under(const QString& home) {
    return {home, home + "/.cache", home + "/.config", home + "/.local/share"};
}

QString BaseFolders::place(const QString& homeRelative) const {
    const auto below = [&](const QString& folder, const QString& prefix) -> std::optional<QString> {
        if (homeRelative == prefix) return folder;
        if (homeRelative.startsWith(prefix + "/")) return folder + homeRelative.mid(prefix.size());
        return std::nullopt;
    };
    if (auto at = below(cache, ".cache")) return *at;
    if (auto at = below(config, ".config")) return *at;
    if (auto at = below(data, ".local/share")) return *at;
    return home + "/" + homeRelative;
}

BaseFolders baseFolders(const QString& home) {
    const BaseFolders standard = BaseFolders::under(home);
    return {home, baseFolderFromEnvironment("XDG_CACHE_HOME", home, standard.cache),
            baseFolderFromEnvironment("XDG_CONFIG_HOME", home, standard.config),
            baseFolderFromEnvironment("XDG_DATA_HOME", home, standard.data)};
}

BaseFolders baseFolders() { return baseFolders(homeDirectory()); }

QString applicationSupportDirectory() { return xdgDataHome(); }

namespace {

QStandardPaths::StandardLocation standardLocationOf(UserFolder folder) {
    switch (folder) {
        case UserFolder::Downloads: return QStandardPaths::DownloadLocation;
        case UserFolder::Documents: return QStandardPaths::DocumentsLocation;
        case UserFolder::Desktop: return QStandardPaths::DesktopLocation;
        case UserFolder::Pictures: return QStandardPaths::PicturesLocation;
        case UserFolder::Movies: return QStandardPaths::MoviesLocation;
        case UserFolder::Music: return QStandardPaths::MusicLocation;
    }
    return QStandardPaths::DownloadLocation;
}

}  // namespace

QString userFolderName(UserFolder folder) {
    switch (folder) {
        case UserFolder::Downloads: return QStringLiteral("Downloads");
        case UserFolder::Documents: return QStringLiteral("Documents");
        case UserFolder::Desktop: return QStringLiteral("Desktop");
        case UserFolder::Pictures: return QStringLiteral("Pictures");
        case UserFolder::Movies: return QStringLiteral("Videos");
        case UserFolder::Music: return QStringLiteral("Music");
    }
    return {};
}

bool isHomeOrAboveIt(const QString& path, const QString& home) {
    const auto holdsHome = [](const QString& folder, const QString& inside) {
        return !folder.isEmpty() && !inside.isEmpty() &&
               (folder == inside || folder == QLatin1String("/") || inside.startsWith(folder + '/'));
    };
    const QString lexical = QDir::cleanPath(path);
    const QString cleanHome = QDir::cleanPath(home);
    return holdsHome(lexical, cleanHome) || holdsHome(resolvedPath(lexical), resolvedPath(cleanHome));
}

QString userFolder(UserFolder folder) {
    const QString path = QStandardPaths::writableLocation(standardLocationOf(folder));
    const QString home = homeDirectory();
    // Without a user-dirs file Qt answers the usual name below the home folder; "$HOME/" in it
    // (or a link to the home folder) means the user has no such folder.
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return home + "/" + userFolderName(folder);
    if (isHomeOrAboveIt(path, home)) return {};
    return QDir::cleanPath(path);
}

QString userFolderSetAboveHome(UserFolder folder) {
    const QString path = QStandardPaths::writableLocation(standardLocationOf(folder));
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return {};
    const QString lexical = QDir::cleanPath(path);
    const QString home = QDir::cleanPath(homeDirectory());
    const auto strictlyAbove = [](const QString& folder, const QString& inside) {
        return !folder.isEmpty() && !inside.isEmpty() && folder != inside &&
               (folder == QLatin1String("/") || inside.startsWith(folder + '/'));
    };
    if (strictlyAbove(lexical, home) || strictlyAbove(resolvedPath(lexical), resolvedPath(home))) return lexical;
    return {};
}

QString temporaryDirectory() { return QDir::cleanPath(QDir::tempPath()); }

QString userTrashDirectory() { return xdgDataHome() + "/Trash"; }
QString userTrashFilesDirectory() { return userTrashDirectory() + "/files"; }
QString userTrashInfoDirectory() { return userTrashDirectory() + "/info"; }

QStringList trashDirectoriesOnMount(const QString& mountTop) {
    const QString uid = QString::number(getuid());
    QString top = QDir::cleanPath(mountTop);
    if (top == "/") top.clear();
    return {top + "/.Trash/" + uid, top + "/.Trash-" + uid};
}

QString expandTilde(const QString& path) {
    if (path == "~") return homeDirectory();
    if (path.startsWith("~/")) return homeDirectory() + path.mid(1);
    return path;
}

}  // namespace platform
