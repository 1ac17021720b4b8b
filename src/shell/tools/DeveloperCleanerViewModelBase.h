#pragma once
// The developer-cache cleaner as the shell sees it: rescan every cache, clean them all.
// Its bodies are the state before the tool exists: nothing loaded, every command does nothing.

#include <QString>
#include "shell/tools/ToolViewModel.h"

class DeveloperCleanerViewModelBase : public ToolViewModel {
    Q_OBJECT
public:
    explicit DeveloperCleanerViewModelBase(QObject* parent = nullptr) : ToolViewModel(parent) {}

    virtual void loadFullScan() {}
    virtual void cleanAllDeveloperJunk() {}
};
