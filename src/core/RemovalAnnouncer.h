// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place every removal the program makes is told to the screens (the deletion engine,
// Trash emptying, the shredder, the maintenance sweep, whoever asked for it), so a screen that
// lists or sizes those names can drop them and re-total instead of showing what is gone.
//
// Names travel as their exact bytes: a name that is not UTF-8 is announced as the file system
// named it, never through a lossy text. The announcement is always delivered on the main thread
// by a queued call, also when it is made there: a listener never runs inside the remover's work.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class RemovalAnnouncer : public QObject {
    Q_OBJECT
public:
    // The one announcer of the process, living on the application's main thread.
    static RemovalAnnouncer& shared();

    // Announces paths (exact bytes, absolute) that are gone from the disk: removed, moved to a
    // Trash, or gone with a removed folder. An empty list announces nothing. Callable from any
    // thread.
    void announce(const QList<QByteArray>& paths);
    // Announces that what a Trash holds changed (items moved into it, entries removed from it), so a
    // screen that measured the Trash measures it again. Callable from any thread.
    void announceTrashChanged();

    // True when `path` is one of `removed` or lies below one of them ("/a/b" below "/a"; "/ab" not).
    static bool isCovered(const QByteArray& path, const QList<QByteArray>& removed);
    // The same for a path a screen holds as text: compared by the bytes it stands for
    // (PathText::exactBytes), so a name that is not UTF-8 is matched exactly or not at all.
    static bool isCovered(const QString& path, const QList<QByteArray>& removed);
    // Between two texts, for a screen's own outcome lists.
    static bool isCovered(const QString& path, const QStringList& removed);

signals:
    void itemsRemoved(const QList<QByteArray>& paths);
    void trashChanged();

private:
    RemovalAnnouncer() = default;
};
