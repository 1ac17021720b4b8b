// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Locations.h"

#include <QDir>
#include <QFile>
#include <optional>

#include "platform/files/OutsideFile.h"
#include "platform/files/PathResolution.h"
#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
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
    // Missing is fine (it is made when first written); something that is not a folder is no base
    // folder. A link to a folder is the user's own layout.
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0) return S_ISDIR(st.st_mode) ? folder : fallback;
    return errno == ENOENT ? folder : fallback;
}

QStringList absoluteEntries(const char* variable, const QStringList& fallback) {
    QStringList folders;
    for (const QString& entry : qEnvironmentVariable(variable).split(':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(entry) && !folders.contains(QDir::cleanPath(entry))) folders << QDir::cleanPath(entry);
    return folders.isEmpty() ? fallback : folders;
}

// A folder of this user's that no one else may enter; with `repair`, a folder of this user's whose
// mode lets others in is made 0700 first (as Qt does with its own fallback).
bool isOwnPrivateFolder(const QString& path, bool followLink, bool repair) {
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if ((followLink ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st)) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 077) == 0) return true;
    return repair && ::chmod(native.constData(), 0700) == 0;
}

QString xdgDataHome() { return baseFolders().data; }

}  // namespace

BaseFolders BaseFolders::under(const QString& home) {
    return {home, home + "/.cache", home + "/.config", home + "/.local/share", home + "/.local/state"};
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
    if (auto at = below(state.isEmpty() ? home + "/.local/state" : state, ".local/state")) return *at;
    return home + "/" + homeRelative;
}

BaseFolders baseFolders(const QString& home) {
    const BaseFolders standard = BaseFolders::under(home);
    return {home, baseFolderFromEnvironment("XDG_CACHE_HOME", home, standard.cache),
            baseFolderFromEnvironment("XDG_CONFIG_HOME", home, standard.config),
            baseFolderFromEnvironment("XDG_DATA_HOME", home, standard.data),
            baseFolderFromEnvironment("XDG_STATE_HOME", home, standard.state)};
}

QStringList systemDataFolders() {
    return absoluteEntries("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
}

QStringList systemConfigFolders() { return absoluteEntries("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")}); }

namespace {
// What settleRuntimeDirectory() found and what it put in its place: the variable keeps the settled
// folder for Qt, while the session's own value stays known to those who look for its sockets.
struct SettledRuntime {
    QByteArray found;     // as it was set (empty: unset)
    QByteArray replaced;  // what the variable names since
};
std::optional<SettledRuntime>& settledRuntime() {
    static std::optional<SettledRuntime> settled;
    return settled;
}
}  // namespace

QString runtimeDirectoryAsSet() {
    const QByteArray now = qgetenv("XDG_RUNTIME_DIR");
    // Someone who set the variable again after the settling meant that value.
    if (settledRuntime() && now == settledRuntime()->replaced) return QFile::decodeName(settledRuntime()->found);
    return QFile::decodeName(now);
}

QString runtimeDirectory() {
    const QString home = homeDirectory();
    const QString fromEnv = baseFolderFromEnvironment("XDG_RUNTIME_DIR", home, QString());
    if (!fromEnv.isEmpty() && isOwnPrivateFolder(fromEnv, /*followLink=*/true, /*repair=*/false)) return fromEnv;
    // Qt's own default, so that copies started with and without the variable meet in one place.
    const struct passwd* user = ::getpwuid(::geteuid());
    const QString name = user && user->pw_name ? QString::fromLocal8Bit(user->pw_name) : QString::number(::geteuid());
    const QString fallback = temporaryDirectory() + QStringLiteral("/runtime-") + name;
    ::mkdir(QFile::encodeName(fallback).constData(), 0700);
    return isOwnPrivateFolder(fallback, /*followLink=*/false, /*repair=*/true) ? fallback : QString();
}

void settleRuntimeDirectory() {
    const QString folder = runtimeDirectory();
    const QString set = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || (!set.isEmpty() && QDir::cleanPath(set) == folder)) return;
    const QByteArray replaced = QFile::encodeName(folder);
    settledRuntime() = SettledRuntime{QFile::encodeName(runtimeDirectoryAsSet()), replaced};
    qputenv("XDG_RUNTIME_DIR", replaced);
}

QString configFolderAsLibrariesReadIt(const QString& home) {
    const QString fromEnv = qEnvironmentVariable("XDG_CONFIG_HOME");
    return fromEnv.isEmpty() ? home + QStringLiteral("/.config") : fromEnv;
}

BaseFolders baseFolders() { return baseFolders(homeDirectory()); }

QString applicationSupportDirectory() { return xdgDataHome(); }

namespace {

// The folder's key in user-dirs.dirs (XDG_<key>_DIR).
QByteArray userDirsKeyOf(UserFolder folder) {
    switch (folder) {
        case UserFolder::Downloads: return "DOWNLOAD";
        case UserFolder::Documents: return "DOCUMENTS";
        case UserFolder::Desktop: return "DESKTOP";
        case UserFolder::Pictures: return "PICTURES";
        case UserFolder::Movies: return "VIDEOS";
        case UserFolder::Music: return "MUSIC";
    }
    return {};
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

QString userFolderFromUserDirs(const QByteArray& text, UserFolder folder, const QString& home) {
    const QByteArray prefix = "XDG_" + userDirsKeyOf(folder) + "_DIR=";
    QString found;
    // As xdg-user-dirs reads it: the last line naming the folder counts; quotes around the value.
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (!line.startsWith(prefix)) continue;
        QByteArray value = line.mid(prefix.size());
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
        const QString named = QFile::decodeName(value);
        if (named == QLatin1String("$HOME") || named.startsWith(QLatin1String("$HOME/")))
            found = QDir::cleanPath(home + named.mid(5));
        else if (named.startsWith('/'))
            found = QDir::cleanPath(named);
        else
            found.clear();
    }
    return found;
}

namespace {
// The folder user-dirs.dirs names, else the usual name below the home folder; as configured,
// before any judgement of where it points.
QString configuredUserFolder(UserFolder folder, const QString& home) {
    // Read as every file the program did not write: a FIFO or a link to a device there must not
    // hold the screen that asks. A link to the file (a dotfiles repository) is followed.
    const auto text = files::readOutsideFile(baseFolders(home).config + "/user-dirs.dirs", files::OutsideKind::keyFile,
                                             files::FinalLink::resolved);
    const QString path = text ? userFolderFromUserDirs(*text, folder, home) : QString();
    return path.isEmpty() ? home + "/" + userFolderName(folder) : path;
}
}  // namespace

QString userFolder(UserFolder folder) {
    const QString home = homeDirectory();
    const QString path = configuredUserFolder(folder, home);
    // "$HOME/" in it (or a link to the home folder) means the user has no such folder.
    if (isHomeOrAboveIt(path, home)) return {};
    return QDir::cleanPath(path);
}

QString userFolderSetAboveHome(UserFolder folder) {
    const QString home = QDir::cleanPath(homeDirectory());
    const QString lexical = QDir::cleanPath(configuredUserFolder(folder, home));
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
