#pragma once
// The browser cleaner screen: header with the total and Rescan, family chips, select-all and
// search, the Full Disk Access notice, one row per browser cache folder with its checkbox, and
// the clean bar while something shown is selected. Layout only; the logic lives in
// BrowserCleanerViewModel.

#include <QPointer>
#include <QWidget>

class BrowserCleanerViewModel;
class CleanerRowList;
class PermissionsManager;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;

class BrowserCleanerView : public QWidget {
    Q_OBJECT
public:
    BrowserCleanerView(BrowserCleanerViewModel* viewModel, PermissionsManager* permissions, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

public:
    CleanerRowList* list() const { return m_list; }

private:
    void rebuild();
    QWidget* buildHeader();
    void fillFilterControls();
    void updateContent();
    QWidget* buildBottomBar();

    QPointer<BrowserCleanerViewModel> m_vm;
    QPointer<PermissionsManager> m_permissions;
    QVBoxLayout* m_header = nullptr;
    QHBoxLayout* m_filterControls = nullptr;
    QVBoxLayout* m_banner = nullptr;
    CleanerRowList* m_list = nullptr;  // built once: it keeps its scroll position and current row
    QVBoxLayout* m_bottom = nullptr;
    QLineEdit* m_search = nullptr;  // never rebuilt, so typing keeps its focus
};
