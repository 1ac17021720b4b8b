// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/IgnoreListAnnouncer.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/MainThreadHandoff.h"

IgnoreListAnnouncer& IgnoreListAnnouncer::shared() {
    static IgnoreListAnnouncer* instance = [] {
        auto* announcer = new IgnoreListAnnouncer;
        if (QCoreApplication* app = QCoreApplication::instance()) announcer->moveToThread(app->thread());
        return announcer;
    }();
    return *instance;
}

void IgnoreListAnnouncer::announce() {
    postToMainThread(QPointer<IgnoreListAnnouncer>(this),
                     [](IgnoreListAnnouncer& announcer) { emit announcer.ignoreListChanged(); });
}
