// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The startup-items screen: header with the count of entries on at boot, the filter field and
// Rescan, then one row per entry with its kind, path and switch (or "System Required", or why it
// does not start here). The list is built once and its rows are updated in place by entry, so a
// switch or a rescan keeps the scroll position and the row under the pointer. Layout only; the
// logic lives in StartupManagerViewModel and SystemScreenRules.

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "tools/system/StartupItem.h"

class FittedLabel;

class StartupManagerViewModel;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

class StartupManagerView : public QWidget {
    Q_OBJECT
public:
    explicit StartupManagerView(StartupManagerViewModel* viewModel, QWidget* parent = nullptr);

    // The row showing the entry `key` (origin and identifier), or null.
    QWidget* rowFor(const StartupItem& item) const;
    QScrollArea* listScroll() const { return m_scroll; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* buildTitleBlock();
    void syncRows();

    struct Row {
        QWidget* frame = nullptr;
        QLabel* icon = nullptr;
        FittedLabel* name = nullptr;
        QLabel* type = nullptr;
        QLabel* disabled = nullptr;
        QLabel* notHere = nullptr;
        FittedLabel* path = nullptr;
        QAbstractButton* toggle = nullptr;
        FittedLabel* trailing = nullptr;
        StartupItem item{QString(), QString(), StartupItem::StartupType::loginItem, false, std::nullopt, false,
                         std::nullopt};
    };
    std::shared_ptr<Row> makeRow(const StartupItem& item);
    static void fill(Row& row, const StartupItem& item);
    static QString keyOf(const StartupItem& item);

    QPointer<StartupManagerViewModel> m_vm;
    QVBoxLayout* m_title = nullptr;
    QStackedWidget* m_stack = nullptr;  // loading, empty, list: each built once
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QHash<QString, std::shared_ptr<Row>> m_rowByKey;
    QLineEdit* m_filter = nullptr;  // never rebuilt, so typing keeps its focus
};
