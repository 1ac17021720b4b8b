// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/DiskLensViewModel.h"
#include "style/Formatters.h"

#include <QDir>

#include "core/CleanOutcome.h"
#include "core/DiskTree.h"
#include "core/holdings/ContentKinds.h"
#include "core/RemovalAnnouncer.h"
#include "core/SizeScanner.h"
#include "core/PathText.h"
#include "platform/Locations.h"
#include "platform/files/PathResolution.h"
#include "platform/machine/MemoryPressure.h"
#include "tools/disklens/DiskLensFiltering.h"
#include "tools/disklens/DiskLensScreenRules.h"
#include "tools/disklens/DiskTreeEdits.h"
#include "toolkit/CleanSentences.h"
#include "toolkit/RecordedRemoval.h"
#include "platform/Symbols.h"
#include "core/MainThreadHandoff.h"



namespace {

// What one deletion run hands back from its worker: the records sent, the engine's answer, the
// folders that partly went, measured again, and the loaded trees measured again where bytes the
// lens counted in a deleted item stay on the disk under another name. Local to this file: the
// deletion engine's own outcome type is another thing, and two types of one name in one program
// share one destructor.
struct DeletionRun {
    QList<ScannedItem> records;
    CleanResult result;
    QHash<QString, DiskNode::Ptr> remeasured;
    QHash<QString, DiskNode::Ptr> resized;  // by the tree's root path
    QHash<QByteArray, std::shared_ptr<DiskTree>> trashes;  // Trash folders inside the trees, walked again
};

// The record handed to the deletion engine for one node (built on the worker: the risk tag asks
// the guard, which reads the file system).
ScannedItem recordFor(const QString& path, const QByteArray& nativePath, qint64 size, bool isDirectory, bool safe,
                      const std::optional<platform::WalkedPlace>& walked, bool pickedByHand) {
    ScannedItem item(path, size, isDirectory, std::nullopt, ScanCategoryID::largeFiles,
                     safe ? SafetyLevel::caution : SafetyLevel::danger, true);
    item.nativePath = nativePath;  // the walk's exact bytes, whatever the text shows
    item.walked = walked;
    // Staged one by one in the lens, where it is shown by its own name: theirs to remove. An entry
    // that went in with everything shown was not looked at by itself.
    item.pickedByHand = pickedByHand;
    return item;
}

// A failed item of which something went: a folder emptied in part (a busy entry, a mount inside).
bool wentInPart(const CleanItemResult& item) {
    return item.status == CleanItemStatus::failed &&
           (item.reason == CleanItemReason::partlyRemoved || item.reason == CleanItemReason::holdsMount ||
            item.freedBytes > 0);
}

struct NodeFacts {
    QString path;
    QByteArray nativePath;
    qint64 size = 0;
    bool isDirectory = false;
    // Where the walk saw it: the engine acts only while the entry there is still that one.
    std::optional<platform::WalkedPlace> walked;
    bool pickedByHand = false;  // the user picked this very entry, one by one
};

NodeFacts factsOf(const DiskNode& node) {
    return NodeFacts{node.url, node.nativePath(), node.size, node.isDirectory, node.walkedPlace()};
}

// Why a single item stayed, in the desktop's words: "check permissions" only where the file
// system itself refused.
QString whyItStayed(const CleanItemResult* item, const QString& shownName) {
    const QString name = PathText::inSentence(shownName);
    switch (item ? item->reason : CleanItemReason::error) {
        case CleanItemReason::changedSinceScan:
            return QStringLiteral("'%1' changed since the scan, so it was left in place.").arg(name);
        case CleanItemReason::notAdmitted:
            return QStringLiteral("The safety rules keep '%1'.").arg(name);
        case CleanItemReason::onIgnoreList:
            return QStringLiteral("'%1' is on your ignore list, so it was left in place.").arg(name);
        case CleanItemReason::throughLink:
            return QStringLiteral("'%1' is reached through a symbolic link, so it was left in place.").arg(name);
        case CleanItemReason::mountPoint:
            return QStringLiteral("'%1' is a mounted folder or lies beyond one, so it was left in place.").arg(name);
        case CleanItemReason::holdsMount:
            return QStringLiteral("'%1' holds a mounted folder, so it was left in place.").arg(name);
        case CleanItemReason::holdsCredential:
        case CleanItemReason::holdsUserData:
            return QStringLiteral("'%1' was left in place: it %2, which is never removed with it.")
                .arg(name, item->heldCredential);
        case CleanItemReason::linksUnread:
            return QStringLiteral("'%1' was left in place: the links of a protected place could not all be read, so it "
                                  "might be where one leads.").arg(name);
        case CleanItemReason::notConfirmed:
            return QStringLiteral("'%1' was not deleted: the deletion was not confirmed.").arg(name);
        case CleanItemReason::noUsableTrash:
            return QStringLiteral("'%1' was left in place: your Trash leads to a folder that is no Trash, so nothing "
                                  "is moved into it.").arg(name);
        case CleanItemReason::noRoomInTrash:
            return QStringLiteral("'%1' was left in place: its disk is full, with no room for the Trash's record of it.")
                .arg(name);
        case CleanItemReason::markedImmutable:
            // Its own mark, or one the walk found on an entry inside it.
            return QStringLiteral("'%1' was left in place: %2.")
                .arg(name, item ? keptBecause(*item) : keptBecause(CleanItemReason::markedImmutable));
        default:
            // What the system answered, in the words every clean says it in.
            if (item && saysWhy(*item)) return QStringLiteral("'%1' was left in place: %2.").arg(name, keptBecause(*item));
            return QStringLiteral("Check permissions for '%1'.").arg(name);
    }
}

// The fresh walks of the Trash folders that lie inside a held tree, by their path's bytes: a move
// to the Trash takes bytes from one place of the tree to another.
QHash<QByteArray, std::shared_ptr<DiskTree>> walkTrashesInside(const QStringList& trashes, const QStringList& roots) {
    QHash<QByteArray, std::shared_ptr<DiskTree>> walked;
    for (const QString& trash : trashes) {
        const bool inside = std::any_of(roots.begin(), roots.end(), [&](const QString& root) {
            return trash != root && DiskTreeEdits::isSameOrInside(trash, root);
        });
        if (!inside) continue;
        const QByteArray bytes = PathText::exactBytes(PathText::standardized(trash));
        if (auto fresh = DiskTree::walk(bytes)) walked.insert(bytes, std::move(fresh));
    }
    return walked;
}

}  // namespace

DiskLensViewModel::DiskLensViewModel(QObject* parent) : DiskLensViewModel(DiskLensEnvironment::standard(), parent) {}

DiskLensViewModel::DiskLensViewModel(DiskLensEnvironment environment, QObject* parent)
    : ToolViewModel(parent), m_env(std::move(environment)) {
    connect(this, &DiskLensViewModel::isAnalyzingChanged, this, &DiskLensViewModel::isLoadingChanged);
    connect(this, &DiskLensViewModel::isLoadingFolderChanged, this, &DiskLensViewModel::isLoadingChanged);
    connect(&RemovalAnnouncer::shared(), &RemovalAnnouncer::itemsRemoved, this, &DiskLensViewModel::dropRemovedPaths);
}

