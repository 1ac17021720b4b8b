// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SafetyContext.h"

#include <algorithm>

#include "core/PathText.h"
#include "platform/files/PathResolution.h"
#include "platform/files/ResolvingWalk.h"

namespace {

// The names of a path, read in place.
QList<QStringView> namesOf(const QString& path) {
    // Names are views into `path`, so the caller must keep that string alive and unchanged while
    // it uses them; one more than the slash count is an upper bound on how many there can be.
    QList<QStringView> names;
    names.reserve(path.count(u'/') + 1);
    for (qsizetype from = 0; from < path.size();) {
        qsizetype to = path.indexOf(u'/', from);
        if (to < 0) to = path.size();
        // Empty names from a leading, doubled or trailing slash are dropped: "/a//b/" gives "a"
        // and "b".
        if (to > from) names << QStringView(path).sliced(from, to - from);
        from = to + 1;
    }
    return names;
}

// How many of the first names of `folder` the folder `before` has too, at the same places.
qsizetype sharedNames(const QString& folder, const QList<QStringView>& names, const QString& before) {
    // `names` must come from namesOf(folder), because each name's end is measured as an offset
    // into `folder`'s own characters. A name is shared only if it ends at a boundary in both
    // paths. With "/home/u/x" against "/home/u/y" the common prefix is 8 characters: "home" and
    // "u" end at 5 and 7, and "x" ends at 9, so the count stops at 2. "/ab" against "/abc" shares
    // none.
    const qsizetype common =
        std::mismatch(folder.cbegin(), folder.cend(), before.cbegin(), before.cend()).first - folder.cbegin();
    qsizetype shared = 0;
    for (const QStringView name : names) {
        const qsizetype end = name.data() + name.size() - folder.data();
        if (end > common) break;
        const bool endsBoth = (end == folder.size() || folder[end] == u'/') && (end == before.size() || before[end] == u'/');
        if (!endsBoth) break;
        ++shared;
    }
    return shared;
}

}  // namespace

