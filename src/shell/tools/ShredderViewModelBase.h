#pragma once
// The secure shredder as the shell sees it: owned by AppState, reached by no menu command.
// Its bodies are the state before the tool exists: nothing loaded, every command does nothing.

#include <QString>
#include "shell/tools/ToolViewModel.h"

class ShredderViewModelBase : public ToolViewModel {
    Q_OBJECT
public:
    explicit ShredderViewModelBase(QObject* parent = nullptr) : ToolViewModel(parent) {}
};