QList<DiskNode::Ptr> DiskLensViewModel::heldTrees() const {
    QList<DiskNode::Ptr> trees = m_treeCache.values();
    if (m_root && !trees.contains(m_root)) trees << m_root;
    return trees;
}

void DiskLensViewModel::dropRemovedPaths(const QList<QByteArray>& paths) {
    const QList<DiskNode::Ptr> trees = heldTrees();
    QSet<QString> listed;
    QStringList recount;
    for (QByteArray bytes : paths) {
        while (bytes.size() > 1 && bytes.endsWith('/')) bytes.chop(1);
        const QString path = PathText::exactText(bytes);
        if (RemovalAnnouncer::isCovered(path, m_ownCleanPaths)) continue;
        for (const auto& tree : trees) {
            // Anywhere in the tree of every entry, whether or not the lens made a node of it.
            const DiskTree::Index at = tree->tree ? tree->tree->find(bytes) : DiskTree::kNone;
            if (at == DiskTree::kNone || at == DiskTree::kRoot) continue;
            listed.insert(path);
            // The lens counts a file of several names at one of them: with one name gone, its
            // bytes may now belong where another name is, which only a walk can tell.
            if (tree->tree->holdsFileOfSeveralNames(at) && !recount.contains(tree->url)) recount << tree->url;
        }
    }
    if (listed.isEmpty()) return;
    applyDeletion(listed, {}, {});
    // What went may have gone to a Trash inside a held tree.
    remeasureAfterRemoval(recount);
}

void DiskLensViewModel::remeasureAfterRemoval(const QStringList& recount) {
    if (!m_env.trashFolders && (recount.isEmpty() || !m_env.buildTree)) return;
    QStringList roots;
    for (const auto& tree : heldTrees()) roots << tree->url;
    ++m_cleansRunning;
    emit isCleaningChanged();
    auto trashFolders = m_env.trashFolders;
    auto build = m_env.buildTree;
    struct Remeasured {
        QHash<QByteArray, std::shared_ptr<DiskTree>> trashes;
        QHash<QString, DiskNode::Ptr> resized;
    };
    // A measure of the Trashes and trees: removes nothing.
    runOffMainThread(
        this,
        [trashFolders, build, roots, recount] {
            Remeasured done;
            if (trashFolders) done.trashes = walkTrashesInside(trashFolders(), roots);
            if (build)
                for (const QString& root : recount) done.resized.insert(root, build(root, kFirstLoadDepth));
            return done;
        },
        [this](Remeasured done) {
            --m_cleansRunning;
            emit isCleaningChanged();
            if (done.trashes.isEmpty() && done.resized.isEmpty()) return;
            applyDeletion({}, {}, done.resized, done.trashes);
        });
}

QString DiskLensViewModel::currentSizeText() const {
    return m_current ? DiskLensScreenRules::sizeText(*m_current) : QString();
}

QString DiskLensViewModel::currentSizeTooltip() const {
    return m_current ? DiskLensScreenRules::partialSizeTooltip(*m_current) : QString();
}

QString DiskLensViewModel::homeDirectory() const {
    return PathText::standardized(m_env.homeDirectory ? m_env.homeDirectory() : QString());
}

DeletionMode DiskLensViewModel::deletionMode() const {
    return m_env.services.mode();
}

void DiskLensViewModel::play(Theme::SoundName sound) const {
    m_env.services.play(sound);
}

// --- Simple state --------------------------------------------------------------------------

void DiskLensViewModel::setSelectedNode(const DiskNode::Ptr& node) {
    // The inspector shows a selected folder's largest entries: made from the tree when selected.
    if (node && node->tree && !node->listed) node->listFromTree(1);
    m_selected = node;
    emit selectionChanged();
}

void DiskLensViewModel::setViewMode(DiskViewMode mode) {
    m_viewMode = mode;
    emit viewModeChanged();
}

void DiskLensViewModel::setSortMode(DiskSortMode mode) {
    m_sortMode = mode;
    emit sortModeChanged();
    recalculateFilteredChildren();
}

void DiskLensViewModel::setActiveRightTab(DiskRightPanelTab tab) {
    m_rightTab = tab;
    emit activeRightTabChanged();
}

void DiskLensViewModel::setFileTypeFilter(DiskFileType kind) {
    m_filter = kind;
    emit fileTypeFilterChanged();
    recalculateFilteredChildren();
}

void DiskLensViewModel::setSearchQuery(const QString& query) {
    m_query = query;
    emit searchQueryChanged();
    recalculateFilteredChildren();
}

void DiskLensViewModel::setAnalyzing(bool on) {
    if (m_isAnalyzing == on) return;
    m_isAnalyzing = on;
    emit isAnalyzingChanged();
}

void DiskLensViewModel::setLoadingFolder(bool on) {
    if (m_isLoadingFolder == on) return;
    m_isLoadingFolder = on;
    emit isLoadingFolderChanged();
}

void DiskLensViewModel::setFilteringMedia(bool on) {
    if (m_isFilteringMedia == on) return;
    m_isFilteringMedia = on;
    emit isFilteringMediaChanged();
}

void DiskLensViewModel::setFiltered(QList<DiskNode::Ptr> list, bool cut) {
    m_filtered = std::move(list);
    m_filteredCut = cut;
    emit filteredChildrenChanged();
}

void DiskLensViewModel::setCurrentNode(const DiskNode::Ptr& node) {
    m_current = node;
    emit treeChanged();
    emit canStepBackChanged();
    recalculateFilteredChildren();
}

void DiskLensViewModel::selectFirstChildOf(const DiskNode::Ptr& folder) {
    setSelectedNode(folder && !folder->children.empty() ? folder->children.front() : folder);
}

// --- Navigation ----------------------------------------------------------------------------

void DiskLensViewModel::showTree(const DiskNode::Ptr& tree) {
    ++m_navigationGeneration;
    setLoadingFolder(false);
    m_root = tree;
    setCurrentNode(tree);
    selectFirstChildOf(tree);
    m_lastScanned = QDateTime::currentDateTime();
    emit treeChanged();
    // Shown first: what its folders hold is read after.
    readHeadsOf(tree);
}

void DiskLensViewModel::analyzeChosenFolder(const QString& folderPath) {
    const QString key = PathText::standardized(folderPath);
    if (m_isAnalyzing && key != m_analyzingFolder && !m_treeCache.contains(key)) {
        // One folder is read at a time; a pick meanwhile is said, not dropped in silence.
        m_env.services.toast(QStringLiteral("Folder Not Opened"),
                             PathText::inSentence(key) + QStringLiteral(" was not opened: ") +
                                 PathText::inSentence(m_analyzingFolder) +
                                 QStringLiteral(" is still being read. Choose it again once that is done."),
                             false);
        return;
    }
    analyzeDirectory(folderPath, false);
}

