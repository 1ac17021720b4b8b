#pragma once
// The smart scan as the shell sees it: start the scan, clean the selection in a given mode,
// select everything, and the totals and flags the Actions menu decides on.
// Its bodies are the state before the tool exists: nothing loaded, every command does nothing.

#include <QString>
#include "core/DeletionMode.h"
#include "shell/tools/ToolViewModel.h"

class SmartScanViewModelBase : public ToolViewModel {
    Q_OBJECT
public:
    explicit SmartScanViewModelBase(QObject* parent = nullptr) : ToolViewModel(parent) {}

    // Starts the four-phase scan; returns at once while one runs.
    virtual void startSmartScan() {}
    // Removes the selected items of every category in the given mode.
    virtual void performSafeClean(DeletionMode mode) {}
    // Sets the selection flag of every item of every category.
    virtual void selectAllGlobal(bool selected) {}
    virtual qint64 totalSelectedCleanableSize() const { return 0; }
    virtual qint64 totalScannedSize() const { return 0; }
    virtual bool hasCompletedScan() const { return false; }
    virtual bool isScanning() const { return false; }
};
