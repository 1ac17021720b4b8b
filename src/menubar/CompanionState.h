// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu-bar companion's presentation state: the tab shown and the purge started from its
// Memory tab ("Purging..." while it runs, "Purged!" for 1.5 s after a purge that really ran).

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "menubar/MenuBarTab.h"
#include "style/Theme.h"

class VitalsFeed;

class CompanionState : public QObject {
    Q_OBJECT
public:
    explicit CompanionState(std::function<void(Theme::SoundName)> playSound = {}, int toastMs = 1500,
                            QObject* parent = nullptr);

    MenuBarTab selectedTab() const { return m_tab; }
    void setSelectedTab(MenuBarTab tab);
    bool isPurging() const { return m_isPurging; }
    std::optional<QString> purgeToast() const { return m_toast; }

    // Starts the view model's purge (or follows the one already running) unless this panel's
    // purge is under way or its "Purged!" is still shown.
    void startPurge(VitalsFeed& vm);

signals:
    void changed();

private:
    void finished();

    std::function<void(Theme::SoundName)> m_play;
    int m_toastMs;
    MenuBarTab m_tab = MenuBarTab::overview;
    bool m_isPurging = false;
    std::optional<QString> m_toast;
    QMetaObject::Connection m_waiting;
};
