// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the safety guard judges a path against that may change while the program runs: the home
// folder, the user's ignore list and the user's Trash. Read once per scan or clean (a snapshot)
// and reused for every path of that run, so judging a path costs no settings read.

#include <QSet>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <memory>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// Folders resolved while one snapshot is in use: the paths of one run share their parents, and
// resolving a folder costs system calls. Kept as a tree of names, each folder knowing only how it
// differs from its parent (most resolve to their parent's place and their own name), so a chain of
// any depth costs its length once, not a whole path per folder. Shared by the copies of a
// snapshot, any thread.
class ResolvedFolders {
public:
    // `folder` with its links resolved (as platform::resolvedPath), asked once per snapshot: what
    // lies below a folder known is walked from there.
    QString resolved(const QString& folder);

private:
    struct Folder {
        qsizetype written = -1;  // its resolved path in m_written; -1: its parent's and "/name"
        bool missing = false;    // not there: what lies below it is taken as written
    };
    // A folder asked: the tree's folders on its way, its answer, and the answer's length at each.
    struct Asked {
        QString folder;
        std::vector<qsizetype> folders;
        std::vector<qsizetype> lengths;
        qsizetype lastWritten = -1;  // the last of its names whose place is written, -1: none
        bool missing = false;
        QString answer;  // "" for "/"
    };
    QMutex m_mutex;
    Asked m_last;
    std::vector<Folder> m_folders{Folder{}};  // [0] is "/"
    QHash<std::pair<qsizetype, QString>, qsizetype> m_below;  // (folder, name) -> folder
    QStringList m_written;
};

struct SafetyContext {
    // Set by SafetyGuard::snapshot(); the guard never judges against a context made any other
    // way (it takes a fresh one instead).
    bool taken = false;
    QString home;               // the home folder as given, without trailing slash
    QStringList homes;          // the home folder, and again with its links resolved
    QStringList ignored;        // each ignore-list entry expanded and normalised; and with links resolved
    QStringList userTrashRoots; // the user's Trash folder, and again with its links resolved
    QStringList userTrashFiles; // the files/ folder of each of those
    // Each home joined with the protected and credential entries, and again where the user's links
    // among them lead (a linked ~/.config: the place in the dotfiles repository).
    QStringList protectedPrefixes;
    QStringList credentialPrefixes; // the same with the credential entries only
    QStringList trashFragments; // the tails that mark the Trash of any mount ("/.Trash-1000", ...)
    // Every Trash of the user the program writes to, lists and empties (platform::trashFolders),
    // as given and with links resolved.
    QStringList trashFolders;
    // The user's cache, config and data folders where the XDG variables put them away from the
    // home layout (as given, and again with links resolved), each with the home-layout folder it
    // stands for ("<home>/.cache", ...). The rules name places in the home layout; a path inside a
    // moved folder is judged in that form too, and the credential and settings prefixes above
    // already hold the moved forms.
    struct MovedFolder {
        QString folder;
        QString standsFor;
    };
    QList<MovedFolder> movedFolders;
    // The mount table of the moment (bind mounts included); none when it cannot be read, and
    // each path is then asked of the file system.
    std::optional<QSet<QString>> mountPoints;
    // The protected places (or folders reached through their links) whose links this snapshot could
    // not all read: a hostile home past the guard's bound. Where they lead is unknown, so while any
    // is named the guard keeps every path, and its explanation says which place and which bound
    // it passed.
    enum class LinksBound {
        entries,       // the entries read below the places
        depth,         // the levels of folders below a place
        linkedPlaces,  // the places linked to, followed in turn
    };
    struct UnreadLinks {
        QString place;
        LinksBound bound = LinksBound::entries;
        bool operator==(const UnreadLinks&) const = default;
    };
    QList<UnreadLinks> linksUnread;
    std::shared_ptr<ResolvedFolders> folders = std::make_shared<ResolvedFolders>();

    // The path's parent folder resolved (through the cache above) followed by its own last
    // component, as platform::pathWithResolvedParent answers.
    QString pathWithResolvedParent(const QString& path) const;

    // `path` in the home layout for each moved folder it is or lies inside ("/data/cache/x" with
    // the cache folder at /data/cache gives "<home>/.cache/x"); none for any other path.
    QStringList homeLayoutForms(const QString& path) const;
};
