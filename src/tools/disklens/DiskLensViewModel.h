// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state behind the disk lens: the analysed trees (cached per folder), the folder the centre
// stage shows, the selected item, the kind filter, search and sort with the kind search that looks
// below the folder, and the cleanup stage with its deletions. Lives on the main thread; every walk,
// search and deletion runs on a worker and comes back through a queued call, and results that a
// newer request has overtaken are dropped.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "core/DiskFileType.h"
#include "core/DiskNode.h"
#include "platform/Consent.h"
#include "shell/tools/ToolViewModel.h"
#include "toolkit/IrreversibleQuestions.h"
#include "tools/disklens/DiskLensEnvironment.h"
#include "tools/disklens/DiskLensMediaSearch.h"
#include "tools/disklens/DiskLensModes.h"
#include "tools/disklens/InspectorRules.h"

class DiskLensViewModel : public ToolViewModel {
    Q_OBJECT
    Q_PROPERTY(bool isAnalyzing READ isAnalyzing NOTIFY isAnalyzingChanged)
    Q_PROPERTY(bool isLoadingFolder READ isLoadingFolder NOTIFY isLoadingFolderChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isFilteringMedia READ isFilteringMedia NOTIFY isFilteringMediaChanged)
    Q_PROPERTY(bool isCleaning READ isCleaning NOTIFY isCleaningChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)

public:
    // The tree of every entry holds the sizes and counts; nodes are made for the folder on view's
    // entries (each card's count comes from the tree) and for a selected folder's entries (the
    // inspector's largest items), so a tree of millions of files costs the compact tree and a node
    // per entry shown, not a node per file.
    static constexpr int kFirstLoadDepth = 1;
    static constexpr int kOpenFolderDepth = 1;

    explicit DiskLensViewModel(QObject* parent = nullptr);
    DiskLensViewModel(DiskLensEnvironment environment, QObject* parent = nullptr);

    // --- The shell's commands (see ToolViewModel) ---------------------------------------------
    Commands answeredCommands() const override { return Command::scanOrRefresh; }
    bool hasWorkFor(Command) const override { return true; }  // a scan always has its folder
    void scanOrRefresh() override;
    bool canStepBack() const override;
    void stepBack() override;

    // --- State -----------------------------------------------------------------------------
    DiskNode::Ptr rootNode() const { return m_root; }
    DiskNode::Ptr currentNode() const { return m_current; }
    DiskNode::Ptr selectedNode() const { return m_selected; }
    void setSelectedNode(const DiskNode::Ptr& node);
    DiskViewMode viewMode() const { return m_viewMode; }
    void setViewMode(DiskViewMode mode);
    DiskSortMode sortMode() const { return m_sortMode; }
    void setSortMode(DiskSortMode mode);
    DiskRightPanelTab activeRightTab() const { return m_rightTab; }
    void setActiveRightTab(DiskRightPanelTab tab);
    DiskFileType fileTypeFilter() const { return m_filter; }
    void setFileTypeFilter(DiskFileType kind);
    QString searchQuery() const { return m_query; }
    void setSearchQuery(const QString& query);
    bool isAnalyzing() const { return m_isAnalyzing; }
    // The folder the running (or last) analysis walks.
    QString analyzingFolder() const { return m_analyzingFolder; }
    // A folder's entries are being listed before it opens.
    bool isLoadingFolder() const { return m_isLoadingFolder; }
    bool isLoading() const { return m_isAnalyzing || m_isLoadingFolder; }
    bool isCleaning() const { return m_cleansRunning > 0; }
    // Whether files of a tree shown are still read for a credential they may be.
    bool isCheckingContents() const { return !m_headsRead.isEmpty(); }
    const QList<DiskNode::Ptr>& stagedForTrash() const { return m_staged; }
    // When the figures shown were last brought up to date: by a walk, or by a removal applied to them.
    std::optional<QDateTime> lastScannedDate() const { return m_lastScanned; }
    const QList<DiskNode::Ptr>& filteredChildren() const { return m_filtered; }
    bool isFilteringMedia() const { return m_isFilteringMedia; }
    // The kind search behind the shown entries stopped at its cap with more matches left out.
    bool filteredIsCut() const { return m_filteredCut; }
    // The folder on view's size as the screen shows it ("at least …" when partial) and the
    // tooltip saying why; empty before a tree is shown.
    QString currentSizeText() const;
    QString currentSizeTooltip() const;
    QString homeDirectory() const;
    // The user's deletion mode as it stands now.
    DeletionMode deletionMode() const;

