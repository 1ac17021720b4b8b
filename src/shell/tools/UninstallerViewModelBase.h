#pragma once
// The application uninstaller as the shell sees it: list the applications, uninstall the
// selection, select applications and orphaned leftovers.
// Its bodies are the state before the tool exists: nothing loaded, every command does nothing.

#include <QString>
#include "shell/tools/ToolViewModel.h"

class UninstallerViewModelBase : public ToolViewModel {
    Q_OBJECT
public:
    explicit UninstallerViewModelBase(QObject* parent = nullptr) : ToolViewModel(parent) {}

    virtual void loadApps() {}
    virtual void uninstallSelected() {}
    // Sets the selection flag of every application of the filtered list.
    virtual void selectAllApps(bool selected) {}
    // Sets the selection flag of every orphaned leftover.
    virtual void selectAllOrphans(bool selected) {}
    // The filtered list is not empty and every application in it is selected.
    virtual bool isAllAppsSelected() const { return false; }
    virtual qint64 totalSelectedCleanableBytes() const { return 0; }
};
