// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the tool libraries plug their view models and screens into the shell, one section at a
// time, so adding a tool never touches another tool or the shell.
//
// A tool library registers from one function of its own, called in src/app/ToolRegistration.cpp
// before AppState exists:
//
//     void registerDeveloperCleaner() {
//         auto& registry = ToolRegistry::shared();
//         registry.registerViewModel(NavigationSection::developer,
//             [](QObject* parent) { return new DeveloperCleanerViewModel(parent); });
//         registry.registerScreen(NavigationSection::developer,
//             [](QWidget* parent) { return new DeveloperCleanerView(parent); });
//     }
//
// The view model derives from ToolViewModel (shell/tools/ToolViewModel.h) and answers the shell's
// commands itself; a section with no view model registered holds a plain ToolViewModel. A screen
// finds its view model through AppState::shared(), cast to its own class in the tool's code
// (e.g. `qobject_cast<DeveloperCleanerViewModel*>(AppState::shared().viewModel(NavigationSection::developer))`).
// A section with no screen registered shows a plain placeholder naming the section.
//
// The sheets and windows that later issues build (settings, onboarding, the menu-bar companion)
// register the same way through the `register...` functions at the end.

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

#include "shell/NavigationSection.h"

class AppState;
class PermissionsManager;
class QObject;
class QWidget;
class ToolViewModel;

class ToolRegistry {
public:
    using ViewModelFactory = std::function<ToolViewModel*(QObject* parent)>;
    using ScreenFactory = std::function<QWidget*(QWidget* parent)>;

    static ToolRegistry& shared();

    void registerViewModel(NavigationSection section, ViewModelFactory factory);
    void registerScreen(NavigationSection section, ScreenFactory factory);

    // The registered view model, made with `parent`; nullptr when the section has none.
    ToolViewModel* makeViewModel(NavigationSection section, QObject* parent) const;
    // The registered screen; nullptr when the section has none.
    QWidget* makeScreen(NavigationSection section, QWidget* parent) const;
    bool hasScreen(NavigationSection section) const;

    // The window's own sheets are made for the state and permissions manager the window shows.
    using SheetFactory = std::function<QWidget*(AppState& state, PermissionsManager& permissions, QWidget* parent)>;
    // The settings sheet's content (shown while AppState::showingSettings is true).
    void registerSettingsScreen(SheetFactory factory);
    QWidget* makeSettingsScreen(AppState& state, PermissionsManager& permissions, QWidget* parent) const;
    // The first-run walkthrough laid over the main window while it is due.
    void registerOnboardingScreen(SheetFactory factory);
    QWidget* makeOnboardingScreen(AppState& state, PermissionsManager& permissions, QWidget* parent) const;
    bool hasOnboardingScreen() const;
    // The content of the window that drops down from the menu-bar (tray) icon.
    void registerMenuBarCompanion(ScreenFactory factory);
    QWidget* makeMenuBarCompanion(QWidget* parent) const;
    bool hasMenuBarCompanion() const;

    // What a tool promises it works on, in its hub card's words and the walkthrough's: drawn by the
    // tool from the catalogue rows and routines this system has, as the shield's tags are drawn from
    // the guard's rules. It names at most `names` things (the card more, the walkthrough's pill
    // fewer). A section without one keeps its card's own words.
    using Promise = std::function<QString(int names)>;
    void registerPromise(NavigationSection section, Promise promise);
    std::optional<QString> promise(NavigationSection section, int names) const;

private:
    QHash<int, ViewModelFactory> m_viewModels;
    QHash<int, ScreenFactory> m_screens;
    SheetFactory m_settings;
    SheetFactory m_onboarding;
    ScreenFactory m_companion;
    QHash<int, Promise> m_promises;
};
