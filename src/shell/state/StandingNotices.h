// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notices about the user's data and the program's own files (a file set aside, the history
// turned off, a save that failed) that stay in the window until the user dismisses them: unlike a
// toast they outlast whatever covers the window meanwhile, and one not yet dismissed when the
// program ends is shown again at the next start. The same notice said twice is kept once.

#include <QList>
#include <QObject>

#include "platform/Notices.h"

namespace platform {
class SettingsStore;
}

class StandingNotices : public QObject {
    Q_OBJECT
public:
    // The application's: the one the window shows.
    static StandingNotices& shared();

    explicit StandingNotices(QObject* parent = nullptr);

    const QList<platform::Notice>& notices() const { return m_notices; }
    void add(const platform::Notice& notice);
    // Removes the notice at `index` (the user has seen it); an index out of range changes nothing.
    void dismiss(int index);

    // Routes every notice the program says (platform::notices) here, those said before included;
    // they may be said on any thread and arrive on the main one.
    void receiveProgramNotices();

    // Shows again the notices `store` kept from an earlier run, before any said since, and from now
    // on keeps there those not yet dismissed.
    void keepIn(platform::SettingsStore& store);

signals:
    void changed();

private:
    void keep();

    QList<platform::Notice> m_notices;
    platform::SettingsStore* m_store = nullptr;
};
