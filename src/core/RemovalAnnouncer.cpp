// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RemovalAnnouncer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include "core/MainThreadHandoff.h"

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

void RemovalAnnouncer::announce(const QStringList& paths) {
    if (paths.isEmpty()) return;
    postToMainThread(QPointer<RemovalAnnouncer>(this),
                     [paths](RemovalAnnouncer& announcer) { emit announcer.itemsRemoved(paths); });
}

bool RemovalAnnouncer::isCovered(const QString& path, const QStringList& removed) {
    for (const QString& gone : removed) {
        if (path == gone) return true;
        if (gone == QLatin1String("/") ? path.startsWith(u'/') && path.size() > 1
                                        : path.startsWith(gone) && path.size() > gone.size() &&
                                              path.at(gone.size()) == u'/')
            return true;
    }
    return false;
}
