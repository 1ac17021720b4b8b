// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the extensions screen shows and does: the add-ons of the last scan, the kind and name
// filters, the selection of removable ones, the scan and the removal of the selection through the
// deletion engine (followed by a fresh scan and a toast).

#include <QDateTime>
#include <QHash>
#include <QList>
#include <functional>
#include <optional>

#include "core/ChosenDeletion.h"
#include "core/CleanResult.h"
#include "core/ScannedItem.h"
#include "shell/ToolServices.h"
#include "shell/tools/ToolViewModel.h"
#include "style/Theme.h"
#include "toolkit/CleanFlow.h"
#include "toolkit/IrreversibleGate.h"
#include "toolkit/ScanRunner.h"
#include "tools/system/ExtensionItem.h"
#include "tools/system/SystemScreenRules.h"

class ExtensionsManagerViewModel : public ToolViewModel {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY itemsChanged)

public:
    struct Dependencies {
        std::function<QList<ExtensionItem>()> scan;  // runs on a worker
        // Removes the records (each a user-level add-on) in the mode; runs on a worker.
        std::function<CleanResult(const QList<ScannedItem>& records, const ChosenDeletion& how)> remove;
        // The given add-ons measured again as they are now (sizes, what the removal keeps); runs
        // on a worker. None: they are taken as the scan measured them.
        std::function<QList<ExtensionItem>(const QList<ExtensionItem>& items)> measure;
        ToolServices services;
        static Dependencies standard();
    };

    explicit ExtensionsManagerViewModel(QObject* parent = nullptr);
    ExtensionsManagerViewModel(Dependencies dependencies, QObject* parent = nullptr);

    // --- The shell's commands (see ToolViewModel) ---------------------------------------------
    Commands answeredCommands() const override { return Command::scanOrRefresh; }
    bool hasWorkFor(Command) const override { return true; }  // a scan always has its folders
    void scanOrRefresh() override;

    const QList<ExtensionItem>& items() const { return m_items; }
    bool isLoading() const { return m_scans.isRunning(); }
    // Whether a removal is under way (a second one is not started meanwhile).
    bool isRemoving() const { return m_removal.isCleaning(); }
    std::optional<ExtensionKind> selectedKind() const { return m_selectedKind; }
    void setSelectedKind(std::optional<ExtensionKind> kind);
    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& query);
    std::optional<QDateTime> lastScannedDate() const { return m_lastScannedDate; }

    // The mode a removal started now would use.
    DeletionMode deletionMode() const { return m_deps.services.mode(); }

    QList<ExtensionItem> filteredItems() const;
    // Selected, removable items among the filtered ones.
    int selectedCount() const;

    void toggleSelection(const QString& id);
    void scanExtensions();
    // Whether the selection holds the user's own scripts, which are removed only once confirmed.
    bool selectionHoldsUsersOwnWork() const;
    // The question before such a selection goes to the Trash: every item the removal moves, named
    // (the scripts apart), and a button that says the act.
    SystemScreenRules::OwnWorkQuestion ownWorkTrashQuestion() const {
        return SystemScreenRules::extensionsOwnWorkTrashQuestion(m_items);
    }
    // Removes the selection; when it holds the user's own scripts and that is not confirmed, or
    // when the mode is permanent and the user's yes to a permanent delete is not given, asks for it
    // (confirmationNeeded) and removes nothing.
    void removeSelected(bool usersOwnWorkConfirmed = false, std::optional<platform::Consent> yes = std::nullopt);
    // Before a removal for good: measures the selection again on a worker, shows what it found (an
    // add-on the removal now keeps is unticked, with why), and hands `ask` the question stating what
    // the removal will do now. When nothing selected would go, says so instead of asking.
    void askToRemoveForGood(std::function<void(const IrreversibleGate::Question&)> ask);
    void revealInFileManager(const QString& path) const;

    // The toast text of a removal: what went, then each add-on left in place by its name (`names`,
    // by path; its last path component where none is given) with why, as far as the engine knows.
    static QString removalMessage(DeletionMode mode, const CleanResult& result, const QHash<QString, QString>& names = {});

signals:
    void itemsChanged();
    void isLoadingChanged();
    void selectedKindChanged();
    void searchQueryChanged();
    void lastScannedDateChanged();
    void removalFinished();
    void confirmationNeeded();

private:
    void startScan(std::function<void()> then);

    Dependencies m_deps;
    QList<ExtensionItem> m_items;
    bool m_measuring = false;  // the selection is being measured for its question
    std::optional<ExtensionKind> m_selectedKind;
    QString m_searchQuery;
    std::optional<QDateTime> m_lastScannedDate;
    ScanRunner m_scans{this, [this] { emit isLoadingChanged(); }, ScanRunner::Decides::lastToEnd};
    CleanFlow m_removal{this, m_scans, {}, [this](const QHash<QString, QString>& refused) {
                            if (selection::untick(m_items, refused.keys())) emit itemsChanged();
                        }};
};
