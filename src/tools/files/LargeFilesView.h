// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The large files screen: search and Rescan in the header, kind chips and the size and age
// pickers, then the loading, empty, no-match or list state, and the bottom bar with the clean of
// the ticked files. Layout and painting only; the view model decides.

#include <QPointer>
#include <QWidget>

#include "tools/files/FilesWidgets.h"

class LargeFilesViewModel;
class LargeFilesListModel;
class QLabel;
#include <QMessageBox>
class QLineEdit;
class QListView;
class QStackedWidget;
class QVBoxLayout;

class LargeFilesView : public QWidget {
    Q_OBJECT
public:
    explicit LargeFilesView(LargeFilesViewModel* viewModel, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    // The open "Confirm Permanent Deletion" question, if any.
    QMessageBox* confirmation() const { return m_confirmation; }
    // The content state on show: 0 loading, 1 empty, 2 no match, 3 list.
    int contentPage() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildFilterRow();
    QWidget* buildListHeader(int ticked, int shown);
    QWidget* buildBottomBar();

    QPointer<LargeFilesViewModel> m_vm;
    LargeFilesListModel* m_model = nullptr;
    QListView* m_list = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyNote = nullptr;
    QStackedWidget* m_stack = nullptr;
    QVBoxLayout* m_header = nullptr;
    QVBoxLayout* m_filters = nullptr;
    QVBoxLayout* m_listHeader = nullptr;
    QVBoxLayout* m_bottom = nullptr;
    QPointer<QMessageBox> m_confirmation;
    FilesWidgets::CoalescedCall m_rebuildSoon{this, [this] { rebuild(); }};
};
