// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The duplicate finder screen: the target picker and Rescan in the header, the kind chips and the
// Auto-Select menu, then the scan's progress, the group cards or the empty state, and the bottom
// bar with the clean of the selected copies. Layout and painting only; the view model decides.

#include <QPointer>
#include <QWidget>

#include "tools/files/FilesWidgets.h"

class DuplicateFinderViewModel;
class DuplicateListModel;
class QComboBox;
#include <QFileDialog>
class QLabel;
class QPushButton;
#include <QMessageBox>
class QListView;
class QStackedWidget;
class QVBoxLayout;

class DuplicateFinderView : public QWidget {
    Q_OBJECT
public:
    explicit DuplicateFinderView(DuplicateFinderViewModel* viewModel, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    // The header's parts, built once and updated in place (a scan's progress never replaces them).
    QWidget* headerBar() const { return m_headerBar; }
    QComboBox* targetPicker() const { return m_picker; }
    QPushButton* chooseFolderButton() const { return m_chooseFolder; }
    QPushButton* autoSelectButton() const { return m_autoSelect; }
    // The open folder panel of "Choose Folder...", if any.
    QFileDialog* folderPanel() const { return m_panel; }
    // Shows the folder panel, opening in the home folder.
    void chooseFolderViaPanel();
    // The open "Confirm Permanent Deletion" question, if any.
    QMessageBox* confirmation() const { return m_confirmation; }
    // The content state on show: 0 loading, 1 results, 2 empty.
    int contentPage() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    // Builds the header and the filter row anew: only for a new appearance or a new kind filter.
    void buildBars();
    void refreshHeader();
    QWidget* buildHeader();
    QWidget* buildFilterRow();
    QWidget* buildBottomBar();

    QPointer<DuplicateFinderViewModel> m_vm;
    DuplicateListModel* m_model = nullptr;
    QListView* m_list = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_loadingText = nullptr;
    QLabel* m_progressText = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyMessage = nullptr;
    QLabel* m_keptOutNote = nullptr;  // the results page's line on what the search kept out
    QVBoxLayout* m_header = nullptr;
    QVBoxLayout* m_filters = nullptr;
    QVBoxLayout* m_bottom = nullptr;
    QPointer<QMessageBox> m_confirmation;
    QPointer<QFileDialog> m_panel;
    QWidget* m_headerBar = nullptr;
    QLabel* m_subtitle = nullptr;
    QComboBox* m_picker = nullptr;
    QPushButton* m_chooseFolder = nullptr;
    QPushButton* m_autoSelect = nullptr;
    int m_builtTypeFilter = -1;
    FilesWidgets::CoalescedCall m_rebuildSoon{this, [this] { rebuild(); }};
};
