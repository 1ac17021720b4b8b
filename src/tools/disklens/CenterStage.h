// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The left side of the disk lens explorer: the header with the folder's name, size and scan time
// and its Home, Select All and Rescan buttons; the control row with the view-mode switch, kind
// filter, sort menu and name search; the content (media search, card grid, ranked list or the
// no-match state); and the staging drawer while items are staged. The header and the control row
// are built once and change in place; both fit the smallest window.

#include <QWidget>

namespace DiskLensLook {
class ElidedLabel;
}
class DiskLensViewModel;
class FolderCardGrid;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class TopSizesListView;
class DiskNodeListModel;
class QLabel;

class CenterStage : public QWidget {
    Q_OBJECT
public:
    explicit CenterStage(DiskLensViewModel* viewModel, QWidget* parent = nullptr);

    FolderCardGrid* grid() const { return m_grid; }
    TopSizesListView* topSizes() const { return m_topSizes; }
    QStackedWidget* content() const { return m_content; }
    QLineEdit* searchField() const { return m_search; }
    // The staging drawer while one shows, else nullptr.
    QWidget* drawer() const { return m_drawer; }

    // Redraws the drawer (the deletion mode it names may have changed).
    void rebuildDrawer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    void refreshHeader();
    void refreshControls();
    void refreshContent();
    void rebuildStates();
    QWidget* buildControlRow();
    // Gives the control row's menus their words back, or takes them, as its width allows.
    void fitControlRow();
    void refreshMarks();

    DiskLensViewModel* m_vm;
    QWidget* m_header = nullptr;
    DiskLensLook::ElidedLabel* m_title = nullptr;
    QLabel* m_total = nullptr;
    QWidget* m_busy = nullptr;
    DiskLensLook::ElidedLabel* m_updated = nullptr;
    QPushButton* m_home = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_rescan = nullptr;
    QVBoxLayout* m_drawerSlot = nullptr;
    QWidget* m_drawer = nullptr;
    QWidget* m_controlBar = nullptr;
    QPushButton* m_modeButtons[2] = {nullptr, nullptr};
    QToolButton* m_filterMenu = nullptr;
    QPushButton* m_resetFilter = nullptr;
    QToolButton* m_sortMenu = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_clearSearch = nullptr;
    QStackedWidget* m_content = nullptr;
    QVBoxLayout* m_mediaSlot = nullptr;
    QVBoxLayout* m_noMatchSlot = nullptr;
    QLabel* m_gridTitle = nullptr;
    QLabel* m_gridCount = nullptr;
    QLabel* m_gridCutNote = nullptr;
    DiskNodeListModel* m_gridModel = nullptr;
    FolderCardGrid* m_grid = nullptr;
    TopSizesListView* m_topSizes = nullptr;
};
