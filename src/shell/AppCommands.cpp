// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AppCommands.h"

#include "shell/MenuBarExtra.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QVariant>

#include "shell/AppState.h"
#include "shell/QuitKey.h"
#include "shell/QuitSequence.h"
#include "style/LiteralLabel.h"

namespace AppCommands {

// The list is built once, on the first call, and its order is the Navigate menu's order: Ctrl with
// 1 to 9, then Ctrl+0 for the tenth screen.
const QList<NavigateEntry>& navigateEntries() {
    using S = NavigationSection;
    // The menu names each screen as the sidebar does.
    static const QList<NavigateEntry> entries = {
        {NavigationSections::title(S::smartScan), QKeySequence(Qt::CTRL | Qt::Key_1), S::smartScan},
        {NavigationSections::title(S::explore), QKeySequence(Qt::CTRL | Qt::Key_2), S::explore},
        {NavigationSections::title(S::uninstaller), QKeySequence(Qt::CTRL | Qt::Key_3), S::uninstaller},
        {NavigationSections::title(S::vitals), QKeySequence(Qt::CTRL | Qt::Key_4), S::vitals},
        {NavigationSections::title(S::duplicates), QKeySequence(Qt::CTRL | Qt::Key_5), S::duplicates},
        {NavigationSections::title(S::largeFiles), QKeySequence(Qt::CTRL | Qt::Key_6), S::largeFiles},
        {NavigationSections::title(S::developer), QKeySequence(Qt::CTRL | Qt::Key_7), S::developer},
        {NavigationSections::title(S::privacy), QKeySequence(Qt::CTRL | Qt::Key_8), S::privacy},
        {NavigationSections::title(S::aiHub), QKeySequence(Qt::CTRL | Qt::Key_9), S::aiHub},
        {NavigationSections::title(S::allTools), QKeySequence(Qt::CTRL | Qt::Key_0), S::allTools},
        // The tools past the ten digits go on with Alt, in the hub's order.
        {NavigationSections::title(S::shredder), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1), S::shredder},
        {NavigationSections::title(S::stats), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_2), S::stats},
        {NavigationSections::title(S::maintenance), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3), S::maintenance},
        {NavigationSections::title(S::extensions), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_4), S::extensions},
        {NavigationSections::title(S::startup), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_5), S::startup},
    };
    // A reference to the static list, valid for the rest of the program.
    return entries;
}

namespace {

// The action is a child of `owner`, which deletes it. Because the connection's context is `owner`,
// it ends when the owner goes; the lambda drops the `checked` argument of triggered and only runs
// `run`.
QAction* command(QWidget* owner, const QString& title, const QKeySequence& key, std::function<void()> run) {
    auto* action = new QAction(title, owner);
    action->setShortcut(key);
    // Keys work wherever focus is in the window, also while a text field has it (it keeps its own
    // editing keys, which Qt gives it first).
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, owner, [run = std::move(run)] { run(); });
    return action;
}

// toolCommand writes the tool command under this property name and toolCommandOf reads it under
// the same name, so both go through this constant.
constexpr const char* kToolCommand = "toolCommand";

QAction* toolCommand(QWidget* owner, const QString& title, const QKeySequence& key, ToolViewModel::Command which,
                     std::function<void()> run) {
    QAction* action = command(owner, title, key, std::move(run));
    // Stored as an unsigned number; toolCommandOf turns it back into the enum.
    action->setProperty(kToolCommand, unsigned(which));
    return action;
}

}  // namespace

// A null action, or one made by plain `command`, has no such property and yields nothing; the
// Select All entry yields selectAll.
std::optional<ToolViewModel::Command> toolCommandOf(const QAction* action) {
    const QVariant which = action ? action->property(kToolCommand) : QVariant();
    if (!which.isValid()) return std::nullopt;
    return ToolViewModel::Command(which.toUInt());
}

void install(QMainWindow& window, AppState& state) {
    // Every lambda captures this pointer by value, so the state has to outlive the window's
    // actions.
    AppState* s = &state;
    QMenuBar* bar = window.menuBar();

    // Each menu has its mnemonic (Alt and its letter); Alt alone or F10 opens the first.
    QMenu* app = bar->addMenu(QStringLiteral("&Harborstead"));
    app->addAction(command(&window, QStringLiteral("Settings..."), QKeySequence(Qt::CTRL | Qt::Key_Comma),
                           [s] { s->setShowingSettings(true); }));
    app->addSeparator();
    QAction* quit = command(&window, QStringLiteral("Quit Harborstead"), QKeySequence(Qt::CTRL | Qt::Key_Q),
                            [] { QuitSequence::shared().request(); });
    // The name is set before QuitKey::install receives the action, so the action can be found by
    // quitActionName.
    quit->setObjectName(QString::fromLatin1(quitActionName));
    app->addAction(quit);
    QuitKey::install(*quit);

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->addAction(command(&window, QStringLiteral("Toggle Sidebar"), QKeySequence(Qt::CTRL | Qt::Key_Backslash),
                            [s] { s->toggleSidebar(); }));
    // Desktops without a tray reach the companion here.
    view->addAction(command(&window, QStringLiteral("Show Companion"), QKeySequence(), [] {
        // With no menu bar extra instance, the command does nothing.
        if (MenuBarExtra* extra = MenuBarExtra::instance()) extra->showCompanion();
    }));

    QMenu* actions = bar->addMenu(QStringLiteral("&Actions"));
    using C = ToolViewModel::Command;
    actions->addAction(toolCommand(&window, QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A),
                                   C::selectAll, [s] { s->handleSelectAll(); }));
    actions->addAction(toolCommand(&window, QStringLiteral("Deselect All"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A),
                                   C::deselectAll, [s] { s->handleDeselectAll(); }));
    actions->addSeparator();
    actions->addAction(toolCommand(&window, QStringLiteral("Scan / Refresh"), QKeySequence(Qt::CTRL | Qt::Key_R),
                                   C::scanOrRefresh, [s] { s->handleScanOrRefresh(); }));
    QAction* primary = toolCommand(&window, QStringLiteral("Clean / Uninstall Selected"),
                                   QKeySequence(Qt::CTRL | Qt::Key_Return), C::primaryAction,
                                   [s] { s->handlePrimaryAction(); });
    // The keypad's Enter is the same key to the user.
    primary->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    actions->addAction(primary);
    actions->addSeparator();
    actions->addAction(command(&window, QStringLiteral("Purge RAM Turbo"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R),
                               [s] { s->purgeMemory(); }));
    actions->addAction(command(&window, QStringLiteral("Run Maintenance Routine"),
                               QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M), [s] { s->runMaintenanceRoutine(); }));

    QMenu* navigate = bar->addMenu(QStringLiteral("&Navigate"));
    for (const NavigateEntry& entry : navigateEntries()) {
        // The section is copied into each lambda, so every action shows its own entry's section.
        const NavigationSection section = entry.section;
        navigate->addAction(command(&window, literalLabel(entry.title), entry.shortcut, [s, section] { s->setCurrentSection(section); }));
    }

    // The window's own keys, outside the menus.
    window.addAction(command(&window, QStringLiteral("Back"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft),
                             [s] { s->navigateBack(); }));
    // Back and Forward are added to the window itself and to no menu, so their keys work without a
    // menu entry of their own.
    window.addAction(command(&window, QStringLiteral("Forward"), QKeySequence(Qt::CTRL | Qt::Key_BracketRight),
                             [s] { s->navigateForward(); }));
}

}  // namespace AppCommands
