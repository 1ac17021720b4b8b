// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Locations.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <chrono>
#include <optional>

#include "platform/NameText.h"
#include "platform/Notices.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/PathResolution.h"
#include "platform/files/UserDataMarks.h"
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

namespace {

// The user's folders as user-dirs.dirs in `configFolder` names them (as configured, before any
// judgement of where they point); empty where it names none.
QHash<UserFolder, QString> userDirsIn(const QString& configFolder, const QString& home);

// One folder user-dirs.dirs names: its name as the desktop shows it, and where it is set.
struct UserDirsEntry {
    QString name;
    QString path;
};
// Every folder user-dirs.dirs in `configFolder` names, whatever its key.
QList<UserDirsEntry> userDirsEntriesIn(const QString& configFolder, const QString& home);

constexpr UserFolder kUserFolders[] = {UserFolder::Downloads, UserFolder::Documents, UserFolder::Desktop,
                                      UserFolder::Pictures,  UserFolder::Movies,    UserFolder::Music};

// The user folders xdg-user-dirs makes by default, by their usual names below home.
constexpr const char* kUsualUserFolderNames[] = {"Desktop", "Documents", "Downloads", "Music",
                                                 "Pictures", "Public",    "Templates", "Videos"};

// One base folder of the layout being chosen: its variable, the role it plays and its default.
struct BaseRole {
    const char* variable;
    const char* role;  // as a sentence names it
    QString* folder;
    QString standard;
};

// `path` as given and with its links resolved.
QStringList formsOf(const QString& path) {
    QStringList forms{QDir::cleanPath(path)};
    const QString real = resolvedPath(forms.first());
    if (!real.isEmpty() && real != forms.first()) forms << real;
    return forms;
}

bool isOrHolds(const QString& folder, const QString& inside) {
    return folder == inside || folder == QLatin1String("/") || inside.startsWith(folder + '/');
}

// Whether one folder is the other, holds it or lies inside it, as given or with links resolved.
bool overlaps(const QStringList& one, const QStringList& other) {
    for (const QString& a : one)
        for (const QString& b : other)
            if (isOrHolds(a, b) || isOrHolds(b, a)) return true;
    return false;
}

// Says once in this run why the variable's value is not taken for its role: `why` follows the
// setting in the sentence ("is, holds or lies inside your home folder").
void sayNotTaken(const BaseRole& role, const QString& value, const QString& why) {
    static QMutex mutex;
    static QSet<QString> said;
    {
        QMutexLocker lock(&mutex);
        const QString key = QString::fromLatin1(role.variable) + u'=' + value;
        if (said.contains(key)) return;
        said.insert(key);
    }
    const QString message = QStringLiteral("The %1 setting (%2) %3. Harborstead uses %4 as the %5 folder instead, so "
                                           "nothing there is taken for one.")
                                .arg(QString::fromLatin1(role.variable), value, why, role.standard,
                                     QString::fromLatin1(role.role));
    notices::say({QStringLiteral("Folder Setting Not Followed"), message, {}});
}

// The user's own folders with their names: every folder the desktop's settings in each of
// `configFolders` name (Templates and Public as much as Documents, and any other it holds) and
// every folder of the desktop's usual names below home. A folder set to the home folder is none.
QList<QPair<QString, QStringList>> usersFolders(const QString& home, const QStringList& configFolders) {
    QList<QPair<QString, QString>> places;
    for (const char* usual : kUsualUserFolderNames) places.append({QString::fromLatin1(usual), home + "/" + usual});
    for (const QString& config : configFolders)
        for (const UserDirsEntry& entry : userDirsEntriesIn(config, home)) places.append({entry.name, entry.path});
    QList<QPair<QString, QStringList>> found;
    QStringList seen;
    for (const auto& [name, place] : places) {
        if (place.isEmpty() || seen.contains(place) || isHomeOrAboveIt(place, home)) continue;
        seen << place;
        found.append({name, formsOf(place)});
    }
    return found;
}

// The clause of the notice for a value that overlaps a place of `reason`.
QString liesWith(const QString& reason) { return QStringLiteral("is, holds or lies inside %1").arg(reason); }

// The user's data the folder holds, judged at most once a minute for each folder: the folders are
// asked for at every lookup of an icon or a launcher, and a judgement reads the whole tree (up to
// its bound of entries and time).
files::UserDataJudgement userDataJudged(const QString& folder) {
    struct Judged {
        files::UserDataJudgement judgement;
        std::chrono::steady_clock::time_point at;
    };
    static QMutex mutex;
    static QHash<QString, Judged> judged;
    const auto now = std::chrono::steady_clock::now();
    {
        QMutexLocker lock(&mutex);
        const auto known = judged.constFind(folder);
        if (known != judged.constEnd() && now - known->at < std::chrono::minutes(1)) return known->judgement;
    }
    files::UserDataJudgement judgement = files::userDataIn(folder);
    QMutexLocker lock(&mutex);
    judged.insert(folder, {judgement, now});
    return judgement;
}

// The reason the base folder `forms` (of role `index`) is not taken, or empty when it is.
QString reasonNotTaken(const QList<BaseRole>& roles, qsizetype index, const QList<QStringList>& forms,
                       const QStringList& home, const QList<QPair<QString, QStringList>>& users) {
    for (const QString& form : forms[index])
        for (const QString& h : home)
            if (isOrHolds(form, h)) return QStringLiteral("your home folder");
    for (const auto& [name, user] : users)
        if (overlaps(forms[index], user)) return QStringLiteral("your %1 folder").arg(name);
    for (qsizetype other = 0; other < roles.size(); ++other)
        if (other != index && (overlaps(forms[index], forms[other]) || overlaps(forms[index], formsOf(roles[other].standard))))
            return QStringLiteral("the %1 folder").arg(QString::fromLatin1(roles[other].role));
    return {};
}

// A base folder that is, holds or lies inside the home folder, one of the user's own folders or
// another base folder is not taken for its role: cleaning a cache must never reach the user's
// documents or another program's settings. The default is used, and the reason said once.
void keepBaseFoldersApart(BaseFolders& folders, const QString& home) {
    const BaseFolders standard = BaseFolders::under(home);
    const QList<BaseRole> roles{{"XDG_CACHE_HOME", "cache", &folders.cache, standard.cache},
                                {"XDG_CONFIG_HOME", "settings", &folders.config, standard.config},
                                {"XDG_DATA_HOME", "data", &folders.data, standard.data},
                                {"XDG_STATE_HOME", "state", &folders.state, standard.state}};
    // A value that is the home folder or holds it was left out already; its reason is said too.
    for (const BaseRole& role : roles) {
        const QString set = qEnvironmentVariable(role.variable);
        if (*role.folder == role.standard && QDir::isAbsolutePath(set) && QDir::cleanPath(set) != role.standard &&
            isHomeOrAboveIt(set, home))
            sayNotTaken(role, QDir::cleanPath(set), liesWith(QStringLiteral("your home folder")));
    }
    if (folders == standard) return;
    const QList<QPair<QString, QStringList>> users = usersFolders(home, QStringList{folders.config, standard.config});
    QList<QStringList> forms;
    for (const BaseRole& role : roles) forms << formsOf(*role.folder);
    // Every value is judged against the others as they were set, before any is replaced.
    QStringList reasons;
    for (qsizetype i = 0; i < roles.size(); ++i)
        reasons << (*roles[i].folder == roles[i].standard ? QString() : reasonNotTaken(roles, i, forms, formsOf(home), users));
    for (qsizetype i = 0; i < roles.size(); ++i) {
        if (reasons[i].isEmpty()) continue;
        sayNotTaken(roles[i], *roles[i].folder, liesWith(reasons[i]));
        *roles[i].folder = roles[i].standard;
    }
    // A cache folder is what its programs can make again, so a cleaner may take what it holds: a
    // value naming a place that holds the user's own data (a mail profile, a machine's disks) is
    // no cache folder, wherever it lies.
    // A folder too large or too slow to read through before a mark is met may hold such data in
    // what was left: it is not taken either.
    if (folders.cache != standard.cache) {
        const files::UserDataJudgement judged = userDataJudged(folders.cache);
        if (judged.found) {
            sayNotTaken(roles[0], folders.cache,
                        QStringLiteral("holds %1 (%2), your own data, which no cleaning may take")
                            .arg(judged.found->what, names::inSentence(judged.found->entry)));
            folders.cache = standard.cache;
        } else if (judged.undecided()) {
            sayNotTaken(roles[0], folders.cache,
                        QStringLiteral("could not be read through within %1 to be sure it holds none of your own "
                                       "data, which no cleaning may take")
                            .arg(judged.unreadPast));
            folders.cache = standard.cache;
        }
    }
}

}  // namespace

