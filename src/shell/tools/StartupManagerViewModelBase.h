#pragma once
// The startup-items manager as the shell sees it: rescan the startup items.
// Its bodies are the state before the tool exists: nothing loaded, every command does nothing.

#include <QString>
#include "shell/tools/ToolViewModel.h"

class StartupManagerViewModelBase : public ToolViewModel {
    Q_OBJECT
public:
    explicit StartupManagerViewModelBase(QObject* parent = nullptr) : ToolViewModel(parent) {}

    virtual void loadStartupItems() {}
};
