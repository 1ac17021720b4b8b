#pragma once
// The duplicate finder screen: the target picker and Rescan in the header, the kind chips and the
// Auto-Select menu, then the scan's progress, the group cards or the empty state, and the bottom
// bar with the clean of the selected copies. Layout and painting only; the view model decides.

#include <QPointer>
#include <QWidget>

#include "tools/files/FilesWidgets.h"

class DuplicateFinderViewModel;
class DuplicateListModel;
class QLabel;
class QListView;
class QStackedWidget;
class QVBoxLayout;

class DuplicateFinderView : public QWidget {
    Q_OBJECT
public:
    explicit DuplicateFinderView(DuplicateFinderViewModel* viewModel, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    // The content state on show: 0 loading, 1 results, 2 empty.
    int contentPage() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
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
    QVBoxLayout* m_header = nullptr;
    QVBoxLayout* m_filters = nullptr;
    QVBoxLayout* m_bottom = nullptr;
    FilesWidgets::CoalescedCall m_rebuildSoon{this, [this] { rebuild(); }};
};
