// SPDX-License-Identifier: GPL-3.0-or-later
#include "menubar/CompanionState.h"

#include <QTimer>

#include "shell/ToolServices.h"
#include "toolkit/VitalsFeed.h"

// A caller that passes no sound player gets the shared tool services' player, so every later call
// to m_play has a function to run.
CompanionState::CompanionState(std::function<void(Theme::SoundName)> playSound, int toastMs, QObject* parent)
    : QObject(parent), m_play(std::move(playSound)), m_toastMs(toastMs) {
    if (!m_play) m_play = ToolServices::standard().playSound;
}

void CompanionState::setSelectedTab(MenuBarTab tab) {
    m_tab = tab;
    emit changed();
}

void CompanionState::startPurge(VitalsFeed& vm) {
    // A second press does nothing while this panel's purge runs, and also while "Purged!" is
    // shown, because m_isPurging stays true until the toast timer clears it.
    if (m_isPurging) return;
    m_isPurging = true;
    emit changed();
    // Connecting before purgeMemory means a purgeFinished emitted during that call still reaches
    // finished().
    m_waiting = connect(&vm, &VitalsFeed::purgeFinished, this, &CompanionState::finished);
    // When the feed is already purging, no second purge is started: this state follows the running
    // one and shows its "Purged!".
    if (!vm.isPurging()) vm.purgeMemory();
    if (!vm.isPurging()) {
        // Nothing started: no "Purged!" for a purge that did not run.
        disconnect(m_waiting);
        m_isPurging = false;
        emit changed();
    }
}

void CompanionState::finished() {
    disconnect(m_waiting);
    m_play(Theme::SoundName::complete);
    m_toast = QStringLiteral("Purged!");
    emit changed();
    // m_isPurging is cleared only here, together with the toast, so the button keeps its toast
    // title for m_toastMs (1500 ms by default) and no new purge starts meanwhile.
    QTimer::singleShot(m_toastMs, this, [this] {
        m_isPurging = false;
        m_toast.reset();
        emit changed();
    });
}