QString ResolvedFolders::resolved(const QString& folder) {
    // Relative paths, and paths naming "." or "..", go to the platform without the cache, because
    // the tree only follows plain names downward from "/".
    if (!folder.startsWith('/')) return platform::resolvedPath(folder);
    const QList<QStringView> names = namesOf(folder);
    for (const QStringView name : names)
        if (name == u"." || name == u"..") return platform::resolvedPath(folder);
    // As far as the tree knows the path: each folder its parent's place and its name, or written.
    Asked asked;
    asked.folder = folder;
    asked.folders.reserve(size_t(names.size()));
    asked.lengths.reserve(size_t(names.size()));
    // A written place replaces the whole answer and moves lastWritten to this step. Any other step
    // appends "/name", so lengths[i] is the answer's length after step i.
    const auto take = [&asked, &names](qsizetype at, const Folder& next, const QString* written) {
        if (written) {
            asked.answer = *written;
            asked.lastWritten = qsizetype(asked.folders.size());
        } else {
            asked.answer.append(u'/').append(names[qsizetype(asked.folders.size())]);
        }
        asked.folders.push_back(at);
        asked.lengths.push_back(asked.answer.size());
        asked.missing = next.missing;
    };
    const auto answered = [](const QString& answer) { return answer.isEmpty() ? QStringLiteral("/") : answer; };
    {
        QMutexLocker lock(&m_mutex);
        // A walk asks folder after folder that share their first names with the one before: those
        // steps are taken again from it where no written place came after them.
        const qsizetype shared = sharedNames(folder, names, m_last.folder);
        // The earlier answer can be cut back only when every written step lies inside the shared
        // part. With steps a, b (written "/x/y") and c, the answer is "/x/y/c". Sharing only "a"
        // must not reuse it, since its first two characters "/x" are not a's answer "/a".
        if (shared > 0 && shared > m_last.lastWritten) {
            asked.folders.assign(m_last.folders.cbegin(), m_last.folders.cbegin() + shared);
            asked.lengths.assign(m_last.lengths.cbegin(), m_last.lengths.cbegin() + shared);
            asked.answer = m_last.answer.left(asked.lengths.back());
            asked.lastWritten = m_last.lastWritten;
            asked.missing = m_folders[size_t(asked.folders.back())].missing;
        }
        // Each step looks up (parent index, name) in m_below, starting from the root at index 0,
        // and stops at the first name the tree has not learnt.
        while (qsizetype(asked.folders.size()) < names.size()) {
            const qsizetype at = asked.folders.empty() ? 0 : asked.folders.back();
            const auto below = m_below.constFind({at, names[qsizetype(asked.folders.size())].toString()});
            if (below == m_below.constEnd()) break;
            const Folder& next = m_folders[size_t(*below)];
            take(*below, next, next.written < 0 ? nullptr : &m_written[next.written]);
        }
        if (qsizetype(asked.folders.size()) == names.size()) {
            m_last = asked;
            return answered(asked.answer);
        }
    }
    // The rest is walked once through open folders from the deepest folder known, and learnt.
    const qsizetype known = qsizetype(asked.folders.size());
    platform::ResolvingWalk walk;
    // The lock is released for the walk, which costs system calls. The walk starts at the deepest
    // known answer with its missing flag, and a failed start falls back to the platform.
    if (!walk.startAt(PathText::exactBytes(answered(asked.answer)), asked.missing)) return platform::resolvedPath(folder);
    struct Learnt {
        bool missing;
        std::optional<QString> written;  // none: its parent's place and its name
    };
    std::vector<Learnt> learnt;
    learnt.reserve(size_t(names.size() - known));
    for (qsizetype i = known; i < names.size(); ++i) {
        // A step that enter() accepts resolves to its parent's place plus its name and stores no
        // written path; any other step records the walk's resolved place.
        if (walk.enter(PathText::exactBytes(names[i].toString()))) {
            learnt.push_back({walk.missing(), {}});
        } else {
            const QByteArray resolved = walk.resolved();
            learnt.push_back({walk.missing(), resolved == "/" ? QString() : PathText::exactText(resolved)});  // "/" is held as ""
        }
    }
    QMutexLocker lock(&m_mutex);
    for (qsizetype i = known; i < names.size(); ++i) {
        // The parent is the step just taken, because take() pushes each new folder, so the learnt
        // names chain one below another.
        const qsizetype parent = asked.folders.empty() ? 0 : asked.folders.back();
        const std::pair<qsizetype, QString> key{parent, names[i].toString()};
        qsizetype at = 0;
        // Another thread may have learnt this folder while the lock was off. Its node is used and
        // this thread's step is dropped, so one name never gets two nodes.
        if (const auto below = m_below.constFind(key); below != m_below.constEnd()) {
            at = *below;  // learnt meanwhile by another thread
        } else {
            Learnt& step = learnt[size_t(i - known)];
            Folder next{-1, step.missing};
            if (step.written) {
                next.written = m_written.size();
                m_written << std::move(*step.written);
            }
            at = qsizetype(m_folders.size());
            m_folders.push_back(next);
            m_below.insert(key, at);
        }
        const Folder& next = m_folders[size_t(at)];
        take(at, next, next.written < 0 ? nullptr : &m_written[next.written]);
    }
    // The asked path becomes m_last, so the next folder that shares its first names resumes from
    // it.
    m_last = asked;
    return answered(asked.answer);
}

QString SafetyContext::pathWithResolvedParent(const QString& path) const {
    // A relative path has no answer and gives an empty string.
    if (!path.startsWith('/')) return {};
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith('/')) trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf('/');
    const QString last = trimmed.mid(slash + 1);
    // "." and ".." and "/" itself keep the platform's own handling.
    if (trimmed == "/" || last == "." || last == ".." || !folders) return platform::pathWithResolvedParent(path);
    // With "/home/u/docs/" the trailing slash goes, last is "docs" and parent is "/home/u". A
    // slash at position 0, as in "/etc", leaves "/" as the parent.
    const QString parent = slash <= 0 ? QStringLiteral("/") : trimmed.left(slash);
    if (parent.contains(QStringLiteral("/./")) || parent.contains(QStringLiteral("/../")) ||
        parent.endsWith(QStringLiteral("/.")) || parent.endsWith(QStringLiteral("/..")))
        return platform::pathWithResolvedParent(path);
    const QString resolvedParent = folders->resolved(parent);
    if (resolvedParent.isEmpty()) return {};
    // Joining under "/" this way avoids a doubled slash.
    return resolvedParent == "/" ? "/" + last : resolvedParent + "/" + last;
}

QStringList SafetyContext::homeLayoutForms(const QString& path) const {
    QStringList forms;
    for (const MovedFolder& moved : movedFolders) {
        // The slash check keeps "/data/cachex" from counting as inside "/data/cache". A path that
        // lies in several moved folders, such as one as given and as resolved, gets a form for
        // each.
        if (path == moved.folder) forms << moved.standsFor;
        else if (path.size() > moved.folder.size() && path.startsWith(moved.folder) && path[moved.folder.size()] == u'/')
            forms << moved.standsFor + path.mid(moved.folder.size());
    }
    return forms;
}
