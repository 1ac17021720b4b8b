// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The developer-cache cleaner screen: header with the reclaimable total, Rescan and Clean All,
// the four category tabs, and the list of developer-cache groups, each card expandable to its items. Layout only; every
// decision lives in DeveloperCleanerViewModel and CleanerScreenRules.

#include <QPointer>
#include <QSet>
#include <QWidget>

class CleanerRowList;
class DeveloperCleanerViewModel;
class QVBoxLayout;

class DeveloperCleanerView : public QWidget {
    Q_OBJECT
public:
    explicit DeveloperCleanerView(DeveloperCleanerViewModel* viewModel, QWidget* parent = nullptr);

    const QSet<QString>& expandedGroupIDs() const { return m_expanded; }
    void toggleExpand(const QString& id);
    CleanerRowList* list() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildTabs();
    void updateContent();

    QPointer<DeveloperCleanerViewModel> m_vm;
    QSet<QString> m_expanded;
    QVBoxLayout* m_header = nullptr;
    QVBoxLayout* m_tabs = nullptr;
    CleanerRowList* m_list = nullptr;  // built once: it keeps its scroll position and current row
};
