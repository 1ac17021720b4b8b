#pragma once
// The developer-cache cleaner screen: header with the reclaimable total, Rescan and Clean All,
// the four category tabs, and one expandable card per developer-cache group. Layout only; every
// decision lives in DeveloperCleanerViewModel and CleanerScreenRules.

#include <QPointer>
#include <QSet>
#include <QWidget>

class DeveloperCleanerViewModel;
class QVBoxLayout;

class DeveloperCleanerView : public QWidget {
    Q_OBJECT
public:
    explicit DeveloperCleanerView(DeveloperCleanerViewModel* viewModel, QWidget* parent = nullptr);

    const QSet<QString>& expandedGroupIDs() const { return m_expanded; }
    void toggleExpand(const QString& id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildTabs();
    QWidget* buildContent();
    QWidget* buildGroupCard(const struct DeveloperCacheGroup& group);

    QPointer<DeveloperCleanerViewModel> m_vm;
    QSet<QString> m_expanded;
    QVBoxLayout* m_root = nullptr;
};
