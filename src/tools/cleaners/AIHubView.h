#pragma once
// The AI hub screen: header with the total AI storage and Rescan, kind filters with counts and a
// search field, one row per AI storage folder with its owner's icon and a checkbox, and the clean
// bar while something is selected. Layout only; the logic lives in AIHubViewModel.

#include <QPointer>
#include <QWidget>

class AIHubViewModel;
class CleanerRowList;
class QLineEdit;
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

private:
    void rebuild();
    QWidget* buildHeader();
    void fillFilterButtons();
    void updateContent();
    QWidget* buildBottomBar();

    QPointer<AIHubViewModel> m_vm;
    QVBoxLayout* m_header = nullptr;
    QHBoxLayout* m_filterButtons = nullptr;
    CleanerRowList* m_list = nullptr;  // built once: it keeps its scroll position and current row
    QVBoxLayout* m_bottom = nullptr;
    QLineEdit* m_search = nullptr;  // never rebuilt, so typing keeps its focus
};
