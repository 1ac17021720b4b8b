// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/state/NavigationHistory.h"

#include "shell/tools/ToolViewModel.h"

namespace {

// Keeps the "can go back / forward" notifications in step with whatever changed them.
class NavigationAnnouncer {
public:
    // Snapshots both flags when an operation begins. The destructor compares them at scope exit
    // and emits only the signals whose value differs, so each operation announces each change at
    // most once.
    explicit NavigationAnnouncer(NavigationHistory& history)
        : m_history(history), m_back(history.canGoBack()), m_forward(history.canGoForward()) {}
    ~NavigationAnnouncer() {
        if (m_history.canGoBack() != m_back) emit m_history.canGoBackChanged();
        if (m_history.canGoForward() != m_forward) emit m_history.canGoForwardChanged();
    }

private:
    NavigationHistory& m_history;
    bool m_back;
    bool m_forward;
};

}  // namespace

NavigationHistory::NavigationHistory(Hooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks)) {}

void NavigationHistory::play(Theme::SoundName sound) {
    if (m_hooks.play) m_hooks.play(sound);
}

bool NavigationHistory::toolCanStepBack() const {
    // A missing hook and a nullptr tool both mean there is no tool level to step out of.
    ToolViewModel* tool = m_hooks.toolOf ? m_hooks.toolOf(m_current) : nullptr;
    return tool && tool->canStepBack();
}

void NavigationHistory::setCurrentSection(NavigationSection section) {
    NavigationAnnouncer announce(*this);
    // Only the current section changes here; the history list and index stay as they are.
    // canGoBack can still change, because it depends on the tool of the current section.
    const bool changed = section != m_current;
    m_current = section;
    if (changed) emit currentSectionChanged();
}

// A level inside the tool on screen counts as a way back even at the first history entry.
bool NavigationHistory::canGoBack() const { return toolCanStepBack() || m_index > 0; }

// The history always holds at least one entry, so size() - 1 is never negative.
bool NavigationHistory::canGoForward() const { return m_index < m_history.size() - 1; }

void NavigationHistory::setSectionFromHistory(NavigationSection section) {
    const bool changed = section != m_current;
    m_current = section;
    // historyChanged and the sound come even when the section is already the one on screen, for
    // instance after a direct assignment moved m_current away from the entry at m_index.
    emit historyChanged();
    if (changed) emit currentSectionChanged();
    play(Theme::SoundName::pop);
}

void NavigationHistory::navigateTo(NavigationSection section) {
    // This compares with the section on screen, which a direct assignment may have moved off the
    // entry at m_index.
    if (section == m_current) return;
    NavigationAnnouncer announce(*this);
    // Forward entries are dropped first: with [A, B, C] at index 0, navigateTo(D) leaves [A, D] at
    // index 1.
    if (m_index < m_history.size() - 1) m_history = m_history.mid(0, m_index + 1);
    m_history.append(section);
    m_index = m_history.size() - 1;
    setSectionFromHistory(section);
}

void NavigationHistory::navigateBack() {
    NavigationAnnouncer announce(*this);
    // Stepping out of a tool level comes first and leaves the history index untouched.
    if (toolCanStepBack()) {
        m_hooks.toolOf(m_current)->stepBack();
        play(Theme::SoundName::pop);
        return;
    }
    // At index 0 with no tool level, nothing happens and no sound plays.
    if (m_index >= 1) {
        --m_index;
        setSectionFromHistory(m_history[m_index]);
    }
}

void NavigationHistory::navigateForward() {
    // Returns before the announcer is built, so a refused step emits nothing.
    if (m_index >= m_history.size() - 1) return;
    NavigationAnnouncer announce(*this);
    ++m_index;
    setSectionFromHistory(m_history[m_index]);
}
