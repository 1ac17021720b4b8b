// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings sheet: a rail of six tabs with "Done" at its foot beside a scrolling pane that
// shows the selected tab. Every tab edits the application state in place, so the sheet saves
// nothing on closing; "Done" clears AppState::showingSettings, which closes it.

#include <QWidget>

#include "settings/SettingsContext.h"
#include "settings/SettingsTab.h"

class QScrollArea;
class QVBoxLayout;

class SettingsView : public QWidget {
    Q_OBJECT
public:
    // `playSound` plays the sheet's control sounds (a tab, a toggle); silent when empty.
    SettingsView(AppState& state, PermissionsManager& permissions,
                 std::function<void(Theme::SoundName)> playSound = {}, QWidget* parent = nullptr);

    SettingsTab selectedTab() const { return m_selected; }
    // What a tab press does: select the tab (also the one already selected) and play "Tink".
    void selectTab(SettingsTab tab);
    // The shown tab's content.
    QWidget* content() const { return m_content; }
    // Hooks for the desktop's dialogs, replaceable by tests.
    SettingsContext& context() { return m_context; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildRail();
    void rebuildContent();
    void scheduleRebuild();

    SettingsContext m_context;
    SettingsTab m_selected = SettingsTab::general;
    QWidget* m_rail = nullptr;
    QVBoxLayout* m_railLayout = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    bool m_rebuildPending = false;
};
