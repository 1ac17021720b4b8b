// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/FolderCardGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

#include "platform/Symbols.h"
#include "style/Theme.h"
#include "tools/disklens/DiskLensScreenRules.h"
#include "tools/disklens/DiskNodeListModel.h"
#include "tools/disklens/FolderCardDelegate.h"
#include "tools/disklens/KeyboardFollow.h"

namespace R = DiskLensScreenRules;

namespace {
// Spacing of half this on each side of a card puts kGap between neighbours. The same amount comes
// off the viewport width before the columns are worked out.
constexpr int kGap = 14;
}

FolderCardGrid::FolderCardGrid(DiskNodeListModel* model, Actions actions, QWidget* parent)
    : QListView(parent), m_model(model), m_delegate(new FolderCardDelegate(this)), m_actions(std::move(actions)) {
    // The delegate asks the same functions the grid was given, so the marks painted match what the
    // clicks and menus read.
    m_delegate->isSelected = m_actions.isSelected;
    m_delegate->isStaged = m_actions.isStaged;
    setModel(model);
    setItemDelegate(m_delegate);
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    // The view keeps no selection of its own; the selected and staged marks come only from the
    // Actions functions.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(24);
    setSpacing(kGap / 2);
    setStyleSheet("QListView{background:transparent;border:none;}");
    viewport()->setAutoFillBackground(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // The arrows move between the cards and the selection follows; Return opens, as a double click.
    KeyboardFollow::install(this, model, m_actions.select, m_actions.open);
}

// Only the viewport repaints: the model is not reset, so rows, scroll position and current index
// stay.
void FolderCardGrid::refreshMarks() { viewport()->update(); }

// The viewport width, less kGap and a 13-pixel margin on each side, goes to gridColumns: a
// 700-wide viewport passes 700 - 14 - 26 = 660. A relayout is scheduled only when the cell width
// changes, not on every resize.
void FolderCardGrid::layoutColumns() {
    const int available = viewport()->width() - kGap;
    const auto columns = R::gridColumns(available - 2 * 13);
    if (m_delegate->cardWidth != columns.cellWidth) {
        m_delegate->cardWidth = columns.cellWidth;
        scheduleDelayedItemsLayout();
    }
}

void FolderCardGrid::resizeEvent(QResizeEvent* event) {
    // The base handler runs first so the viewport already has its new width when it is measured.
    QListView::resizeEvent(event);
    layoutColumns();
}

void FolderCardGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    const auto node = m_model->nodeAt(index);
    // Only left presses on a card are handled here; every other press goes to QListView unchanged.
    if (!node || event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    // The toggle's hit area is widened by 3 on each side (24 by 24) over the 18-pixel ring drawn.
    if (FolderCardDelegate::stageToggleRect(visualRect(index)).adjusted(-3, -3, 3, 3).contains(event->pos())) {
        if (m_actions.toggleStage) m_actions.toggleStage(node);
    } else {
        // The keyboard goes on from the card clicked.
        setCurrentIndex(index);
        if (m_actions.select) m_actions.select(node);
    }
    // Accepting without calling QListView leaves the view's own press handling out for card
    // clicks.
    event->accept();
}

void FolderCardGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    const auto node = m_model->nodeAt(index);
    // A double click on the toggle's exact square does nothing more. Elsewhere on a card it
    // selects and then opens, in that order.
    if (!node || FolderCardDelegate::stageToggleRect(visualRect(index)).contains(event->pos())) return;
    if (m_actions.select) m_actions.select(node);
    if (m_actions.open) m_actions.open(node);
    event->accept();
}

void FolderCardGrid::contextMenuEvent(QContextMenuEvent* event) {
    const auto node = m_model->nodeAt(indexAt(event->pos()));
    if (!node) return;
    const bool staged = m_actions.isStaged && m_actions.isStaged(node->id);
    const QColor ink = Theme::primaryText(Theme::isDarkAppearance());
    QMenu menu(this);
    // Each menu entry captures a copy of the actions and the node pointer, and any callback left
    // unset is skipped.
    auto actions = m_actions;
    menu.addAction(platform::symbolIcon(node->isDirectory ? "folder"_sym : "doc"_sym, 14, ink),
                   R::openMenuTitle(node->isDirectory), [actions, node] {
                       if (actions.open) actions.open(node);
                   });
    menu.addAction(platform::symbolIcon("arrow.up.forward.app"_sym, 14, ink), QStringLiteral("Show in Folder"),
                   [actions, node] {
                       if (actions.reveal) actions.reveal(node->url);
                   });
    menu.addAction(platform::symbolIcon("doc.on.doc"_sym, 14, ink), QStringLiteral("Copy Path"),
                   [node] { QApplication::clipboard()->setText(node->url); });
    menu.addSeparator();
    menu.addAction(platform::symbolIcon(staged ? "minus.circle"_sym : "checkmark.circle"_sym, 14, ink),
                   R::stageMenuTitle(staged), [actions, node] {
                       if (actions.toggleStage) actions.toggleStage(node);
                   });
    // exec blocks until an entry is chosen or the menu is dismissed, and the chosen entry's lambda
    // runs inside it.
    menu.exec(event->globalPos());
}

bool FolderCardGrid::viewportEvent(QEvent* event) {
    // Over the toggle, the tooltip tells what a click would do given the node's staged state.
    // Elsewhere on a card it shows the node's full url. Empty space falls through to the base
    // handler.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const auto node = m_model->nodeAt(index);
        if (node && FolderCardDelegate::stageToggleRect(visualRect(index)).contains(help->pos())) {
            QToolTip::showText(help->globalPos(), R::stageToggleTooltip(m_actions.isStaged && m_actions.isStaged(node->id)),
                               this);
            return true;
        }
        if (node) {
            QToolTip::showText(help->globalPos(), node->url, this);
            return true;
        }
    }
    return QListView::viewportEvent(event);
}