void DiskLensViewModel::analyzeDirectory(const QString& folderPath, bool forceRescan) {
    const QString key = PathText::standardized(folderPath);
    if (!forceRescan && m_treeCache.contains(key)) {
        showTree(m_treeCache.value(key));
        return;
    }
    if (m_isAnalyzing) return;
    m_analyzingFolder = key;
    setAnalyzing(true);
    play(Theme::SoundName::pop);
    auto build = m_env.buildTree;
    // A walk of the picked folder: removes nothing.
    runOffMainThread(
        this, [build, folderPath] { return build(folderPath, kFirstLoadDepth); },
        [this, key](DiskNode::Ptr tree) {
            if (!tree) tree = DiskNode::create(key, true, 0, 0);
            m_treeCache.insert(key, tree);
            // Kind searches of the old tree of this folder no longer describe it.
            for (auto it = m_mediaCache.begin(); it != m_mediaCache.end();) {
                it = it.key().startsWith(key) ? m_mediaCache.erase(it) : std::next(it);
            }
            showTree(tree);
            setAnalyzing(false);
            // The walk's own buffers are freed: they go back to the system, the compact tree stays.
            platform::machine::returnFreedMemory();
            play(Theme::SoundName::complete);
        });
}

void DiskLensViewModel::readHeadsOf(const DiskNode::Ptr& node) {
    const std::shared_ptr<DiskTree> tree = node ? node->tree : nullptr;
    if (!tree || tree->unjudgedFiles() == 0 || m_headsRead.contains(tree.get())) return;
    m_headsRead.insert(tree.get());
    // Reads files: removes nothing. The tree is only read on the worker through its snapshot.
    runOffMainThread(
        this, [reading = tree->headsToRead()] { return DiskTree::readHeads(reading); },
        [this, tree](const DiskTree::HeadsRead& read) {
            // A tree changed meanwhile reads again what its next verdicts need, by itself.
            tree->takeHeads(read);
            m_headsRead.remove(tree.get());
            emit verdictsChanged();
        });
}

bool DiskLensViewModel::headsBeingRead(const DiskNode::Ptr& node) const {
    return node && node->isDirectory && node->tree && m_headsRead.contains(node->tree.get());
}

bool DiskLensViewModel::isDeepInSubfolders() const {
    return m_current && m_current->url != homeDirectory();
}

void DiskLensViewModel::zoomInto(const DiskNode::Ptr& node) {
    if (!node || !node->isDirectory) return;
    if (node->isMountPoint) {
        // Another volume: analysed as a root of its own, never summed into the folder holding it.
        analyzeDirectory(node->url, false);
        return;
    }
    const quint64 ticket = ++m_navigationGeneration;
    auto open = [this, ticket](const DiskNode::Ptr& folder) {
        if (ticket != m_navigationGeneration) return;
        setLoadingFolder(false);
        setCurrentNode(folder);
        selectFirstChildOf(folder);
        play(Theme::SoundName::pop);
    };
    if (node->tree) {
        // The tree holds every entry: the folder is listed from it, never read again, so no size
        // changes and nothing placed on the disk since (a mount, a link) is reached.
        node->listFromTree(kOpenFolderDepth);
        open(node);
        return;
    }
    // A folder never measured: its entries, and theirs, are read first.
    struct Listing {
        std::weak_ptr<DiskNode> target;
        QString url;
        int depth = 0;
        int levels = 1;
    };
    std::vector<Listing> listings;
    const QList<DiskNode::Ptr> toRead =
        node->children.empty() ? QList<DiskNode::Ptr>{node} : DiskTreeEdits::unlistedSubfolders(node);
    for (const auto& folder : toRead)
        listings.push_back({folder, folder->url, folder->depth, folder == node ? kOpenFolderDepth : 1});
    if (listings.empty()) {
        open(node);
        return;
    }
    // The listings run on a worker over nodes of their own, so the shown tree is never touched off
    // the main thread; their children move over here in one step.
    setLoadingFolder(true);
    auto populate = m_env.populateChildren;
    std::weak_ptr<DiskNode> weak = node;
    // A listing of folders: removes nothing.
    runOffMainThread(
        this,
        [populate, listings] {
            std::vector<DiskNode::Ptr> fresh;
            for (const Listing& listing : listings) {
                auto read = DiskNode::create(listing.url, true, 0, listing.depth);
                populate(read, listing.levels);
                fresh.push_back(std::move(read));
            }
            return fresh;
        },
        [this, weak, open, ticket, listings](std::vector<DiskNode::Ptr> fresh) {
            auto folder = weak.lock();
            // A folder deleted while it was being read has left its tree: it is not opened.
            const bool leftTree = folder && folder != m_root && !folder->parent.lock();
            if (!folder || leftTree || ticket != m_navigationGeneration) {
                if (ticket == m_navigationGeneration) setLoadingFolder(false);
                return;
            }
            bool changed = false;
            for (size_t i = 0; i < listings.size() && i < fresh.size(); ++i) {
                const auto target = listings[i].target.lock();
                if (!target || !target->children.empty() || fresh[i]->children.empty()) continue;
                target->children = std::move(fresh[i]->children);
                target->tree = fresh[i]->tree;
                target->index = fresh[i]->index;
                target->listed = true;
                for (const auto& child : target->children) child->parent = target;
                for (const auto& child : target->children) child->recalculateTotalSize();
                DiskTreeEdits::retotalUpwards(target);
                changed = true;
            }
            if (changed) emit sizesChanged();
            open(folder);
        });
}

void DiskLensViewModel::zoomOut() {
    if (!m_current) return;
    const auto parent = m_current->parent.lock();
    if (!parent) return;
    ++m_navigationGeneration;
    setLoadingFolder(false);
    setCurrentNode(parent);
    setSelectedNode(parent);
    play(Theme::SoundName::pop);
}

void DiskLensViewModel::zoomToHome() {
    const QString home = homeDirectory();
    if (m_root && m_root->url == home) {
        ++m_navigationGeneration;
        setLoadingFolder(false);
        setCurrentNode(m_root);
        selectFirstChildOf(m_root);
        play(Theme::SoundName::pop);
        return;
    }
    play(Theme::SoundName::pop);
    analyzeDirectory(home, false);
}

// --- Filtering -----------------------------------------------------------------------------

void DiskLensViewModel::recalculateFilteredChildren() {
    using namespace DiskLensFiltering;
    if (!m_current) {
        setFiltered({});
        setFilteringMedia(false);
        return;
    }
    if (!isFileKind(m_filter)) {
        setFilteringMedia(false);
        QList<DiskNode::Ptr> entries = entriesOfKind(m_current->children, m_filter);
        // A name searched for is looked for among the entries left without a node too, the largest
        // kMostEntriesMade of them made; one more found says the answer is cut.
        const QString needle = m_query.trimmed();
        bool cut = false;
        if (!needle.isEmpty() && m_current->unlistedEntries > 0) {
            std::vector<DiskNode::Ptr> named = m_current->unlistedEntriesNamed(needle, DiskNode::kMostEntriesMade + 1);
            cut = named.size() > DiskNode::kMostEntriesMade;
            named.resize(std::min(named.size(), DiskNode::kMostEntriesMade));
            entries += entriesOfKind(named, m_filter);
        }
        setFiltered(applySearchAndSort(entries, m_query, m_sortMode), cut);
        return;
    }
    const QString key = mediaCacheKey(m_current->url, m_filter);
    if (m_mediaCache.contains(key)) {
        setFilteringMedia(false);
        const auto& cached = m_mediaCache[key];
        setFiltered(applySearchAndSort(cached.files, m_query, m_sortMode), cached.cut);
        return;
    }
    const auto immediate = entriesOfKind(m_current->children, m_filter);
    setFiltered(applySearchAndSort(immediate, m_query, m_sortMode));
    setFilteringMedia(immediate.isEmpty());
    // One search per folder and kind at a time: typing or re-sorting while it runs starts no other.
    if (!m_mediaSearchesRunning.contains(key)) startMediaSearch(key);
}

