// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place a change of the user's ignore list is told to the screens, so that every open list
// that lists, ticks or counts by the guard's verdict asks it again instead of offering what the act
// would now refuse. Always delivered on the main thread by a queued call, after the new list is
// stored (the guard's next snapshot reads it).

#include <QObject>

class IgnoreListAnnouncer : public QObject {
    Q_OBJECT
public:
    // The one announcer of the process, living on the application's main thread.
    static IgnoreListAnnouncer& shared();

    // The stored ignore list changed. Callable from any thread.
    void announce();

signals:
    void ignoreListChanged();

private:
    IgnoreListAnnouncer() = default;
};
