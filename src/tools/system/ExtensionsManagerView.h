// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The extensions screen: header with search and Rescan, kind chips, one row per add-on (check box
// for the user's own, size, reveal) and the removal bar while something is selected. Layout only;
// the logic lives in ExtensionsManagerViewModel and SystemScreenRules.

#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "tools/system/ExtensionItem.h"

class ExtensionsManagerViewModel;
class QHBoxLayout;
class QLabel;
class QLineEdit;

class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

class ExtensionsManagerView : public QWidget {
    Q_OBJECT
public:
    explicit ExtensionsManagerView(ExtensionsManagerViewModel* viewModel, QWidget* parent = nullptr);

    // The row showing the add-on at `id` (its path), or null.
    QWidget* rowFor(const QString& id) const;
    QScrollArea* listScroll() const { return m_scroll; }
    // The question asked before the user's own scripts are removed, while it is open.
    QMessageBox* confirmDialog() const { return m_confirm; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildSelectionBar();
    void syncRows();
    void askToRemoveUsersOwnWork();

    struct Row {
        QWidget* frame = nullptr;
        QPushButton* check = nullptr;
        QLabel* name = nullptr;
        QLabel* kind = nullptr;
        QLabel* path = nullptr;
        QLabel* viewOnly = nullptr;
        QLabel* size = nullptr;
        ExtensionItem item;
    };
    std::shared_ptr<Row> makeRow(const ExtensionItem& item);
    static void fill(Row& row, const ExtensionItem& item);

    QPointer<ExtensionsManagerViewModel> m_vm;
    QVBoxLayout* m_header = nullptr;
    QHBoxLayout* m_chips = nullptr;
    QStackedWidget* m_stack = nullptr;  // loading, empty, list: each built once
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QHash<QString, std::shared_ptr<Row>> m_rowById;
    QPointer<QMessageBox> m_confirm;
    QVBoxLayout* m_bottom = nullptr;
    QLineEdit* m_search = nullptr;  // never rebuilt, so typing keeps its focus
};