void DiskLensViewModel::startMediaSearch(const QString& key) {
    m_mediaSearchesRunning.insert(key);
    const QString folder = m_current->url;
    const std::vector<DiskNode::Ptr> entries = m_current->children;
    const DiskFileType kind = m_filter;
    const quint64 epoch = m_treeEpoch;
    auto index = m_env.indexQuery;
    auto finish = [this, key, folder, kind, epoch](DiskLensMediaSearch::MatchingFiles found) {
        if (epoch != m_treeEpoch) return;  // a deletion came in between; a newer search owns the key
        m_mediaSearchesRunning.remove(key);
        const bool stillCurrent = m_current && m_current->url == folder && m_filter == kind;
        if (!stillCurrent) return;
        m_mediaCache.insert(key, found);
        setFiltered(DiskLensFiltering::applySearchAndSort(found.files, m_query, m_sortMode), found.cut);
        setFilteringMedia(false);
    };
    if (m_current->tree) {
        // The tree holds every entry: only the search index (where one answers) is asked off the
        // main thread; the matches are the tree's, read here where the tree lives.
        std::weak_ptr<DiskNode> weak = m_current;
        // A search of the index: removes nothing.
        runOffMainThread(
            this, [folder, kind, index] { return DiskLensMediaSearch::indexedPaths(folder, kind, index); },
            [weak, kind, finish](std::optional<QStringList> indexed) {
                const auto at = weak.lock();
                finish(at ? DiskLensMediaSearch::matchingInTree(at, kind, indexed) : DiskLensMediaSearch::MatchingFiles{});
            });
        return;
    }
    // A search of the tree: removes nothing.
    runOffMainThread(
        this, [folder, entries, kind, index] { return DiskLensMediaSearch::collectMatchingFiles(folder, entries, kind, index); },
        finish);
}

// --- Staging -------------------------------------------------------------------------------

QStringList DiskLensViewModel::scanRoots() const {
    // Only the root on view: a folder analysed earlier in the session is an ordinary folder now.
    return m_root ? QStringList{m_root->url} : QStringList{};
}

bool DiskLensViewModel::canRemove(const DiskNode::Ptr& node) const {
    if (!node || node->isMountPoint) return false;
    if (DiskTreeEdits::isStructuralPath(node->url, homeDirectory(), scanRoots())) return false;
    return !(m_env.isProtectedSystemPath && m_env.isProtectedSystemPath(node->url));
}

bool DiskLensViewModel::isStaged(const QString& id) const {
    return std::any_of(m_staged.begin(), m_staged.end(), [&](const DiskNode::Ptr& n) { return n->id == id; });
}

namespace {

// The badge of an item the lens keeps for a reason of its own (the folder on view, a drive's mount
// point) where the guard's explanation would call it the user's to remove.
SafetyEvaluation keptByTheLens(const QString& why) {
    return SafetyEvaluation{SafetyTier::systemLocked, SafetyStatusCategory::systemProtected, false, false,
                            QStringLiteral("Protected Location"), why,
                            QStringLiteral("Cannot be recreated. Deleting it would take everything inside with it."),
                            QStringLiteral("Locked: Harborstead never deletes or moves this folder.")};
}

// The badge of a folder kept whole because it holds a credential: the deletion engine's walk refuses
// it just before it would go, so the lens never offers it.
SafetyEvaluation keptForTheCredential(const QString& why) {
    return SafetyEvaluation{SafetyTier::systemLocked, SafetyStatusCategory::securitySigningOrKeystore, false, false,
                            QStringLiteral("Holds a Credential"), why,
                            QStringLiteral("A private key or token cannot be recreated once it is gone."),
                            QStringLiteral("Locked: Harborstead never removes a folder whole while it holds a "
                                           "credential.")};
}

// The badge of a folder kept whole because it holds the user's data (a database, notes, mail): the
// deletion engine's walk refuses it just before it would go, so the lens never offers it.
SafetyEvaluation keptForTheUserData(const QString& why) {
    return SafetyEvaluation{SafetyTier::systemLocked, SafetyStatusCategory::personalFile, false, false,
                            QStringLiteral("Holds Your Data"), why,
                            QStringLiteral("What a program keeps for you cannot be recreated once it is gone."),
                            QStringLiteral("Locked: Harborstead never removes a folder whole while it holds your "
                                           "data.")};
}

// The badge of a folder kept whole because a file or a folder in it could not be read: it may be
// or hold a credential.
SafetyEvaluation keptForTheUnreadFile(const QString& why) {
    return SafetyEvaluation{SafetyTier::systemLocked, SafetyStatusCategory::securitySigningOrKeystore, false, false,
                            QStringLiteral("Holds What Could Not Be Read"), why,
                            QStringLiteral("What was not read is not known: it may be a private key or a token."),
                            QStringLiteral("Locked: Harborstead never removes a folder whole while something in it "
                                           "could not be checked.")};
}

// The badge of a folder kept whole because another volume or a bind mount lies inside it: no
// removal enters a mount, so the folder goes in no mode, whole or in part.
SafetyEvaluation keptForTheMount(const QString& why) {
    return SafetyEvaluation{SafetyTier::systemLocked, SafetyStatusCategory::systemProtected, false, false,
                            QStringLiteral("Holds a Mounted Folder"), why,
                            QStringLiteral("What is mounted inside belongs to another volume or folder."),
                            QStringLiteral("Locked: Harborstead never removes a folder with a mount inside it.")};
}

// The badge of a folder whose files are still read for a credential: not offered yet.
SafetyEvaluation beingChecked(const QString& why) {
    return SafetyEvaluation{SafetyTier::systemLocked, SafetyStatusCategory::securitySigningOrKeystore, false, false,
                            QStringLiteral("Being Checked"), why,
                            QStringLiteral("A private key or token cannot be recreated once it is gone."),
                            QStringLiteral("Offered once its files are known to hold no key or token.")};
}

// The guard's verdict on the Trash itself or one of its parts, as opposed to an entry in it.
bool isTheTrashItself(const SafetyEvaluation& evaluation) {
    return evaluation.status == SafetyStatusCategory::trashItem && !evaluation.isSafeToDelete;
}

// The guard's verdict on an entry of a Trash, or something inside one.
bool isInATrash(const SafetyEvaluation& evaluation) {
    return evaluation.status == SafetyStatusCategory::trashItem && evaluation.isSafeToDelete;
}

}  // namespace