    // --- Navigation ------------------------------------------------------------------------
    void analyzeDirectory(const QString& folderPath, bool forceRescan);
    // A folder the user picked: analysed, or, while another folder is still being read, left
    // unopened with a word saying so.
    void analyzeChosenFolder(const QString& folderPath);
    bool isDeepInSubfolders() const;
    // Walks the folder on view again and puts the result in place, staying on that folder (the
    // root on view is analysed again whole).
    void rescanCurrentFolder();
    void zoomInto(const DiskNode::Ptr& node);
    void zoomOut();
    void zoomToHome();

    // --- Filtering -------------------------------------------------------------------------
    void recalculateFilteredChildren();

    // --- Staging and cleanup ---------------------------------------------------------------
    // Whether the item may be staged or deleted at all: never "/", the home folder, the root on
    // view or a folder holding one of them, never another volume's mount point, never a protected
    // system place.
    bool canRemove(const DiskNode::Ptr& node) const;
    // The one answer for an item, from its badge to the act: what the inspector's badge says,
    // whether the dock, the stage ring and a clean offer and act on it, and why not when they do
    // not. A place the guard locks is never offered; an item the search or kind filter hides is
    // not acted on until it is shown again.
    struct Verdict {
        SafetyEvaluation evaluation;
        bool removable = false;
        bool hidden = false;  // kept only because the search or the kind filter hides it
        QString whyKept;      // empty when removable
        // The rule that keeps it, which the dock's notice names (when not removable).
        InspectorRules::KeptReason keptBy = InspectorRules::KeptReason::locked;
    };
    Verdict verdictFor(const DiskNode::Ptr& node) const;
    // Whether the item is among what the centre stage shows now: the folder on view, or an entry
    // the search and the kind filter let through (the ranked list shows every entry of the folder).
    bool isShown(const DiskNode::Ptr& node) const;
    bool isStaged(const QString& id) const;
    void stageItem(const DiskNode::Ptr& node);
    void unstageItem(const DiskNode::Ptr& node);
    void clearStage();
    // Every shown entry that can be staged is staged (and there is at least one).
    bool allShownStaged() const;
    // Stages every shown entry, or unstages them all when all are staged.
    void toggleStageAllShown();
    // Staged items counted once when a staged folder holds another staged item.
    int stagedCount() const;
    // The staged items as a permanent question names them: each with its size and what it holds by
    // kind, told from the names in the lens's own tree (nothing is read again).
    QList<IrreversibleQuestions::QuestionEntry> stagedEntries() const;
    // One item as a permanent question names it, in the same way.
    IrreversibleQuestions::QuestionEntry questionEntry(const DiskNode::Ptr& node) const;
    // What removing the staged items frees (DiskTreeEdits::freedSize).
    qint64 stagedTotalBytes() const;
    // Removes one item, or everything staged, in the deletion mode of the moment. In permanent mode
    // only with the user's yes to a permanent delete (the screen asks through the irreversible
    // gate); without it nothing is touched.
    void quickCleanItem(const DiskNode::Ptr& node, std::optional<platform::Consent> yes = std::nullopt);
    void cleanStagedItems(std::optional<platform::Consent> yes = std::nullopt);
    // Takes out of every loaded tree the nodes of paths removed elsewhere (exact bytes: another
    // screen's clean, the shredder, an emptied Trash), lowering each ancestor by the removed node's
    // size. A removed name whose data has another name has its bytes counted again where that name
    // is: each tree holding it is walked again.
    void dropRemovedPaths(const QList<QByteArray>& paths);

