// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The AI hub screen: header with the total AI storage and Rescan, kind filters with counts and a
// search field with a select-all beside it, one row per AI storage folder with its owner's icon and a checkbox, and the clean
// bar while something is selected. Layout only; the logic lives in AIHubViewModel.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "tools/cleaners/AIItem.h"

class AIHubViewModel;
class CleanerRowList;
class QLabel;
class QLineEdit;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

class AIHubView : public QWidget {
    Q_OBJECT
public:
    explicit AIHubView(AIHubViewModel* viewModel, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

public:
    CleanerRowList* list() const { return m_list; }
    // The header bar and the kind filter chips ("All" first): built once, changed in place by a
    // refresh; built again only when the appearance changes.
    QWidget* headerBar() const { return m_headerBar; }
    QList<QPushButton*> filterChips() const;
    // Ticks (or unticks) every row shown, as Ctrl+A (Ctrl+Shift+A) does.
    QPushButton* selectAllButton() const;

private:
    struct Chip {
        std::optional<AICategoryType> type;
        QPointer<QPushButton> button;
    };

    void rebuild();
    void updateHeader();
    void updateFilterButtons();
    void updateSelectAll();
    void updateContent();
    void updateBottomBar();
    QWidget* buildBottomBar();

    QPointer<AIHubViewModel> m_vm;
    QVBoxLayout* m_header = nullptr;
    QPointer<QWidget> m_headerBar;
    QPointer<QLabel> m_badge;
    QPointer<QLabel> m_subtitle;
    QHBoxLayout* m_filterButtons = nullptr;
    QList<Chip> m_chips;
    QHBoxLayout* m_selectAllSlot = nullptr;
    QPointer<QPushButton> m_selectAll;
    QPointer<QWidget> m_bottomBar;
    QPointer<QLabel> m_selectionSummary;
    QPointer<QLabel> m_selectionSize;
    bool m_builtDark = false;  // the appearance the pieces above were built in
    CleanerRowList* m_list = nullptr;  // built once: it keeps its scroll position and current row
    QVBoxLayout* m_bottom = nullptr;
    QLineEdit* m_search = nullptr;  // never rebuilt, so typing keeps its focus
    QLabel* m_keptNote = nullptr;   // built once: the places left out for a credential they hold
};