DiskLensViewModel::Verdict DiskLensViewModel::removalVerdict(const DiskNode::Ptr& node) const {
    Verdict verdict;
    if (!node) return verdict;
    verdict.evaluation = m_env.evaluate ? m_env.evaluate(node->url) : SafetyEvaluation{};
    const QString name = PathText::inSentence(node->displayName());
    if (node->isMountPoint) {
        verdict.keptBy = InspectorRules::KeptReason::otherDrive;
        verdict.whyKept =
            QStringLiteral("'%1' is a mounted folder (a drive or a folder mounted there), so it is never deleted or "
                           "moved to the Trash.").arg(name);
    } else if (!canRemove(node) && isTheTrashItself(verdict.evaluation)) {
        // The Trash or a part of it (files/, info/): the guard's own badge says so, and only
        // emptying the Trash frees it.
        verdict.keptBy = InspectorRules::KeptReason::theTrash;
        verdict.whyKept =
            QStringLiteral("'%1' is part of the Trash: empty the Trash to free its space; it is never moved or deleted "
                           "as a folder.")
                .arg(name);
        return verdict;
    } else if (deletionMode() == DeletionMode::moveToTrash && isInATrash(verdict.evaluation)) {
        // Moving what is in the Trash into the Trash frees nothing: it goes for good or with the
        // Trash's emptying.
        verdict.keptBy = InspectorRules::KeptReason::alreadyInTrash;
        verdict.whyKept = QStringLiteral("'%1' is already in the Trash: delete it permanently or empty the Trash to "
                                         "free its space.")
                              .arg(name);
        return verdict;
    } else if (!canRemove(node) || verdict.evaluation.tier == SafetyTier::systemLocked) {
        verdict.whyKept = name + QStringLiteral(" is a protected location and is never deleted.");
    } else if (headsBeingRead(node)) {
        // What it holds is not known yet: offered once it is, and never acted on before.
        verdict.keptBy = InspectorRules::KeptReason::beingChecked;
        verdict.whyKept = QStringLiteral("'%1' is still being checked for keys and tokens among its files; it can be "
                                         "removed once that is done, in a moment.")
                              .arg(name);
        verdict.evaluation = beingChecked(verdict.whyKept);
        return verdict;
    } else if (const auto held = node->isDirectory && node->tree ? node->tree->heldCredential(node->index) : std::nullopt) {
        // What the removal's own walk would refuse: a folder goes whole or not at all.
        verdict.keptBy = held->isMountedFolder() ? InspectorRules::KeptReason::holdsMount
                         : held->isUnread()      ? InspectorRules::KeptReason::holdsUnreadFile
                         : held->isUserData()    ? InspectorRules::KeptReason::holdsUserData
                                                 : InspectorRules::KeptReason::holdsCredential;
        verdict.whyKept = (held->isMountedFolder()
                               ? QStringLiteral("'%1' %2. A folder with another volume or a bind mount inside is never "
                                                "deleted or moved to the Trash, whole or in part.")
                           : held->isUnread()
                               ? QStringLiteral("'%1' %2. A folder holding what could not be checked for a secret "
                                                "is never deleted or moved to the Trash whole.")
                           : held->isUserData()
                               ? QStringLiteral("'%1' %2. A folder holding your data is never deleted or moved to the "
                                                "Trash whole.")
                               : QStringLiteral("'%1' %2. A folder holding a credential is never deleted or moved to the "
                                                "Trash whole."))
                              .arg(name, held->reason());
        verdict.evaluation = held->isMountedFolder() ? keptForTheMount(verdict.whyKept)
                             : held->isUnread()      ? keptForTheUnreadFile(verdict.whyKept)
                             : held->isUserData()    ? keptForTheUserData(verdict.whyKept)
                                                     : keptForTheCredential(verdict.whyKept);
        return verdict;
    } else {
        verdict.removable = true;
        return verdict;
    }
    if (verdict.evaluation.tier != SafetyTier::systemLocked) verdict.evaluation = keptByTheLens(verdict.whyKept);
    return verdict;
}

DiskLensViewModel::Verdict DiskLensViewModel::verdictFor(const DiskNode::Ptr& node) const {
    Verdict verdict = removalVerdict(node);
    if (verdict.removable && !isShown(node)) {
        verdict.removable = false;
        verdict.hidden = true;
        verdict.keptBy = InspectorRules::KeptReason::hidden;
        verdict.whyKept =
            QStringLiteral("'%1' is hidden by the search or the kind filter; show it again to act on it.")
                .arg(node->displayName());
    }
    return verdict;
}

bool DiskLensViewModel::isShown(const DiskNode::Ptr& node) const {
    if (!node) return false;
    if (m_filter == DiskFileType::all && m_query.isEmpty()) return true;
    if (node == m_current || (m_current && node->id == m_current->id)) return true;
    if (std::any_of(m_filtered.begin(), m_filtered.end(), [&](const DiskNode::Ptr& n) { return n->id == node->id; }))
        return true;
    // The ranked list shows every entry of the folder on view whatever the search.
    const bool rankedList = DiskLensScreenRules::contentFace(m_isFilteringMedia, !m_filtered.isEmpty(), m_viewMode) ==
                            DiskLensScreenRules::ContentFace::list;
    return rankedList && node->parent.lock() == m_current;
}

bool DiskLensViewModel::stageIfRemovable(const DiskNode::Ptr& node, bool byHand) {
    if (!node || isStaged(node->id) || !verdictFor(node).removable) return false;
    m_staged << node;
    if (byHand) m_stagedByHand.insert(node->id);
    else m_stagedByHand.remove(node->id);
    return true;
}

bool DiskLensViewModel::holdsWhatIsTheirs(const DiskNode::Ptr& node) const {
    if (!node) return false;
    if (node->isDirectory) return node->tree && node->tree->heldCredential(node->index).has_value();
    if (!m_env.fileHolds) return false;
    const quint64 generation = node->tree ? node->tree->generation() : 0;
    const auto known = m_fileHolds.constFind(node->id);
    if (node->tree && known != m_fileHolds.constEnd() && known->first == generation) return known->second;
    const bool holds = m_env.fileHolds(node->nativePath()).has_value();
    if (node->tree) m_fileHolds.insert(node->id, {generation, holds});
    return holds;
}

void DiskLensViewModel::stageItem(const DiskNode::Ptr& node) {
    if (!node || isStaged(node->id)) return;
    const Verdict verdict = verdictFor(node);
    if (!verdict.removable) {
        // A refusal says why, never silently.
        m_env.services.toast(InspectorRules::keptTitle(verdict.keptBy), verdict.whyKept, false);
        return;
    }
    stageIfRemovable(node, /*byHand=*/true);
    emit stagedChanged();
    play(Theme::SoundName::pop);
}

void DiskLensViewModel::unstageItem(const DiskNode::Ptr& node) {
    if (!node) return;
    m_stagedByHand.remove(node->id);
    if (m_staged.removeIf([&](const DiskNode::Ptr& n) { return n->id == node->id; }) > 0) emit stagedChanged();
}

void DiskLensViewModel::clearStage() {
    m_stagedByHand.clear();
    if (m_staged.isEmpty()) return;
    m_staged.clear();
    emit stagedChanged();
}

