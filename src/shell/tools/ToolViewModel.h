// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the shell asks of every tool: the Actions menu's four commands on the section shown, a way
// back that may step out of the tool's own levels first, and the confirmation its button shows.
// The shell knows tools only through this class; each tool decides what a command means for it
// (the duplicates' select-all keeps every group's first copy, the uninstaller asks before it acts).
// A tool declares which of the four commands it answers (answeredCommands(), which every tool
// must write); the Actions menu disables the others while its screen shows, so a key never does
// nothing in silence. A command it answers does what its screen's button does, and is shown
// disabled (and not run) while it has nothing to act on (hasWorkFor(), which every tool must write
// too): no clean with nothing selected, no Deselect All with nothing selected.
//
// How a tool plugs in (the developer cleaner as the example):
//  1. Its view model derives from ToolViewModel, overrides the commands it answers and names them
//     in answeredCommands().
//  2. Its library offers one registration function, e.g. `void registerDeveloperCleaner();`, which
//     calls ToolRegistry::shared().registerViewModel(NavigationSection::developer, ...) and
//     registerScreen(NavigationSection::developer, ...).
//  3. src/app/ToolRegistration.cpp calls that function (one line per tool).
// The tool's screen reaches its own view model with
// `qobject_cast<DeveloperCleanerViewModel*>(AppState::shared().viewModel(NavigationSection::developer))`.

#include <QObject>

#include "core/DeletionMode.h"

class ToolViewModel : public QObject {
    Q_OBJECT
public:
    explicit ToolViewModel(QObject* parent = nullptr) : QObject(parent) {}

    // --- The Actions menu (Ctrl+A, Ctrl+Shift+A, Ctrl+R, Ctrl+Return) -------------------------
    enum class Command : unsigned {
        selectAll = 0x1,
        deselectAll = 0x2,
        scanOrRefresh = 0x4,
        primaryAction = 0x8,
    };
    Q_DECLARE_FLAGS(Commands, Command)
    // The commands this tool answers, each as its screen's button does; none is answered by
    // default, and the shell disables the rest while the tool's screen shows.
    virtual Commands answeredCommands() const = 0;
    bool answers(Command command) const { return answeredCommands().testFlag(command); }
    // Whether a command it answers has something to act on now, as the screen's button for it
    // would be enabled. The shell reads it again whenever the tool emits any of its signals.
    virtual bool hasWorkFor(Command command) const = 0;
    // The one rule for every section: a command runs, and is shown enabled, only when the tool
    // answers it and it has something to act on.
    bool canRun(Command command) const { return answers(command) && hasWorkFor(command); }

    // Called only for a command the tool answers.
    virtual void selectAll() {}
    virtual void deselectAll() {}
    virtual void scanOrRefresh() {}
    // The clean / uninstall key. `mode` is the user's default deletion mode. An action whose
    // button asks first asks through requestConfirmation() instead of acting.
    virtual void primaryAction(DeletionMode mode) { Q_UNUSED(mode); }

    // --- Going back -----------------------------------------------------------------------------
    // Whether the tool has a level of its own to step out of (the disk lens's subfolders) before
    // going back leaves the section.
    virtual bool canStepBack() const { return false; }
    virtual void stepBack() {}

    // Called when a keyboard command wants the action whose button asks first (a permanent clean,
    // an uninstall): the tool's screen answers by showing that same confirmation.
    void requestConfirmation() { emit confirmationRequested(); }

signals:
    void confirmationRequested();
    // Emitted whenever canStepBack() may have changed.
    void canStepBackChanged();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ToolViewModel::Commands)
