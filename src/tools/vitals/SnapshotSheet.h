// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The snapshot sheet of the vitals screen: a preview of the performance snapshot card with
// buttons to copy it to the clipboard or save it as a PNG in the Downloads folder. It follows
// the view model's application list while open; closing it clears the view model's flag.

#include <QDialog>
#include <QPointer>

#include "monitoring/SystemMetrics.h"

class VitalsViewModel;
class QLabel;
class QPushButton;

class SnapshotSheet : public QDialog {
public:
    SnapshotSheet(VitalsViewModel& vm, SystemMetrics metrics, bool isDark, QWidget* parent = nullptr);
    void setMetrics(const SystemMetrics& metrics);

    // The two buttons' actions (the tests press them).
    bool copyToClipboard();
    std::optional<QString> saveToDownloads();
    // The line under the buttons that says why the last copy or save failed; hidden after one that worked.
    QLabel* problemLabel() const { return m_problem; }

protected:
    void done(int result) override;

private:
    void renderPreview();
    void setButtonLabel(QPushButton* button, const QString& icon, const QString& title);
    void showProblem(const QString& problem);

    QPointer<VitalsViewModel> m_vm;
    SystemMetrics m_metrics;
    bool m_dark;
    QLabel* m_preview = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_save = nullptr;
    QLabel* m_problem = nullptr;
};
