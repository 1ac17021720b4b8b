#include "platform/Locations.h"

#include <QDir>
#include <QStandardPaths>
#include <optional>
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

QString userFolder(UserFolder folder) {
    QStandardPaths::StandardLocation location = QStandardPaths::DownloadLocation;
    QString fallback = "Downloads";
    switch (folder) {
        case UserFolder::Downloads: location = QStandardPaths::DownloadLocation; fallback = "Downloads"; break;
        case UserFolder::Documents: location = QStandardPaths::DocumentsLocation; fallback = "Documents"; break;
        case UserFolder::Desktop: location = QStandardPaths::DesktopLocation; fallback = "Desktop"; break;
        case UserFolder::Pictures: location = QStandardPaths::PicturesLocation; fallback = "Pictures"; break;
        case UserFolder::Movies: location = QStandardPaths::MoviesLocation; fallback = "Videos"; break;
        case UserFolder::Music: location = QStandardPaths::MusicLocation; fallback = "Music"; break;
    }
    const QString path = QStandardPaths::writableLocation(location);
    // Without a user-dirs file Qt may answer the home folder itself; never hand that out as a
    // user folder, since callers list and clean inside it.
    if (path.isEmpty() || QDir::cleanPath(path) == homeDirectory()) return homeDirectory() + "/" + fallback;
    return QDir::cleanPath(path);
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
