// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notices about the user's data and the program's own files (a file set aside, the history
// turned off, a save that failed) that stay in the window until the user dismisses them: unlike a
// toast they outlast whatever covers the window meanwhile, and one not yet dismissed when the
// program ends is shown again at the next start, saying when it was said (what was true then may
// not be now) unless that start says it again. The same notice said twice is kept once, and no
// more than a bounded number are kept: a flood of them (or a stored list someone grew by hand)
// neither holds the window nor grows the settings file.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include "platform/Notices.h"

namespace platform {
class SettingsStore;
}

class StandingNotices : public QObject {
    Q_OBJECT
public:
    // How many notices are kept at once; past it the oldest give way and are counted.
    static constexpr int kMostKept = 200;

    // The application's: the one the window shows.
    static StandingNotices& shared();

    explicit StandingNotices(QObject* parent = nullptr);

    const QList<platform::Notice>& notices() const { return m_notices; }
    // How many notices gave way to newer ones while kMostKept were kept.
    int notKept() const { return m_notKept; }
    void add(const platform::Notice& notice);
    // Removes the notice at `index` (the user has seen it); an index out of range changes nothing.
    void dismiss(int index);
    // Removes every notice of this title (the user has seen the card that stands for them all).
    void dismissTitled(const QString& title);

    // Routes every notice the program says (platform::notices) here, those said before included;
    // they may be said on any thread and arrive on the main one.
    void receiveProgramNotices();

    // Shows again the notices `store` kept from an earlier run, before any said since, and from now
    // on keeps there those not yet dismissed.
    void keepIn(platform::SettingsStore& store);

signals:
    void changed();

private:
    // Adds one notice already drawn as shown, unless it is kept already; past kMostKept the oldest
    // gives way.
    void take(const platform::Notice& notice);
    void forgetAll();
    void keep();

    QList<platform::Notice> m_notices;
    QSet<QString> m_keys;  // title and message of each kept notice, for a look-up per notice said
    QHash<QString, QDateTime> m_saidAt;  // when each notice said in this run was first said, by key
    int m_notKept = 0;
    platform::SettingsStore* m_store = nullptr;
};
