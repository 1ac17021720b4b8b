// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application uninstaller screen: header with the count badge, search and Rescan, the filter
// chips, then the loading view, the empty prompt or the card list beside the inspector, the
// batch bar with its confirmation, and the overlay while an uninstall runs. Layout only.

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "tools/uninstaller/LiveTelemetry.h"

class AppCardListView;
class AppInspectorPane;
class QLabel;
class QPushButton;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;
class UninstallerViewModel;

class AppUninstallerView : public QWidget {
    Q_OBJECT
public:
    // `fetch` stands in for the process engine in tests; by default the real one is sampled.
    explicit AppUninstallerView(UninstallerViewModel* viewModel, LiveTelemetrySampler::Fetch fetch = {},
                                QWidget* parent = nullptr);

    AppCardListView* cardList() const { return m_list; }
    AppInspectorPane* inspector() const { return m_inspector; }
    QWidget* batchBar() const { return m_batchBar; }
    QWidget* overlay() const { return m_overlay; }
    QStackedWidget* content() const { return m_content; }
    QMessageBox* batchConfirmDialog() const { return m_batchConfirm; }
    // Checks that the ticked removals can go ahead, then asks through the irreversible gate.
    void showBatchConfirm();
    QMessageBox* forceQuitDialog() const { return m_forceQuestion; }
    void showForceQuitQuestion(const QString& appName);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildChips();
    QWidget* buildSplit(LiveTelemetrySampler::Fetch fetch);
    QWidget* buildOverlay();
    void refreshHeader();
    void refreshChips();
    void refreshState();
    void refreshBatchBar();
    void refreshSelection();

    QPointer<UninstallerViewModel> m_vm;
    QLabel* m_badge = nullptr;
    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_chips = nullptr;
    QStackedWidget* m_content = nullptr;
    QStackedWidget* m_rightPane = nullptr;
    AppCardListView* m_list = nullptr;
    AppInspectorPane* m_inspector = nullptr;
    QWidget* m_batchDivider = nullptr;
    QWidget* m_batchBar = nullptr;
    QLabel* m_batchText = nullptr;
    QPushButton* m_batchButton = nullptr;
    QWidget* m_batchBusy = nullptr;  // shown while the ticked removals are checked
    QWidget* m_overlay = nullptr;
    QLabel* m_overlayText = nullptr;
    QPointer<QMessageBox> m_batchConfirm;
    void askBatch(const QStringList& refused);
    QPointer<QMessageBox> m_forceQuestion;
};