    // Sounds of the screen's own controls (a filter, a tab, a preview), through the tool's services.
    void play(Theme::SoundName sound) const;

signals:
    void treeChanged();             // root, current folder or scan date
    void selectionChanged();
    void filteredChildrenChanged();
    void sizesChanged();            // nodes were re-totalled in place
    void stagedChanged();
    void viewModeChanged();
    void sortModeChanged();
    void fileTypeFilterChanged();
    void searchQueryChanged();
    void activeRightTabChanged();
    void isAnalyzingChanged();
    void isLoadingFolderChanged();
    void isLoadingChanged();
    void isFilteringMediaChanged();
    void isCleaningChanged();
    void verdictsChanged();         // what a folder holds became known: its verdict may differ now

private:
    void showTree(const DiskNode::Ptr& tree);
    // Reads, on a worker, the heads of the files of the tree shown whose names cannot tell whether
    // they are a credential; until they are read, no folder of it is offered.
    void readHeadsOf(const DiskNode::Ptr& tree);
    bool headsBeingRead(const DiskNode::Ptr& node) const;
    void setCurrentNode(const DiskNode::Ptr& node);
    void selectFirstChildOf(const DiskNode::Ptr& folder);
    void setAnalyzing(bool on);
    void setLoadingFolder(bool on);
    void setFilteringMedia(bool on);
    void setFiltered(QList<DiskNode::Ptr> list, bool cut = false);
    void startMediaSearch(const QString& key);
    QStringList scanRoots() const;
    void runClean(const QList<DiskNode::Ptr>& nodes, bool single, const std::optional<platform::Consent>& yes);
    void applyDeletion(const QSet<QString>& deletedPaths, const QHash<QString, DiskNode::Ptr>& remeasured,
                       const QHash<QString, DiskNode::Ptr>& resized,
                       const QHash<QByteArray, std::shared_ptr<DiskTree>>& trashes = {});
    // Every tree the lens holds (the one on view and those kept per folder).
    QList<DiskNode::Ptr> heldTrees() const;
    // Walks again the Trash folders that lie inside a held tree and the trees given in `recount`
    // (whose files with other names lost one), and puts them in place.
    void remeasureAfterRemoval(const QStringList& recount);
    // The verdict without the question of what is shown.
    Verdict removalVerdict(const DiskNode::Ptr& node) const;
    // Stages the item when its verdict allows; false (and nothing staged) otherwise. `byHand`: the
    // user staged this very entry, one by one, rather than by staging everything shown.
    bool stageIfRemovable(const DiskNode::Ptr& node, bool byHand);
    // Whether the item holds the user's data or a sign-in, or is one: a folder by its tree's
    // verdict, a file by the judgement the deletion engine applies to it. A select-all never
    // stages such an item; only a pick by hand does.
    bool holdsWhatIsTheirs(const DiskNode::Ptr& node) const;
    // The user's own folders (every folder `user-dirs.dirs` names, Documents, Downloads...), as set
    // and where they lead: a select-all never stages one, whatever its tree's verdict.
    QSet<QString> userFoldersNow() const;
    // Whether a select-all leaves the item for a pick by hand: it holds what is the user's, or is
    // one of `userFolders`.
    bool leftForHandPick(const DiskNode::Ptr& node, const QSet<QString>& userFolders) const;

    DiskLensEnvironment m_env;
    DiskNode::Ptr m_root;
    DiskNode::Ptr m_current;
    DiskNode::Ptr m_selected;
    DiskViewMode m_viewMode = DiskViewMode::folders;
    DiskSortMode m_sortMode = DiskSortMode::bySize;
    DiskRightPanelTab m_rightTab = DiskRightPanelTab::details;
    DiskFileType m_filter = DiskFileType::all;
    QString m_query;
    bool m_isAnalyzing = false;
    QString m_analyzingFolder;
    bool m_isLoadingFolder = false;
    bool m_isFilteringMedia = false;
    int m_cleansRunning = 0;
    QList<DiskNode::Ptr> m_staged;
    // The staged items the user staged one by one, by id: only these go as picked by hand.
    QSet<QString> m_stagedByHand;
    // What holdsWhatIsTheirs found of a file, by id, with the generation of the tree it was asked in.
    mutable QHash<QString, std::pair<quint64, bool>> m_fileHolds;
    // Paths this screen is deleting now: its own clean re-totals them by what really went.
    QStringList m_ownCleanPaths;
    std::optional<QDateTime> m_lastScanned;
    QList<DiskNode::Ptr> m_filtered;
    bool m_filteredCut = false;

    QHash<QString, DiskNode::Ptr> m_treeCache;
    QHash<QString, DiskLensMediaSearch::MatchingFiles> m_mediaCache;
    QSet<QString> m_mediaSearchesRunning;
    QSet<const DiskTree*> m_headsRead;  // the trees whose files' heads a worker is reading
    quint64 m_navigationGeneration = 0;  // a folder opening applies only while it is the newest move
    quint64 m_treeEpoch = 0;             // bumped by every deletion: older kind searches are stale
};
