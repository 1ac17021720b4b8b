// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The disk lens screen: the empty state, the loading state while the first walk runs, or the
// explorer (the centre stage, and the right panel beside it). Space shows the selected item in the
// quick look window. Starts the walk of the home folder
// the first time it is shown with nothing loaded.

#include <QPointer>
#include <QWidget>

#include "core/DiskNode.h"
#include "tools/disklens/RightPanelServices.h"

class CenterStage;
class DiskRightPanel;
class QuickLookDialog;
class QLabel;
class DiskLensViewModel;
class QSplitter;
class QStackedLayout;
class QVBoxLayout;

class DiskLensView : public QWidget {
    Q_OBJECT
public:
    DiskLensView(DiskLensViewModel* viewModel, RightPanelServices services, QWidget* parent = nullptr);

    CenterStage* centerStage() const { return m_stage; }
    DiskRightPanel* rightPanel() const { return m_panel; }
    // Shows the item in the quick look window (a preview; the item is never opened or launched).
    void triggerQuickLook(const DiskNode::Ptr& node);
    QuickLookDialog* quickLook() const;
    // 0 empty, 1 loading, 2 explorer.
    int shownFace() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshFace();
    void rebuildPlaceholders();

    DiskLensViewModel* m_vm;
    QStackedLayout* m_faces = nullptr;
    QVBoxLayout* m_emptySlot = nullptr;
    QVBoxLayout* m_loadingSlot = nullptr;
    QSplitter* m_explorer = nullptr;
    CenterStage* m_stage = nullptr;
    DiskRightPanel* m_panel = nullptr;
    QString m_thumbnailCacheHome;
    QPointer<QuickLookDialog> m_quickLook;
    QLabel* m_analyzingLabel = nullptr;
};
