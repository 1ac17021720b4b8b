// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The savings section's screen: the header with "Run Zeruv Iror" and "Reset Stats", then the
// startup-disk card, the three lifetime pillars, the category breakdown and the cleanup history,
// all drawn from the savings ledger and the latest metrics. It starts no work of its own.

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "shell/NavigationSection.h"
#include "style/Theme.h"

class AppState;
class StatsTrackerService;
class QLabel;
class QPushButton;
class QScrollArea;
class CategoryPanel;
class HistoryPanel;
class StatPillar;
class StorageCard;

class SavingsStatsView : public QWidget {
    Q_OBJECT
public:
    using SoundPlayer = std::function<void(Theme::SoundName)>;
    // `playSound` defaults to the system sounds, silent while sound effects are off.
    SavingsStatsView(AppState& appState, StatsTrackerService& stats, QWidget* parent = nullptr,
                     SoundPlayer playSound = {});

    // Switches straight to a tool's section (no navigation-history entry) and plays "Tink".
    void jumpTo(NavigationSection section);
    // Presents the reset confirmation; "Reset Everything" clears the ledger, "Cancel" nothing.
    void requestReset();

    QMessageBox* resetAlert() const { return m_resetAlert; }
    QScrollArea* scrollArea() const { return m_scroll; }
    StorageCard* storageCard() const { return m_storage; }
    QList<StatPillar*> pillars() const { return m_pillars; }
    CategoryPanel* categoryPanel() const { return m_categories; }
    HistoryPanel* historyPanel() const { return m_history; }
    QPushButton* runSmartScanButton() const { return m_runButton; }
    QPushButton* resetButton() const { return m_resetButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildHeader();
    void refreshLedger();
    void refreshMetrics();
    void restyle();

    AppState& m_appState;
    StatsTrackerService& m_stats;
    SoundPlayer m_playSound;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QPushButton* m_runButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QScrollArea* m_scroll = nullptr;
    StorageCard* m_storage = nullptr;
    QList<StatPillar*> m_pillars;
    CategoryPanel* m_categories = nullptr;
    HistoryPanel* m_history = nullptr;
    QPointer<QMessageBox> m_resetAlert;
};
