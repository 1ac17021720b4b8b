#pragma once
// The common ground of the thirteen tool view models that AppState owns: a QObject on the main
// thread that can be asked to show the confirmation its own button shows.
//
// How a tool plugs in (the developer cleaner as the example):
//  1. Its view model derives from the section's base in this folder (DeveloperCleanerViewModelBase)
//     and overrides the operations the base lists; the base's own bodies are the "nothing loaded
//     yet" behaviour AppState uses until the tool exists.
//  2. Its library offers one registration function, e.g. `void registerDeveloperCleaner();`, which
//     calls ToolRegistry::shared().registerViewModel(NavigationSection::developer, ...) and
//     registerScreen(NavigationSection::developer, ...).
//  3. src/app/ToolRegistration.cpp calls that function (one line per tool); nothing else changes.
// The shell's Actions menu then reaches the tool through AppState's section-action table.

#include <QObject>

class ToolViewModel : public QObject {
    Q_OBJECT
public:
    explicit ToolViewModel(QObject* parent = nullptr) : QObject(parent) {}

    // Called when a keyboard command wants the action whose button asks first (a permanent clean,
    // an uninstall): the tool's screen answers by showing that same confirmation.
    void requestConfirmation() { emit confirmationRequested(); }

signals:
    void confirmationRequested();
};
