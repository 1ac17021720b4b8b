// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu-bar companion: a 324-point panel that sums up the machine in five tabs (Overview,
// CPU, Memory, Storage, Containers) and offers quick actions: open the main window on the
// matching section, purge memory, open the settings, quit. It shares the main window's vitals
// view model and keeps only presentation state. Its frame is built once; a refresh changes texts
// and bars in place, and a tab's content is built anew only when another tab is chosen or its
// rows change (other applications, servers or containers), never while a menu is open nor while
// the pointer rests on the rows: meanwhile each row keeps what it shows, and one whose
// application, server or container has ended is shown ended, its button disabled. While shown it
// holds the view model's sampling.

#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "core/EmptiedTrash.h"
#include "platform/Consent.h"

#include "menubar/CompanionContent.h"
#include "menubar/CompanionState.h"
#include "menubar/ContainerMonitor.h"
#include "monitoring/sampling/TrashScan.h"

class AppState;
class VitalsFeed;
class QLabel;
class QPushButton;
class QVBoxLayout;

class MenuBarCompanionView : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::function<void()> triggerPortsScan;
        std::function<void(bool force)> triggerTrashScan;
        // Runs on a worker, with the user's yes to emptying every Trash; answers with what went and
        // what stayed.
        std::function<EmptiedTrash(const platform::Consent& yes)> emptyTrash;
        // What the Trash holds now, for the question before emptying it (runs on a worker); empty:
        // the Trash folders the engine empties, measured.
        std::function<TrashScan::TrashTotals()> measureTrash;
        // Opens an address in the user's browser; `answered` runs later, on `context`'s thread,
        // with whether one opened it.
        std::function<void(const QUrl&, QObject* context, std::function<void(bool opened)> answered)> openUrl;
        std::function<void()> openMainWindow;
        std::function<void()> quitApplication;
        std::function<void(Theme::SoundName)> playSound;
        ContainerMonitor::Environment containers;
        static Environment standard();
    };

    MenuBarCompanionView(AppState* state, VitalsFeed* vm, Environment environment = Environment::standard(),
                         QWidget* parent = nullptr);

    CompanionState& panelState() { return m_panel; }
    ContainerMonitor& containers() { return m_containers; }
    void selectTab(MenuBarTab tab);  // as a tap on the tab bar does
    void pressPrimary();             // as the bottom bar's primary button does
    void runRowAction(const companion::ItemRow& row);
    void rebuildNow();
    QWidget* contentWidget() const { return m_content; }
    int contentBuilds() const { return m_contentBuilds; }
    // The one height of every row of the tabs' lists (an icon beside a title and a subtitle line).
    static int companionRowHeight();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Empties every Trash on a worker, with the user's yes, then fresh figures.
    void emptyTrash(const platform::Consent& yes);
    // A fresh ports scan, after a server was stopped or a port freed.
    std::function<void()> rescanPorts() const;
    void scheduleRebuild();
    void buildFrame();
    QWidget* tabBar();
    QWidget* tabContent();
    QWidget* bottomBar();
    // A row's fill takes the row's fresh figures, or none: what it showed has ended.
    using RowFill = std::function<void(const companion::ItemRow* fresh)>;
    QWidget* itemRowWidget(const companion::ItemRow& row, QList<RowFill>& fills);
    QWidget* rowList(std::function<QList<companion::ItemRow>()> source);
    QString contentShape() const;
    // What is not healthy now, by the rules the vitals use (none: "All Systems Healthy").
    system_health::Assessment health() const;
    void updateFrame();
    void play(Theme::SoundName sound);

    QPointer<AppState> m_state;
    QPointer<VitalsFeed> m_vm;
    Environment m_env;
    CompanionState m_panel;
    ContainerMonitor m_containers;
    QVBoxLayout* m_column = nullptr;
    QList<QPushButton*> m_tabButtons;
    QLabel* m_title = nullptr;
    QPushButton* m_primary = nullptr;
    QPointer<QWidget> m_content;
    QString m_shape;
    QList<std::function<void()>> m_updates;  // of the content on screen
    bool m_frameStale = true;
    int m_contentBuilds = 0;
    bool m_behind = false;
    QTimer m_rebuild;
};
