// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The maintenance screen: header with the selection and run buttons, then one row per routine
// with its check box, icon, texts, status and its own Run button. Layout only; the logic lives in
// MaintenanceViewModel and SystemScreenRules.

#include <QPointer>
#include <QWidget>

#include "tools/system/MaintenanceTask.h"

class MaintenanceViewModel;
class QVBoxLayout;

class MaintenanceView : public QWidget {
    Q_OBJECT
public:
    explicit MaintenanceView(MaintenanceViewModel* viewModel, QWidget* parent = nullptr);

    QWidget* taskRow(const MaintenanceTaskState& state);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* buildHeader();

    QPointer<MaintenanceViewModel> m_vm;
    QVBoxLayout* m_header = nullptr;
    QVBoxLayout* m_rows = nullptr;
};
