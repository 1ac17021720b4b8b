#pragma once
// What the shell asks of every tool: the Actions menu's four commands on the section shown, a way
// back that may step out of the tool's own levels first, and the confirmation its button shows.
// The shell knows tools only through this class; each tool decides what a command means for it
// (the duplicates' select-all keeps every group's first copy, the uninstaller asks before it acts).
// Every body here is "the tool does nothing with this command", which is also what a section
// whose tool is not registered does.
//
// How a tool plugs in (the developer cleaner as the example):
//  1. Its view model derives from ToolViewModel and overrides the commands it answers.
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