QSet<QString> DiskLensViewModel::userFoldersNow() const {
    QSet<QString> folders;
    const QString home = m_env.homeDirectory ? m_env.homeDirectory() : QString();
    if (home.isEmpty()) return folders;
    for (const QString& folder : platform::everyUserFolder(home)) {
        folders.insert(QDir::cleanPath(folder));
        if (const QString real = platform::resolvedPath(folder); !real.isEmpty()) folders.insert(real);
    }
    return folders;
}

bool DiskLensViewModel::leftForHandPick(const DiskNode::Ptr& node, const QSet<QString>& userFolders) const {
    return (node->isDirectory && userFolders.contains(QDir::cleanPath(node->url))) || holdsWhatIsTheirs(node);
}

bool DiskLensViewModel::allShownStaged() const {
    // Entries that can never be staged (a protected place, another volume), or never all at once
    // (a user folder, what holds the user's data or a sign-in), do not keep the rest from counting
    // as all staged.
    bool any = false;
    const QSet<QString> userFolders = userFoldersNow();
    for (const auto& node : m_filtered) {
        if (!removalVerdict(node).removable || (!isStaged(node->id) && leftForHandPick(node, userFolders))) continue;
        if (!isStaged(node->id)) return false;
        any = true;
    }
    return any;
}

void DiskLensViewModel::toggleStageAllShown() {
    const auto shown = m_filtered;
    if (allShownStaged()) {
        for (const auto& node : shown) unstageItem(node);
    } else {
        int kept = 0;
        int theirs = 0;  // left for the user to pick one by one
        bool added = false;
        const QSet<QString> userFolders = userFoldersNow();
        for (const auto& node : shown) {
            if (isStaged(node->id)) continue;
            // Everything shown at once is no pick of a user folder, nor of what holds the user's
            // data or a sign-in.
            if (removalVerdict(node).removable && leftForHandPick(node, userFolders)) ++theirs;
            else if (stageIfRemovable(node, /*byHand=*/false)) added = true;
            else ++kept;
        }
        if (added) emit stagedChanged();
        QStringList said;
        if (kept > 0)
            said << QStringLiteral("%1 shown %2 protected and never deleted.")
                        .arg(Formatters::counted(kept, QStringLiteral("item"), QStringLiteral("items")),
                             Formatters::nounFor(kept, QStringLiteral("is"), QStringLiteral("are")));
        if (theirs > 0)
            said << Formatters::counted(theirs, QStringLiteral("item"), QStringLiteral("items")) +
                        Formatters::nounFor(theirs,
                                            QStringLiteral(" shown holds your data or a sign-in: stage it by itself to "
                                                           "remove it."),
                                            QStringLiteral(" shown hold your data or a sign-in: stage each by itself to "
                                                           "remove them."));
        if (!said.isEmpty()) m_env.services.toast(QStringLiteral("Some Items Were Not Added"), said.join(u' '), false);
    }
    play(Theme::SoundName::pop);
}

void DiskLensViewModel::rescanCurrentFolder() {
    if (!m_current) return;
    if (m_current == m_root || !m_root) {
        analyzeDirectory(m_current->url, true);
        return;
    }
    if (m_isAnalyzing) return;
    m_analyzingFolder = m_current->url;
    setAnalyzing(true);
    play(Theme::SoundName::pop);
    auto build = m_env.buildTree;
    const QString url = m_current->url;
    std::weak_ptr<DiskNode> weak = m_current;
    // A walk of the open folder: removes nothing.
    runOffMainThread(
        this, [build, url] { return build(url, kOpenFolderDepth); },
        [this, weak, url](DiskNode::Ptr fresh) {
            setAnalyzing(false);
            const auto folder = weak.lock();
            if (!folder || !fresh) return;
            DiskTreeEdits::graft(folder, fresh);
            if (m_root) SizeScanner::calculateAngles(m_root, 0, 360);
            // Staged and selected nodes of the old entries are found again in the new ones.
            using DiskTreeEdits::isSameOrInside;
            QList<DiskNode::Ptr> staged;
            for (const auto& node : std::as_const(m_staged)) {
                if (node == folder || !isSameOrInside(node->url, url) || !node->parent.lock()) staged << node;
                else if (auto again = DiskTreeEdits::find(folder, node->url)) staged << again;
            }
            m_staged = staged;
            for (auto it = m_mediaCache.begin(); it != m_mediaCache.end();)
                it = isSameOrInside(it.key().section(u'_', 0, -2), url) ? m_mediaCache.erase(it) : std::next(it);
            m_lastScanned = QDateTime::currentDateTime();
            if (m_current == folder) {
                const auto again = m_selected ? DiskTreeEdits::find(folder, m_selected->url) : nullptr;
                setCurrentNode(folder);
                if (again) setSelectedNode(again);
                else selectFirstChildOf(folder);
            }
            emit stagedChanged();
            emit sizesChanged();
            emit treeChanged();
            play(Theme::SoundName::complete);
        });
}

int DiskLensViewModel::stagedCount() const { return int(DiskTreeEdits::outermost(m_staged).size()); }

qint64 DiskLensViewModel::stagedTotalBytes() const { return DiskTreeEdits::freedSize(m_staged); }

namespace {

// A folder's files by kind as the tree of every entry names them, a folder named for a kind giving
// it to everything below; none past `budget` entries, since a tally that stopped would say less
// than the folder holds.
std::optional<content_kinds::Summary> contentsInTree(const DiskTree& tree, DiskTree::Index folder, qint64 budget) {
    content_kinds::Summary summary;
    struct Pending {
        DiskTree::Index index;
        std::optional<content_kinds::Kind> given;
    };
    std::vector<Pending> pending{{folder, std::nullopt}};
    while (!pending.empty()) {
        const Pending at = pending.back();
        pending.pop_back();
        for (const DiskTree::Index child : tree.children(at.index)) {
            if (--budget < 0) return std::nullopt;
            const std::string_view name = tree.name(child);
            if (tree.isDirectory(child)) {
                const std::optional<content_kinds::Kind> named = content_kinds::kindOfFolder(name);
                pending.push_back({child, named ? named : at.given});
            } else if (tree.isRegularFile(child)) {
                summary.addFile(at.given.value_or(content_kinds::kindOfName(name)), name, tree.size(child));
            }
        }
    }
    return summary;
}

}  // namespace

IrreversibleQuestions::QuestionEntry DiskLensViewModel::questionEntry(const DiskNode::Ptr& node) const {
    // A question is asked on the main thread: a folder of more entries than this is named without
    // its kinds rather than held up.
    constexpr qint64 kTalliedEntries = 1'000'000;  // not a cut: past it the line names no kinds, never fewer
    IrreversibleQuestions::QuestionEntry entry{node->displayName(), node->size, {}};
    if (node->isDirectory && node->tree && node->index != DiskTree::kNone)
        if (const auto contents = contentsInTree(*node->tree, node->index, kTalliedEntries)) entry.holds = contents->sentence();
    return entry;
}

QList<IrreversibleQuestions::QuestionEntry> DiskLensViewModel::stagedEntries() const {
    QList<IrreversibleQuestions::QuestionEntry> entries;
    for (const DiskNode::Ptr& node : DiskTreeEdits::outermost(m_staged)) entries << questionEntry(node);
    return entries;
}

