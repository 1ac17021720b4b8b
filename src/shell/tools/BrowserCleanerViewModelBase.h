#pragma once
// The browser-cache cleaner as the shell sees it: rescan the caches, clean the selection.
// Its bodies are the state before the tool exists: nothing loaded, every command does nothing.

#include <QString>
#include "shell/tools/ToolViewModel.h"

class BrowserCleanerViewModelBase : public ToolViewModel {
    Q_OBJECT
public:
    explicit BrowserCleanerViewModelBase(QObject* parent = nullptr) : ToolViewModel(parent) {}

    virtual void scanBrowserCaches() {}
    virtual void cleanSelectedCaches() {}
};
