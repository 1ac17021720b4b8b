#pragma once
// The duplicate finder as the shell sees it: scan, clean the selection, and the file-by-file
// selection of the groups that "Select All" and "Deselect All" write.
// Its bodies are the state before the tool exists: nothing loaded, every command does nothing.

#include <QString>
#include "shell/tools/ToolViewModel.h"

class DuplicateFinderViewModelBase : public ToolViewModel {
    Q_OBJECT
public:
    explicit DuplicateFinderViewModelBase(QObject* parent = nullptr) : ToolViewModel(parent) {}

    virtual void scanDuplicates() {}
    virtual void cleanSelectedDuplicates() {}
    // The number of selected files over the groups currently shown.
    virtual int totalDuplicatesCount() const { return 0; }
    // The groups in their own order; a group's first file is its oldest copy.
    virtual int groupCount() const { return 0; }
    virtual int fileCount(int group) const { return 0; }
    // Writes one file's selection flag (observers are told once per file).
    virtual void setFileSelected(int group, int file, bool selected) {}
};
