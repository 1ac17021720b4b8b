#pragma once
// The browser-cache cleaner as the shell sees it: rescan the caches, flip the selection of what the
// filters show (the screen's select-all control, which owns Ctrl+A there), clean the selection.
// Its bodies are the state before the tool exists: nothing loaded, every command does nothing.

#include <QString>
#include "shell/tools/ToolViewModel.h"

class BrowserCleanerViewModelBase : public ToolViewModel {
    Q_OBJECT
public:
    explicit BrowserCleanerViewModelBase(QObject* parent = nullptr) : ToolViewModel(parent) {}

    virtual void scanBrowserCaches() {}
    virtual void cleanSelectedCaches() {}
    virtual void toggleSelectAllFiltered() {}
};
