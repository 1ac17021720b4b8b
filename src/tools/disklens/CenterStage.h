#pragma once
// The left side of the disk lens explorer: the header with the folder's name, size and scan time
// and its Home, Select All and Rescan buttons; the control row with the view-mode switch, kind
// filter, sort menu and name search; the content (media search, card grid, ranked list or the
// no-match state); and the staging drawer while items are staged.

#include <QWidget>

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

private:
    void rebuildHeader();
    void refreshControls();
    void refreshContent();
    void rebuildStates();
    QWidget* buildControlRow();
    void refreshMarks();

    DiskLensViewModel* m_vm;
    QVBoxLayout* m_headerSlot = nullptr;
    QVBoxLayout* m_drawerSlot = nullptr;
    QWidget* m_drawer = nullptr;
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
    DiskNodeListModel* m_gridModel = nullptr;
    FolderCardGrid* m_grid = nullptr;
    TopSizesListView* m_topSizes = nullptr;
};