BaseFolders baseFolders(const QString& home) {
    const BaseFolders standard = BaseFolders::under(home);
    BaseFolders folders{home, baseFolderFromEnvironment("XDG_CACHE_HOME", home, standard.cache),
                        baseFolderFromEnvironment("XDG_CONFIG_HOME", home, standard.config),
                        baseFolderFromEnvironment("XDG_DATA_HOME", home, standard.data),
                        baseFolderFromEnvironment("XDG_STATE_HOME", home, standard.state)};
    keepBaseFoldersApart(folders, home);
    return folders;
}

QStringList systemDataFolders() {
    return absoluteEntries("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
}

QStringList systemConfigFolders() { return absoluteEntries("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")}); }

QList<QPair<QByteArray, QByteArray>> baseFolderVariablesForChildren() {
    QList<QPair<QByteArray, QByteArray>> variables;
    const auto keep = [&](const char* variable, const QString& value) {
        if (qEnvironmentVariableIsSet(variable)) variables.append({QByteArray(variable), QFile::encodeName(value)});
    };
    const bool anyHome = qEnvironmentVariableIsSet("XDG_CACHE_HOME") || qEnvironmentVariableIsSet("XDG_CONFIG_HOME") ||
                         qEnvironmentVariableIsSet("XDG_DATA_HOME") || qEnvironmentVariableIsSet("XDG_STATE_HOME");
    if (anyHome) {
        const BaseFolders folders = baseFolders();
        keep("XDG_CACHE_HOME", folders.cache);
        keep("XDG_CONFIG_HOME", folders.config);
        keep("XDG_DATA_HOME", folders.data);
        keep("XDG_STATE_HOME", folders.state);
    }
    keep("XDG_DATA_DIRS", systemDataFolders().join(u':'));
    keep("XDG_CONFIG_DIRS", systemConfigFolders().join(u':'));
    return variables;
}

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

