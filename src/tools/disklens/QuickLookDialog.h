// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The quick look of the disk lens: a window that shows the item's live preview (or its icon and
// name when it has none) and never opens or launches the item itself. Closes with Escape or Space.

#include <QDialog>

#include "core/DiskNode.h"

class LiveItemPreviewView;

class QuickLookDialog : public QDialog {
    Q_OBJECT
public:
    QuickLookDialog(const DiskNode::Ptr& node, const QString& thumbnailCacheHome, QWidget* parent = nullptr);

    DiskNode::Ptr node() const { return m_node; }
    LiveItemPreviewView* preview() const { return m_preview; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    DiskNode::Ptr m_node;
    LiveItemPreviewView* m_preview = nullptr;
};
