// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells every screen what the deletion engine really removed, whoever asked for the removal, so a
// screen that lists those paths can drop them and re-total instead of showing what is gone.
//
// The announcement is always delivered on the main thread by a queued call, also when it is made
// there: a listener never runs inside the engine's work.

#include <QObject>
#include <QStringList>

class RemovalAnnouncer : public QObject {
    Q_OBJECT
public:
    // The one announcer of the process, living on the application's main thread.
    static RemovalAnnouncer& shared();

    // Announces paths that are gone from the disk (removed, or gone with a removed folder). An
    // empty list announces nothing. Callable from any thread.
    void announce(const QStringList& paths);

    // True when `path` is one of `removed` or lies below one of them ("/a/b" below "/a"; "/ab" not).
    static bool isCovered(const QString& path, const QStringList& removed);

signals:
    void itemsRemoved(const QStringList& paths);

private:
    RemovalAnnouncer() = default;
};