namespace {

// Every "XDG_<KEY>_DIR=<value>" line of user-dirs.dirs as xdg-user-dirs reads it: the last line
// naming a key counts; quotes around the value; "$HOME" at its start replaced by `home`. A value
// with neither "$HOME/" nor "/" at its start names no folder (an empty path).
QList<QPair<QByteArray, QString>> userDirsKeys(const QByteArray& text, const QString& home) {
    QList<QPair<QByteArray, QString>> keys;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        const qsizetype equals = line.indexOf('=');
        if (!line.startsWith("XDG_") || equals < 0) continue;
        const QByteArray variable = line.left(equals);
        if (!variable.endsWith("_DIR") || variable.size() <= qsizetype(sizeof "XDG__DIR") - 1) continue;
        const QByteArray key = variable.mid(4, variable.size() - 8);
        QByteArray value = line.mid(equals + 1);
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
        const QString named = QFile::decodeName(value);
        QString found;
        if (named == QLatin1String("$HOME") || named.startsWith(QLatin1String("$HOME/")))
            found = QDir::cleanPath(home + named.mid(5));
        else if (named.startsWith('/'))
            found = QDir::cleanPath(named);
        keys.removeIf([&](const QPair<QByteArray, QString>& earlier) { return earlier.first == key; });
        keys.append({key, found});
    }
    return keys;
}

// The name the desktop shows for a folder of user-dirs.dirs: the usual one for the keys it makes,
// else the folder's own name.
QString userDirsName(const QByteArray& key, const QString& path) {
    static const QHash<QByteArray, QString> usual{
        {"DESKTOP", QStringLiteral("Desktop")},     {"DOWNLOAD", QStringLiteral("Downloads")},
        {"TEMPLATES", QStringLiteral("Templates")}, {"PUBLICSHARE", QStringLiteral("Public")},
        {"DOCUMENTS", QStringLiteral("Documents")}, {"MUSIC", QStringLiteral("Music")},
        {"PICTURES", QStringLiteral("Pictures")},   {"VIDEOS", QStringLiteral("Videos")}};
    return usual.value(key, QFileInfo(path).fileName());
}

}  // namespace

QString userFolderFromUserDirs(const QByteArray& text, UserFolder folder, const QString& home) {
    const QByteArray key = userDirsKeyOf(folder);
    for (const auto& [named, path] : userDirsKeys(text, home))
        if (named == key) return path;
    return {};
}

namespace {
QHash<UserFolder, QString> userDirsIn(const QString& configFolder, const QString& home) {
    // Read as every file the program did not write: a FIFO or a link to a device there must not
    // hold the screen that asks. A link to the file (a dotfiles repository) is followed.
    const auto text = files::readOutsideFile(configFolder + "/user-dirs.dirs", files::OutsideKind::keyFile,
                                             files::FinalLink::resolved);
    QHash<UserFolder, QString> named;
    if (!text) return named;
    for (const UserFolder kind : kUserFolders) {
        const QString path = userFolderFromUserDirs(*text, kind, home);
        if (!path.isEmpty()) named.insert(kind, path);
    }
    return named;
}

QList<UserDirsEntry> userDirsEntriesIn(const QString& configFolder, const QString& home) {
    const auto text = files::readOutsideFile(configFolder + "/user-dirs.dirs", files::OutsideKind::keyFile,
                                             files::FinalLink::resolved);
    QList<UserDirsEntry> entries;
    if (!text) return entries;
    for (const auto& [key, path] : userDirsKeys(*text, home))
        if (!path.isEmpty()) entries.append({userDirsName(key, path), path});
    return entries;
}

// The folder user-dirs.dirs names, else the usual name below the home folder; as configured,
// before any judgement of where it points.
QString configuredUserFolder(UserFolder folder, const QString& home) {
    const QString path = userDirsIn(baseFolders(home).config, home).value(folder);
    return path.isEmpty() ? home + "/" + userFolderName(folder) : path;
}
}  // namespace

QStringList everyUserFolder(const QString& home) {
    QStringList folders;
    for (const auto& [name, forms] : usersFolders(home, {baseFolders(home).config, BaseFolders::under(home).config}))
        folders << forms.first();
    return folders;
}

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
