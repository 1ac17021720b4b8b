#pragma once
// The extensions manager as the shell sees it: rescan the installed extensions.
// Its bodies are the state before the tool exists: nothing loaded, every command does nothing.

#include <QString>
#include "shell/tools/ToolViewModel.h"

class ExtensionsManagerViewModelBase : public ToolViewModel {
    Q_OBJECT
public:
    explicit ExtensionsManagerViewModelBase(QObject* parent = nullptr) : ToolViewModel(parent) {}

    virtual void scanExtensions() {}
};