// --- Cleanup -------------------------------------------------------------------------------

void DiskLensViewModel::quickCleanItem(const DiskNode::Ptr& node, std::optional<platform::Consent> yes) {
    if (!node) return;
    const Verdict verdict = verdictFor(node);
    if (!verdict.removable) {
        // A refusal is a failure, whatever the wording.
        m_env.services.toast(InspectorRules::keptTitle(verdict.keptBy), verdict.whyKept, false);
        return;
    }
    runClean({node}, true, yes);
}

void DiskLensViewModel::cleanStagedItems(std::optional<platform::Consent> yes) {
    if (m_staged.isEmpty()) return;
    // The verdict that offers an item offers it to the clean: what the search or the kind filter
    // hides now stays staged, untouched, until it is shown again, and the clean says so.
    QList<DiskNode::Ptr> nodes;
    QStringList hidden;
    QStringList refused;  // what the verdict no longer offers, each with its reason
    for (const auto& node : m_staged) {
        const Verdict verdict = verdictFor(node);
        if (verdict.removable) nodes << node;
        else if (verdict.hidden) hidden << node->displayName();
        else refused << node->displayName() + QStringLiteral(" stays: ") + verdict.whyKept;
    }
    QStringList said;
    if (!hidden.isEmpty())
        said << QStringLiteral("%1 hidden by the search or the kind filter %2 staged and untouched; show %3 again to act "
                               "on %3: %4")
                    .arg(Formatters::counted(hidden.size(), QStringLiteral("item"), QStringLiteral("items")),
                         Formatters::nounFor(hidden.size(), QStringLiteral("stays"), QStringLiteral("stay")),
                         Formatters::nounFor(hidden.size(), QStringLiteral("it"), QStringLiteral("them")),
                         hidden.join(QStringLiteral(", ")));
    said += refused;
    if (!said.isEmpty())
        m_env.services.toast(refused.isEmpty() ? QStringLiteral("Hidden Items Kept") : QStringLiteral("Items Kept"),
                             Formatters::sentences(said), false);
    if (nodes.isEmpty()) {
        if (!said.isEmpty()) return;
        m_env.services.toast(QStringLiteral("Deletion Failed"), QStringLiteral("Selected items could not be deleted."),
                            false);
        return;
    }
    runClean(nodes, false, yes);
}

void DiskLensViewModel::runClean(const QList<DiskNode::Ptr>& nodes, bool single,
                                 const std::optional<platform::Consent>& yes) {
    // What the user picked here goes for good only with their yes to exactly that.
    const std::optional<ChosenDeletion> chosen = ChosenDeletion::forMode(deletionMode(), yes);
    if (!chosen) return;
    const ChosenDeletion how = *chosen;
    QList<NodeFacts> facts;
    for (const auto& node : DiskTreeEdits::outermost(nodes)) {
        facts << factsOf(*node);
        facts.last().pickedByHand = single || m_stagedByHand.contains(node->id);
    }
    const QString firstName = nodes.front()->displayName();
    auto clean = m_env.clean;
    auto safe = m_env.isSafeToDelete;
    auto build = m_env.buildTree;
    QStringList treeRoots;
    for (const auto& tree : heldTrees()) treeRoots << tree->url;
    auto trashFolders = m_env.trashFolders;
    ++m_cleansRunning;
    for (const auto& f : facts) m_ownCleanPaths << f.path;
    emit isCleaningChanged();
    // The quit waits until the ledger holds what went.
    runRemoval(
        this,
        [facts, how, clean, safe, build, treeRoots, trashFolders] {
            DeletionRun outcome;
            for (const auto& f : facts)
                outcome.records << recordFor(f.path, f.nativePath, f.size, f.isDirectory, safe && safe(f.path), f.walked,
                                             f.pickedByHand);
            outcome.result = clean(outcome.records, how);
            // A folder that partly went is measured again, so the lens shows what is left of it.
            for (const auto& item : outcome.result.itemResults) {
                if (wentInPart(item) && build)
                    outcome.remeasured.insert(item.path, build(item.path, kOpenFolderDepth));
            }
            // A removed item freed other than the lens counted in it when some of its files have
            // other names elsewhere: bytes that stay are now counted at another name, and bytes the
            // lens counted at a name elsewhere went with the last one. Only a walk can tell where,
            // so each loaded tree holding such an item is measured again.
            for (const auto& f : facts) {
                const CleanItemResult* item = outcome.result.resultFor(f.path);
                if (!item || !build || item->freedBytes == f.size) continue;
                if (item->status != CleanItemStatus::removed && item->status != CleanItemStatus::removedWithFolder)
                    continue;
                for (const QString& root : treeRoots)
                    if (!outcome.resized.contains(root) && DiskTreeEdits::isSameOrInside(f.path, root) && f.path != root)
                        outcome.resized.insert(root, build(root, kFirstLoadDepth));
            }
            // What went to a Trash inside a held tree is there now.
            if (how.mode() == DeletionMode::moveToTrash && trashFolders)
                outcome.trashes = walkTrashesInside(trashFolders(), treeRoots);
            return outcome;
        },
        [this, single, firstName, nodes, mode = how.mode()](DeletionRun outcome) {
            --m_cleansRunning;
            for (const auto& r : outcome.records) m_ownCleanPaths.removeOne(r.path);
            emit isCleaningChanged();
            const auto& records = outcome.records;
            const auto& result = outcome.result;
            QSet<QString> deleted;
            QStringList partly;
            int left = 0;
            // What stayed, each with what kept it: the notice names them.
            QList<CleanItemResult> stayed;
            // What the engine really did, as the ledger and the notice count it.
            CleanOutcome done;
            done.mode = mode;
            done.freedBytes = result.freedBytes;
            done.countedBeforeCount = result.countedBeforeCount;
            done.countedBeforeBytes = result.countedBeforeBytes;
            for (const auto& r : records) {
                if (const CleanItemResult* item = result.resultFor(r.path)) {
                    switch (item->status) {
                        case CleanItemStatus::removed:
                            done.removed << r.path;
                            deleted.insert(r.path);
                            break;
                        case CleanItemStatus::removedWithFolder:
                            deleted.insert(r.path);
                            break;
                        case CleanItemStatus::alreadyGone:
                            deleted.insert(r.path);  // not on the disk any more: its bytes leave the totals
                            break;
                        case CleanItemStatus::failed:
                            if (wentInPart(*item)) {
                                partly << r.path;
                                done.freedInPart.insert(r.path, item->freedBytes);
                            }
                            ++left;
                            stayed << *item;
                            break;
                        case CleanItemStatus::refused:
                            ++left;
                            stayed << *item;
                            break;
                    }
                } else if (result.failedItems.contains(r.path) || result.refusedItems.contains(r.path)) {
                    ++left;
                    stayed << CleanItemResult{r.path,
                                              result.refusedItems.contains(r.path) ? CleanItemStatus::refused
                                                                                   : CleanItemStatus::failed,
                                              result.refusedItems.contains(r.path) ? CleanItemReason::notAdmitted
                                                                                   : CleanItemReason::none,
                                              0};
                } else {
                    deleted.insert(r.path);
                }
            }
            // Items staged inside a deleted folder went with it.
            for (const auto& node : nodes)
                for (const QString& gone : std::as_const(deleted))
                    if (node->url != gone && DiskTreeEdits::isSameOrInside(node->url, gone)) deleted.insert(node->url);

            if (deleted.isEmpty() && partly.isEmpty()) {
                if (single)
                    m_env.services.toast(QStringLiteral("Could Not Delete"),
                                    whyItStayed(result.resultFor(records.front().path), firstName), false);
                else
                    m_env.services.toast(QStringLiteral("Deletion Failed"),
                                         QStringLiteral("Selected items could not be deleted: ") +
                                             namedWithCauses(stayed) + u'.',
                                         false);
                return;
            }
            applyDeletion(deleted, outcome.remeasured, outcome.resized, outcome.trashes);
            // Every byte the lens moved or deleted is in the ledger once, as any tool's clean is.
            m_env.services.record(QStringLiteral("Disk Lens"), done,
                                  mode == DeletionMode::moveToTrash ? QStringLiteral("Moved to Trash from the disk lens")
                                                                    : QStringLiteral("Deleted permanently from the disk lens"),
                                  "internaldrive.fill"_sym);
            m_env.services.refresh();
            const QString cleared = clearedSentence(done);
            if (!partly.isEmpty()) {
                const QString name = PathText::inSentence(PathText::exactBytes(PathText::lastComponent(partly.front())));
                m_env.services.toast(QStringLiteral("Partly Deleted"),
                                cleared + u' ' +
                                (partly.size() == 1 && records.size() == 1
                                    ? QStringLiteral("Part of '%1' was deleted; what could not go stays listed.").arg(name)
                                    : QStringLiteral("%1 of %2 %3 only partly deleted; what could not go stays listed.")
                                          .arg(partly.size())
                                          .arg(Formatters::counted(records.size(), QStringLiteral("item"),
                                                                   QStringLiteral("items")),
                                               Formatters::nounFor(partly.size(), QStringLiteral("was"),
                                                                   QStringLiteral("were")))),
                                false);
            } else if (left > 0) {
                m_env.services.toast(QStringLiteral("Some Items Were Kept"),
                                cleared + u' ' +
                                QStringLiteral("%1 of %2 could not be deleted and %3 listed: %4.")
                                    .arg(left)
                                    .arg(Formatters::counted(records.size(), QStringLiteral("item"), QStringLiteral("items")),
                                         Formatters::nounFor(left, QStringLiteral("stays"), QStringLiteral("stay")),
                                         namedWithCauses(stayed)),
                                false);
            } else {
                // Said where it is seen: a sound alone (off by default) tells nothing.
                m_env.services.toast(mode == DeletionMode::moveToTrash ? QStringLiteral("Moved to Trash")
                                                                       : QStringLiteral("Permanently Deleted"),
                                     cleared, true);
            }
            play(Theme::SoundName::hero);
        });
}

