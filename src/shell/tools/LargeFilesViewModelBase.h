#pragma once
// The large-files finder as the shell sees it: scan, clean and select the filtered list.
// Its bodies are the state before the tool exists: nothing loaded, every command does nothing.

#include <QString>
#include "shell/tools/ToolViewModel.h"

class LargeFilesViewModelBase : public ToolViewModel {
    Q_OBJECT
public:
    explicit LargeFilesViewModelBase(QObject* parent = nullptr) : ToolViewModel(parent) {}

    virtual void scanLargeFiles() {}
    virtual void cleanSelected() {}
    virtual void selectAllFiltered(bool selected) {}
    virtual qint64 totalSelectedBytes() const { return 0; }
};
