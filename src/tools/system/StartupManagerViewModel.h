// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the startup-items screen shows and does: the entries of the last scan, the filter text,
// the scan, and switching one entry off or on with a toast and a sound for the outcome.

#include <QDateTime>
#include <QList>
#include <functional>
#include <optional>

#include "shell/ToolServices.h"
#include "shell/tools/ToolViewModel.h"
#include "style/Theme.h"
#include "toolkit/ScanRunner.h"
#include "tools/system/StartupManagerService.h"

class StartupManagerViewModel : public ToolViewModel {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)

public:
    struct Dependencies {
        std::function<QList<StartupItem>()> scan;  // runs on a worker
        std::function<std::optional<StartupSwitchError>(const StartupItem&, bool enable)> toggle;  // worker
        ToolServices services;
        static Dependencies standard();
    };

    explicit StartupManagerViewModel(QObject* parent = nullptr);
    StartupManagerViewModel(Dependencies dependencies, QObject* parent = nullptr);

    // --- The shell's commands (see ToolViewModel) ---------------------------------------------
    Commands answeredCommands() const override { return Command::scanOrRefresh; }
    bool hasWorkFor(Command) const override { return true; }  // a scan always has its folders
    void scanOrRefresh() override;

    const QList<StartupItem>& items() const { return m_items; }
    bool isLoading() const { return m_scans.isRunning(); }
    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& query);
    std::optional<QDateTime> lastScannedDate() const { return m_lastScannedDate; }

    QList<StartupItem> filteredItems() const;
    int enabledCount() const;

    void loadStartupItems();
    void toggleItem(const StartupItem& item);
    void disableItem(const StartupItem& item) { toggleItem(item); }

    // The list after a switch: every entry shown keeps its place and takes its state from
    // `rescanned`, an entry no longer found leaves and one found anew follows at the end. The
    // order of a scan (enabled first) comes back only with the next Rescan, so nothing moves under
    // the pointer between two clicks.
    static QList<StartupItem> keptInPlace(const QList<StartupItem>& shown, const QList<StartupItem>& rescanned);

    // The toast message after a successful switch.
    static QString switchedMessage(const QString& name, bool nowEnabled);

signals:
    void itemsChanged();
    void isLoadingChanged();
    void searchQueryChanged();
    void lastScannedDateChanged();
    void toggleFinished();

private:
    Dependencies m_deps;
    QList<StartupItem> m_items;
    QString m_searchQuery;
    std::optional<QDateTime> m_lastScannedDate;
    ScanRunner m_scans{this, [this] { emit isLoadingChanged(); }, ScanRunner::Decides::lastToEnd};
};
