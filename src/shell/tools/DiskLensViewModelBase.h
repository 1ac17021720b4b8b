#pragma once
// The disk lens as the shell sees it: analyse a folder, and step out of a subfolder when the
// user goes back.
// Its bodies are the state before the tool exists: nothing loaded, every command does nothing.

#include <QString>
#include "shell/tools/ToolViewModel.h"

class DiskLensViewModelBase : public ToolViewModel {
    Q_OBJECT
public:
    explicit DiskLensViewModelBase(QObject* parent = nullptr) : ToolViewModel(parent) {}

    // Shows the folder's tree (a cached tree of the same folder again unless `forceRescan`).
    virtual void analyzeDirectory(const QString& folderPath, bool forceRescan) {}
    // Whether a folder other than the home folder is shown.
    virtual bool isDeepInSubfolders() const { return false; }
    // Makes the parent of the current folder current, when there is one.
    virtual void zoomOut() {}

signals:
    // Emitted whenever isDeepInSubfolders() may have changed (AppState's canGoBack follows it).
    void depthChanged();
};
