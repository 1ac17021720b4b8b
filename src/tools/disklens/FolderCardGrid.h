// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The disk lens's grid of cards: a list view in icon mode over the shown entries, with as many
// columns as fit at 195 to 300 points, a click (or the arrow keys) that selects, a double click (or
// Return) that opens, the stage toggle in each card's corner and the card's context menu.

#include <QListView>
#include <functional>

#include "core/DiskNode.h"

class DiskNodeListModel;
class FolderCardDelegate;

class FolderCardGrid : public QListView {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const DiskNode::Ptr&)> select;
        std::function<void(const DiskNode::Ptr&)> open;
        std::function<void(const DiskNode::Ptr&)> toggleStage;
        std::function<bool(const QString& id)> isSelected;
        std::function<bool(const QString& id)> isStaged;
        std::function<void(const QString& path)> reveal;
    };

    FolderCardGrid(DiskNodeListModel* model, Actions actions, QWidget* parent = nullptr);

    DiskNodeListModel* nodeModel() const { return m_model; }
    // Repaints the marks without touching the rows.
    void refreshMarks();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void layoutColumns();

    DiskNodeListModel* m_model;
    FolderCardDelegate* m_delegate;
    Actions m_actions;
};
