// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The middle region of a cleaner screen: either its list of rows (a list view over a row model,
// painted by the row delegate, built once so it keeps its scroll position and current row) or a
// state in its place (loading, empty), rebuilt by the screen.

#include <QMargins>
#include <QStackedWidget>

#include "tools/cleaners/CleanerRowDelegate.h"
#include "tools/cleaners/CleanerRowModel.h"

class QListView;
class QVBoxLayout;

class CleanerRowList : public QStackedWidget {
    Q_OBJECT
public:
    explicit CleanerRowList(const QMargins& margins, QWidget* parent = nullptr);

    CleanerRowModel* model() const { return m_model; }
    CleanerRowDelegate* delegate() const { return m_delegate; }
    QListView* view() const { return m_view; }

    // Shows the list, updated in place to `rows`.
    void showRows(const QList<CleanerRow>& rows);
    // Shows `state` instead of the list (which keeps its rows and position); takes ownership.
    void showState(QWidget* state);

private:
    CleanerRowModel* m_model = nullptr;
    CleanerRowDelegate* m_delegate = nullptr;
    QListView* m_view = nullptr;
    QWidget* m_statePage = nullptr;
    QVBoxLayout* m_stateLayout = nullptr;
};
