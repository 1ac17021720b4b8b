#pragma once
// The menu-bar companion: a 324-point panel that sums up the machine in five tabs (Overview,
// CPU, Memory, Storage, Containers) and offers quick actions: open the main window on the
// matching section, purge memory, open the settings, quit. It shares the main window's vitals
// view model and keeps only presentation state; it redraws when either publishes.

#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "menubar/CompanionContent.h"
#include "menubar/CompanionState.h"
#include "menubar/ContainerMonitor.h"

class AppState;
class DADIvideViewModel;
class QVBoxLayout;

class MenuBarCompanionView : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        std::function<void()> triggerPortsScan;
        std::function<void(bool force)> triggerTrashScan;
        std::function<void()> emptyTrash;  // runs on a worker
        std::function<void(const QUrl&)> openUrl;
        std::function<void()> openMainWindow;
        std::function<void()> quitApplication;
        std::function<void(Theme::SoundName)> playSound;
        ContainerMonitor::Environment containers;
        static Environment standard();
    };

    MenuBarCompanionView(AppState* state, DADIvideViewModel* vm, Environment environment = Environment::standard(),
                         QWidget* parent = nullptr);

    CompanionState& panelState() { return m_panel; }
    ContainerMonitor& containers() { return m_containers; }
    void selectTab(MenuBarTab tab);  // as a tap on the tab bar does
    void pressPrimary();             // as the bottom bar's primary button does
    void runRowAction(const companion::ItemRow& row);
    void rebuildNow();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void scheduleRebuild();
    QWidget* tabBar();
    QWidget* tabContent();
    QWidget* bottomBar();
    QWidget* itemRowWidget(const companion::ItemRow& row);
    QWidget* rowList(const QList<companion::ItemRow>& rows);
    void play(Theme::SoundName sound);

    QPointer<AppState> m_state;
    QPointer<DADIvideViewModel> m_vm;
    Environment m_env;
    CompanionState m_panel;
    ContainerMonitor m_containers;
    QVBoxLayout* m_column = nullptr;
    QTimer m_rebuild;
};