void DiskLensViewModel::applyDeletion(const QSet<QString>& deletedPaths, const QHash<QString, DiskNode::Ptr>& remeasured,
                                      const QHash<QString, DiskNode::Ptr>& resized,
                                      const QHash<QByteArray, std::shared_ptr<DiskTree>>& trashes) {
    using DiskTreeEdits::isSameOrInside;
    auto isGone = [&](const QString& path) {
        return std::any_of(deletedPaths.begin(), deletedPaths.end(),
                           [&](const QString& gone) { return isSameOrInside(path, gone); });
    };
    ++m_treeEpoch;
    m_mediaSearchesRunning.clear();
    // "Last updated" keeps saying when the view was read: the clean re-totals what it removed and
    // the folders holding it, and reads nothing else again.

    // Deleting the folder on view (or one holding it) moves the view to the nearest folder left;
    // found before the tree is cut, while the parents are still linked.
    DiskNode::Ptr fallback;
    const bool currentGone = m_current && isGone(m_current->url);
    if (currentGone) {
        fallback = m_current->parent.lock();
        while (fallback && isGone(fallback->url)) fallback = fallback->parent.lock();
        if (!fallback) fallback = m_root;
    }

    // Every held tree forgets the deleted entries wherever they lie in it, and every folder above
    // them falls at once; then the nodes made from it take its figures.
    for (const auto& tree : heldTrees()) {
        for (const QString& path : deletedPaths) {
            const QByteArray bytes = PathText::exactBytes(path);
            if (tree->tree) {
                // The folders above fall by what the item held as the lens counted it; what was
                // really freed is the engine's to say, in the toast and the ledger.
                DiskTreeEdits::removeFromTree(tree, bytes);
            } else if (auto node = DiskTreeEdits::find(tree, path); node && node != tree) {
                DiskTreeEdits::detach(node);
            }
        }
        // What is left of a folder that partly went, as measured again.
        for (auto it = remeasured.begin(); it != remeasured.end(); ++it) {
            if (!it.value()) continue;
            if (tree->tree && it.value()->tree) {
                if (it.key() != tree->url && isSameOrInside(it.key(), tree->url))
                    DiskTreeEdits::graftInto(tree, PathText::exactBytes(it.key()), *it.value()->tree);
            } else if (auto node = DiskTreeEdits::find(tree, it.key()); node && node != tree) {
                DiskTreeEdits::graft(node, it.value());
            }
        }
        // A Trash inside the tree holds what was moved there.
        for (auto it = trashes.begin(); it != trashes.end(); ++it)
            if (it.value()) DiskTreeEdits::graftInto(tree, it.key(), *it.value());
        // Bytes still on the disk under another name are counted where the walk counts them now.
        if (const auto fresh = resized.value(tree->url)) DiskTreeEdits::takeSizes(tree, fresh);
        tree->syncWithTree();
        SizeScanner::calculateAngles(tree, 0, 360);
    }
    // A deleted folder analysed on its own earlier is no longer a tree to show.
    for (auto it = m_treeCache.begin(); it != m_treeCache.end();)
        it = isGone(it.key()) && it.value() != m_root ? m_treeCache.erase(it) : std::next(it);
    for (auto it = m_mediaCache.begin(); it != m_mediaCache.end(); ++it)
        it.value().files.removeIf([&](const DiskNode::Ptr& n) { return isGone(n->url); });
    if (m_staged.removeIf([&](const DiskNode::Ptr& n) { return isGone(n->url); }) > 0) emit stagedChanged();

    if (currentGone) {
        ++m_navigationGeneration;
        setLoadingFolder(false);
        setCurrentNode(fallback);
        setSelectedNode(fallback);
    } else {
        if (m_selected && isGone(m_selected->url)) selectFirstChildOf(m_current);
        recalculateFilteredChildren();
    }
    emit sizesChanged();
    emit treeChanged();
}

// --- The shell's commands ---------------------------------------------------------------------

void DiskLensViewModel::scanOrRefresh() { analyzeDirectory(homeDirectory(), false); }
bool DiskLensViewModel::canStepBack() const { return isDeepInSubfolders(); }
void DiskLensViewModel::stepBack() { zoomOut(); }
