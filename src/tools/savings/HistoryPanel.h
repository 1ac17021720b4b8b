// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Cleanup History" panel: a header counting the logged cleanups, then the rows of the
// history list (as tall as its rows, so the screen scrolls it) or an empty state.

#include <QWidget>

#include "core/CleanupEvent.h"

class QLabel;
class QListView;
class CleanupHistoryModel;

class HistoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit HistoryPanel(QWidget* parent = nullptr);
    void setEvents(const QList<CleanupEvent>& events);
    QString countText() const;
    bool showsEmptyState() const;
    QListView* list() const { return m_list; }
    CleanupHistoryModel* model() const { return m_model; }

    // Re-reads the appearance's colours (the screen calls it when the palette changes).
    void restyle();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildEmptyState();
    void fitListHeight();

    CleanupHistoryModel* m_model;
    QLabel* m_title = nullptr;
    QLabel* m_count = nullptr;
    QWidget* m_listHolder = nullptr;
    QListView* m_list = nullptr;
    QWidget* m_empty = nullptr;
    QList<QLabel*> m_emptyTexts;
    QLabel* m_emptyIcon = nullptr;
};
