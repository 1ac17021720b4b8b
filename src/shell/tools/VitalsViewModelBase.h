#pragma once
// The system vitals as the shell sees them: purge memory. The real view model starts its own
// 5-second refresh loop when it is created.
// Its bodies are the state before the tool exists: nothing loaded, every command does nothing.

#include <QString>
#include "shell/tools/ToolViewModel.h"

class VitalsViewModelBase : public ToolViewModel {
    Q_OBJECT
public:
    explicit VitalsViewModelBase(QObject* parent = nullptr) : ToolViewModel(parent) {}

    // Returns at once while a purge runs.
    virtual void purgeMemory() {}
};
