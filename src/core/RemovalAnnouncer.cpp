// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RemovalAnnouncer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include "core/MainThreadHandoff.h"
#include "core/PathText.h"

// The static is set up once, on the first call from any thread, and is never deleted, so the
// reference returned stays valid for the rest of the process.
RemovalAnnouncer& RemovalAnnouncer::shared() {
    static RemovalAnnouncer* instance = [] {
        auto* announcer = new RemovalAnnouncer;
        // Created by whoever asks first, possibly a worker; it belongs to the main thread so its
        // signal reaches the screens there.
        if (QCoreApplication* app = QCoreApplication::instance()) announcer->moveToThread(app->thread());
        return announcer;
    }();
    return *instance;
}

void RemovalAnnouncer::announce(const QList<QByteArray>& paths) {
    if (paths.isEmpty()) return;
    // The lambda holds its own copy of the list, so the caller may change or drop its list before
    // the queued emit runs.
    postToMainThread(QPointer<RemovalAnnouncer>(this),
                     [paths](RemovalAnnouncer& announcer) { emit announcer.itemsRemoved(paths); });
}

void RemovalAnnouncer::announceTrashChanged() {
    postToMainThread(QPointer<RemovalAnnouncer>(this), [](RemovalAnnouncer& announcer) { emit announcer.trashChanged(); });
}

namespace {

template <class Path>
bool sameOrBelow(const Path& path, const Path& gone, const Path& slash) {
    if (path == gone) return true;
    // With the root as `gone`, every other absolute path counts as below it; the usual check would
    // look for a second slash and miss "/x".
    if (gone == slash) return path.startsWith(slash) && path.size() > 1;
    // Example: gone "/home/u" and path "/home/u2/x": the prefix and size checks pass, but at(7) is
    // '2', so it is not covered.
    return path.startsWith(gone) && path.size() > gone.size() && path.at(gone.size()) == u'/';
}

}  // namespace

bool RemovalAnnouncer::isCovered(const QByteArray& path, const QList<QByteArray>& removed) {
    const QByteArray slash("/");
    for (const QByteArray& gone : removed)
        if (sameOrBelow(path, gone, slash)) return true;
    return false;
}

bool RemovalAnnouncer::isCovered(const QString& path, const QList<QByteArray>& removed) {
    return isCovered(PathText::exactBytes(path), removed);
}

bool RemovalAnnouncer::isCovered(const QString& path, const QStringList& removed) {
    const QString slash("/");
    for (const QString& gone : removed)
        if (sameOrBelow(path, gone, slash)) return true;
    return false;
}
