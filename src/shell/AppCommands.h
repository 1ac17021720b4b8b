// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's commands as one action per key: the menu bar ("Harborstead", "View",
// "Actions", "Navigate") and the window's back, forward and sidebar keys. Command keys are Ctrl,
// Option keys Alt. Everything a command does is AppState's.

#include <QKeySequence>
#include <QList>
#include <QString>
#include <optional>

#include "shell/NavigationSection.h"
#include "shell/tools/ToolViewModel.h"

class AppState;
class QAction;
class QMainWindow;
class QMenuBar;
class QWidget;

namespace AppCommands {

// One entry of the Navigate menu: its own title, its key and the section it shows.
struct NavigateEntry {
    QString title;
    QKeySequence shortcut;
    NavigationSection section;
};
const QList<NavigateEntry>& navigateEntries();

// The object name of the "Quit Harborstead" action: the one command that works while the
// first-run walkthrough covers the window, and from every sheet and dialog that is not asking a
// question (QuitKey).
inline constexpr const char* quitActionName = "quit";

// Fills the window's menu bar and adds the window-wide keys to `window`.
void install(QMainWindow& window, AppState& state);

// The tool command an Actions menu entry runs on the section shown (Select All, Deselect All,
// Scan / Refresh, Clean / Uninstall Selected); nothing for the other commands. Such an entry is
// enabled only while the screen shown answers it.
std::optional<ToolViewModel::Command> toolCommandOf(const QAction* action);

}  // namespace AppCommands
