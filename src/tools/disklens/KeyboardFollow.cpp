// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/KeyboardFollow.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPointer>

#include "tools/disklens/DiskNodeListModel.h"

namespace KeyboardFollow {

namespace {

// Opens the current entry on Return or Enter; every other key goes on to the view.
class OpenOnReturn : public QObject {
public:
    OpenOnReturn(QAbstractItemView* view, DiskNodeListModel* model, std::function<void(const DiskNode::Ptr&)> open)
        : QObject(view), m_view(view), m_model(model), m_open(std::move(open)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
            return false;
        const auto node = m_model->nodeAt(m_view->currentIndex());
        if (!node || !m_open) return false;
        m_open(node);
        return true;
    }

private:
    QAbstractItemView* m_view;
    DiskNodeListModel* m_model;
    std::function<void(const DiskNode::Ptr&)> m_open;
};

}  // namespace

void install(QAbstractItemView* view, DiskNodeListModel* model, std::function<void(const DiskNode::Ptr&)> select,
             std::function<void(const DiskNode::Ptr&)> open) {
    view->setFocusPolicy(Qt::StrongFocus);
    view->installEventFilter(new OpenOnReturn(view, model, std::move(open)));
    QPointer<QAbstractItemView> guard(view);
    // Only a move the user makes in the view selects: a new folder's rows reset the current row
    // without touching the lens's selection.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view,
                     [guard, model, select = std::move(select)](const QModelIndex& current) {
                         if (!guard || !guard->hasFocus() || !select) return;
                         if (const auto node = model->nodeAt(current)) select(node);
                     });
}

}  // namespace KeyboardFollow
