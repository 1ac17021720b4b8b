#pragma once
// The local-AI storage hub as the shell sees it: it owns the view model and reaches it through no
// menu command.
// Its bodies are the state before the tool exists: nothing loaded, every command does nothing.

#include <QString>
#include "shell/tools/ToolViewModel.h"

class AIHubViewModelBase : public ToolViewModel {
    Q_OBJECT
public:
    explicit AIHubViewModelBase(QObject* parent = nullptr) : ToolViewModel(parent) {}
};
