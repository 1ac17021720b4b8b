#pragma once
// The right pane of the disk lens: a tab switcher (Inspector, Storage), the active tab's content in
// a scroll area, and on the Inspector tab the action dock pinned below it. It inspects the selected
// item, or the folder on view when nothing is selected.

#include <QWidget>
#include <functional>

#include "core/DiskNode.h"
#include "tools/disklens/RightPanelServices.h"

class DiskLensViewModel;
class LiveItemPreviewView;
class QScrollArea;
class QVBoxLayout;
class RightPanelTabSwitcher;

class DiskRightPanel : public QWidget {
    Q_OBJECT
public:
    DiskRightPanel(DiskLensViewModel* viewModel, std::function<void(const DiskNode::Ptr&)> onQuickLook,
                   RightPanelServices services, QWidget* parent = nullptr);

    // The item inspected: the selection, else the current folder, else none.
    DiskNode::Ptr inspectedNode() const;
    // The preview of the inspected file, while one shows.
    LiveItemPreviewView* preview() const { return m_preview; }
    QWidget* dock() const { return m_dock; }
    QWidget* content() const { return m_content; }
    // Redraws from the view model and the services (a new deletion mode, a new selection). The
    // widgets are rebuilt only when what they show changed; otherwise they stay as they are.
    void refresh();
    // New disk figures: the capacity card's texts and bar change in place; no widget is rebuilt.
    void refreshMetrics();

    QSize sizeHint() const override { return {315, 600}; }

private:
    void rebuild();
    // What the built widgets show: the tab, the inspected node and its facts, its stage state, the
    // deletion mode and the appearance. A refresh with the same key keeps every widget.
    QString contentKey() const;
    // New sizes of the same item: the inspector's size, share, largest-inside sizes and the dock's
    // removal title change in place.
    void refreshFigures();
    QWidget* buildInspector(const DiskNode::Ptr& node);
    QWidget* buildStorage();
    QWidget* buildDock(const DiskNode::Ptr& node);

    DiskLensViewModel* m_vm;
    std::function<void(const DiskNode::Ptr&)> m_onQuickLook;
    RightPanelServices m_services;
    RightPanelTabSwitcher* m_tabs = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_dockSlot = nullptr;
    QWidget* m_dock = nullptr;
    LiveItemPreviewView* m_preview = nullptr;
    QString m_previewId;
    bool m_rebuildQueued = false;
    QString m_builtKey;
};
