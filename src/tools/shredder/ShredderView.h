// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shredder's screen: collect files and folders (drop or pick), review them with their sizes,
// choose the method, confirm, watch the run, then see the completion card. All state lives in
// the view model; the screen lays it out.

#include <QPointer>
#include <QWidget>

class QComboBox;
#include <QFileDialog>
class QLabel;
class QListView;
#include <QMessageBox>
class QProgressBar;
class QPushButton;
class QStackedWidget;
class ShredDropCanvas;
class ShredItemListModel;
#include "tools/shredder/ShredderCompletionView.h"
class ShredderViewModel;

class ShredderView : public QWidget {
    Q_OBJECT
public:
    explicit ShredderView(ShredderViewModel* viewModel, QWidget* parent = nullptr);

    // Shows the file picker; the chosen paths go to the view model in one call.
    void selectFilesViaPanel();
    // Measures the list again, then presents the "Permanently Shred" confirmation about it.
    void confirmShred();

    // For tests and the screen tour.
    QPushButton* addFilesButton() const { return m_addFiles; }
    QPushButton* clearListButton() const { return m_clearList; }
    QPushButton* shredButton() const { return m_shred; }
    QComboBox* methodPicker() const { return m_method; }
    QWidget* modeBar() const { return m_modeBar; }
    QWidget* progressBar() const { return m_progressBar; }
    QWidget* bottomBar() const { return m_bottomBar; }
    QLabel* countBadge() const { return m_badge; }
    QLabel* totalsLabel() const { return m_totals; }
    QLabel* percentageLabel() const { return m_percentage; }
    ShredDropCanvas* dropCanvas() const { return m_canvas; }
    QListView* itemsList() const { return m_list; }
    ShredderCompletionView* completionCard() const { return m_card; }
    QWidget* shownContent() const;
    QMessageBox* confirmAlert() const { return m_confirm; }
    QFileDialog* filePanel() const { return m_panel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildModeBar();
    QWidget* buildProgressBar();
    QWidget* buildBottomBar();
    void refresh();
    void refreshSummary();
    // Asks the gate's question about the list as it was just measured.
    void askToShred();
    void restyle();

    ShredderViewModel* m_vm;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_badge = nullptr;
    QPushButton* m_addFiles = nullptr;
    QWidget* m_modeBar = nullptr;
    QWidget* m_modeDivider = nullptr;
    QLabel* m_modeLabel = nullptr;
    QComboBox* m_method = nullptr;
    QPushButton* m_clearList = nullptr;
    QWidget* m_progressBar = nullptr;
    QWidget* m_progressDivider = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_percentage = nullptr;
    QProgressBar* m_progress = nullptr;
    QStackedWidget* m_content = nullptr;
    ShredDropCanvas* m_canvas = nullptr;
    QListView* m_list = nullptr;
    ShredItemListModel* m_model = nullptr;
    QPointer<ShredderCompletionView> m_card;
    QWidget* m_bottomBar = nullptr;
    QWidget* m_bottomDivider = nullptr;
    QLabel* m_totals = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_shred = nullptr;
    QPointer<QMessageBox> m_confirm;
    bool m_measuringForQuestion = false;
    QPointer<QFileDialog> m_panel;
};
