// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The right pane of the disk lens: a tab switcher (Inspector, Storage), the active tab's content in
// a scroll area, and on the Inspector tab the action dock pinned below it. It inspects the selected
// item, or the folder on view when nothing is selected.
//
// Every widget of the pane is built once. A new selection, tab, deletion mode, disk figures,
// appearance or tree gives the same widgets new texts, symbols and colours, and shows or hides
// the pieces that come and go, so whatever the user is doing in the pane (a text selection in the
// Path row, the pointer over a button, the focus, a pressed button) survives every refresh.

#include <QWidget>
#include <functional>

#include "core/DiskNode.h"
#include "tools/disklens/RightPanelServices.h"

class DiskLensViewModel;
class LiveItemPreviewView;
class QFrame;
class QScrollArea;
class RightPanelDock;
class RightPanelInspector;
class RightPanelStorage;
class RightPanelTabSwitcher;

class DiskRightPanel : public QWidget {
    Q_OBJECT
public:
    DiskRightPanel(DiskLensViewModel* viewModel, std::function<void(const DiskNode::Ptr&)> onQuickLook,
                   RightPanelServices services, QWidget* parent = nullptr);

    // The item inspected: the selection, else the current folder, else none.
    DiskNode::Ptr inspectedNode() const;
    // The preview of the inspected file, while a file is inspected.
    LiveItemPreviewView* preview() const;
    // The action dock while it shows (the Inspector tab with an item inspected), else nullptr.
    QWidget* dock() const;
    // The scroll area's content: both tabs' pages, one of them shown. The same object for the
    // panel's whole life.
    QWidget* content() const { return m_content; }
    // Brings every piece up to date with the view model and the services (a new deletion mode, a
    // new selection), after the events in hand: several signals in a row give one update.
    void refresh();
    // New disk figures: the capacity card's texts and bar change at once.
    void refreshMetrics();

    QSize sizeHint() const override { return {315, 600}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyState();

    DiskLensViewModel* m_vm;
    RightPanelServices m_services;
    RightPanelTabSwitcher* m_tabs = nullptr;
    QFrame* m_tabLine = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    RightPanelInspector* m_inspector = nullptr;
    RightPanelStorage* m_storage = nullptr;
    QFrame* m_dockLine = nullptr;
    QWidget* m_dockHolder = nullptr;
    RightPanelDock* m_dock = nullptr;
    bool m_updateQueued = false;
    bool m_styledDark = false;
};
