#include "platform/Locations.h"

#include <QDir>
#include <QStandardPaths>
#include <unistd.h>

namespace platform {

QString homeDirectory() {
    QString home = QDir::homePath();
    while (home.size() > 1 && home.endsWith('/')) home.chop(1);
    return home;
}

static QString xdgDataHome() {
    const QString fromEnv = qEnvironmentVariable("XDG_DATA_HOME");
    if (!fromEnv.isEmpty() && QDir::isAbsolutePath(fromEnv)) return QDir::cleanPath(fromEnv);
    return homeDirectory() + "/.local/share";
}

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
