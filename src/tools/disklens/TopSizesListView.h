// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ranked list of the disk lens: every child of one folder with its rank, kind icon, name,
// item count, share of the folder and size, over a bar as long as its share. A click (or the arrow
// keys) selects; a double click (or Return) on a folder row hands the folder to the creator.

#include <QListView>
#include <QWidget>
#include <functional>

#include "core/DiskNode.h"

class DiskNodeListModel;

class TopSizesListView : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::function<QString()> selectedId;                   // empty when nothing is selected
        std::function<void(const DiskNode::Ptr&)> select;      // a click
        std::function<void(const DiskNode::Ptr&)> onSelectNode; // a double click on a folder row
    };

    explicit TopSizesListView(Inputs inputs, QWidget* parent = nullptr);

    // The folder whose children are listed (re-read on every call).
    void setRootNode(const DiskNode::Ptr& root);
    DiskNode::Ptr rootNode() const { return m_root; }
    QListView* listView() const { return m_list; }
    DiskNodeListModel* nodeModel() const { return m_model; }
    void refreshMarks();

private:
    DiskNode::Ptr m_root;
    Inputs m_inputs;
    DiskNodeListModel* m_model;
    QListView* m_list;
};
