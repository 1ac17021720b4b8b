#pragma once
// The startup-items screen: header with the count of entries on at boot, the filter field and
// Rescan, then one row per entry with its kind, path and switch (or "System Required"). Layout
// only; the logic lives in StartupManagerViewModel and SystemScreenRules.

#include <QPointer>
#include <QWidget>

#include "tools/system/StartupItem.h"

class StartupManagerViewModel;
class QLineEdit;
class QVBoxLayout;

class StartupManagerView : public QWidget {
    Q_OBJECT
public:
    explicit StartupManagerView(StartupManagerViewModel* viewModel, QWidget* parent = nullptr);

    QWidget* itemRow(const StartupItem& item);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* buildTitleBlock();
    QWidget* buildContent();

    QPointer<StartupManagerViewModel> m_vm;
    QVBoxLayout* m_title = nullptr;
    QVBoxLayout* m_content = nullptr;
    QLineEdit* m_filter = nullptr;  // never rebuilt, so typing keeps its focus
};
