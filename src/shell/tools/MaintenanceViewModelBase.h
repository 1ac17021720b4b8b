#pragma once
// The maintenance routines as the shell sees them: run the selected routines.
// Its bodies are the state before the tool exists: nothing loaded, every command does nothing.

#include <QString>
#include "shell/tools/ToolViewModel.h"

class MaintenanceViewModelBase : public ToolViewModel {
    Q_OBJECT
public:
    explicit MaintenanceViewModelBase(QObject* parent = nullptr) : ToolViewModel(parent) {}

    // Runs the selected routines in list order; nothing when none is selected or a run is going.
    virtual void runSelectedTasks() {}
};
