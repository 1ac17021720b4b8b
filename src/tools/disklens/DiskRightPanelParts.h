// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces of the disk lens's right panel: the Inspector tab's page, its action dock and the
// Storage tab's page. Each is built once; `inspect` (or `refresh`) gives its widgets the values of
// the moment and shows or hides the parts that come and go.

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "core/DiskNode.h"
#include "tools/disklens/DiskLensLook.h"
#include "tools/disklens/InspectorRules.h"
#include "tools/disklens/RightPanelServices.h"

class DiskLensViewModel;
class LiveItemPreviewView;
class QLabel;
class QPushButton;


// What the pieces reach: the view model (gone when the screen goes), the services, the quick look
// window, the item inspected at the moment of a click, and the parent of the dialogs they ask.
struct RightPanelContext {
    QPointer<DiskLensViewModel> vm;
    RightPanelServices services;
    std::function<void(const DiskNode::Ptr&)> onQuickLook;
    std::function<DiskNode::Ptr()> inspected;
    QPointer<QWidget> dialogParent;
};

// The Inspector tab: the "select an item" state, or the item's identity card, live preview, quick
// actions, the guard's verdict, its properties and the largest entries inside it.
class RightPanelInspector : public QWidget {
public:
    explicit RightPanelInspector(RightPanelContext context);
    void inspect(const DiskNode::Ptr& node);
    // The preview, while it inspects a file.
    LiveItemPreviewView* preview() const;

private:
    struct PropertyRow {
        QWidget* row;
        QLabel* glyph;
        QLabel* name;
        QLabel* value;
        QFrame* line;  // the hairline above the row
    };
    struct InsideRow {
        QPushButton* button;
        QLabel* glyph;
        QLabel* name;
        QLabel* size;
        QLabel* chevron;
    };
    PropertyRow addPropertyRow(class QVBoxLayout* column, const QString& title, bool isPath, bool withLine);
    void showEmpty();
    void showIdentity(const DiskNode& node, const InspectorRules::Seen& seen);
    void showActions(const DiskNode& node);
    void showVerdict(const DiskNode::Ptr& node);
    void showProperties(const DiskNode& node, const InspectorRules::Seen& seen);
    void showLargestInside(const DiskNode& node);

    RightPanelContext m_context;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyGlyph = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyMessage = nullptr;
    QWidget* m_body = nullptr;
    QFrame* m_identity = nullptr;
    QLabel* m_icon = nullptr;
    QString m_iconPath;
    QLabel* m_name = nullptr;
    DiskLensLook::Chip* m_kind = nullptr;
    QLabel* m_size = nullptr;
    QLabel* m_logicalSize = nullptr;  // a file's length, where it differs from the blocks it takes; a link's note
    DiskLensLook::Chip* m_share = nullptr;
    LiveItemPreviewView* m_preview = nullptr;
    QList<QPushButton*> m_actions;  // Preview, Reveal, Copy Path, Focus
    QFrame* m_verdict = nullptr;
    QLabel* m_verdictGlyph = nullptr;
    QLabel* m_verdictTitle = nullptr;
    QLabel* m_verdictSubtitle = nullptr;
    QFrame* m_properties = nullptr;
    QLabel* m_propertiesTitle = nullptr;
    PropertyRow m_path{}, m_type{}, m_leadsTo{}, m_contents{}, m_modified{};
    QFrame* m_inside = nullptr;
    QLabel* m_insideTitle = nullptr;
    QLabel* m_insideCount = nullptr;
    QList<InsideRow> m_insideRows;
    QList<DiskNode::Ptr> m_insideNodes;  // what each row stands for now
};

// The action dock below the Inspector tab: the removal button (or the notice that the item is
// protected) and the cleanup-selection toggle, for the item inspected.
class RightPanelDock : public QWidget {
public:
    explicit RightPanelDock(RightPanelContext context);
    void inspect(const DiskNode::Ptr& node);

private:
    RightPanelContext m_context;
    DiskLensLook::WrappedButton* m_notice = nullptr;
    DiskLensLook::WrappedButton* m_remove = nullptr;
    DiskLensLook::WrappedButton* m_stage = nullptr;
};

// The Storage tab: the disk's capacity, the choice of folder to analyse, the quick-win folders
// present on this machine and the kind filter as chips.
class RightPanelStorage : public QWidget {
public:
    explicit RightPanelStorage(RightPanelContext context);
    void refresh();
    // New disk figures: the capacity card only.
    void showCapacity();

private:
    struct QuickWinRow {
        QPushButton* button;
        QLabel* tile;
        QLabel* title;
        QLabel* subtitle;
        QLabel* chevron;
    };
    struct KindChip {
        QPushButton* button;
        QLabel* glyph;
        QLabel* title;
    };

    RightPanelContext m_context;
    QFrame* m_capacity = nullptr;
    QList<QLabel*> m_headings;
    QLabel* m_capacityHeader = nullptr;
    class RightPanelCapacityBar* m_bar = nullptr;
    QList<QLabel*> m_statTitles;
    QLabel* m_used = nullptr;
    QLabel* m_free = nullptr;
    QLabel* m_total = nullptr;
    QList<QFrame*> m_separators;
    QPushButton* m_home = nullptr;
    QPushButton* m_choose = nullptr;
    QWidget* m_quickWins = nullptr;
    QList<QuickWinRow> m_winRows;
    QStringList m_winPaths;  // the folder each row opens now
    QList<KindChip> m_kinds;
};
