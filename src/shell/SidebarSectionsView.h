// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scrolling middle of the sidebar, painted as one surface: the favourite cards, the pinned
// tool rows, the temporary row of an unpinned current section and the tools hub row, with their
// hover, click, context menus and live drag-and-drop reordering of the pins. It is one stop of the
// window's Tab chain: the arrow keys move a focus ring between its entries, Return or Space opens
// the entry in the ring, and the menu key opens its context menu.

#include <QList>
#include <QRectF>
#include <QWidget>
#include <optional>

#include "shell/NavigationSection.h"

class AppState;

class SidebarSectionsView : public QWidget {
    Q_OBJECT
public:
    enum class EntryKind { card, row, temporaryRow, hubRow, heading };
    struct Entry {
        explicit Entry(EntryKind k, NavigationSection s = NavigationSection::allTools) : kind(k), section(s) {}
        EntryKind kind;
        NavigationSection section;
        QRectF rect;
        QRectF pinRect;  // the pin button of the temporary row
        QString heading;
    };

    explicit SidebarSectionsView(AppState& state, QWidget* parent = nullptr);

    const QList<Entry>& entries() const { return m_entries; }
    std::optional<NavigationSection> hoveredSection() const { return m_hovered; }
    std::optional<NavigationSection> draggedItem() const { return m_dragged; }
    // The entry the keyboard is on (drawn in a ring while the view has the focus).
    std::optional<NavigationSection> focusedSection() const { return m_focused; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void relayout();
    const Entry* entryAt(const QPointF& pos) const;
    void setHovered(std::optional<NavigationSection> section);
    void startDrag(NavigationSection section);
    void paintCard(QPainter& p, const Entry& e);
    void paintRow(QPainter& p, const Entry& e);
    void paintHubRow(QPainter& p, const Entry& e);
    // The entries the keyboard stops at, top to bottom.
    QList<const Entry*> keyStops() const;
    void showMenuFor(const Entry& entry, const QPoint& globalPos);

    AppState& m_state;
    QList<Entry> m_entries;
    int m_contentHeight = 0;
    std::optional<NavigationSection> m_hovered;
    std::optional<NavigationSection> m_dragged;
    std::optional<NavigationSection> m_dropTarget;
    std::optional<NavigationSection> m_focused;
    std::optional<QPointF> m_pressPos;
    std::optional<Entry> m_pressed;
    bool m_pressedOnPin = false;
};
