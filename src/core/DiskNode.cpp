// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DiskNode.h"

#include <QFile>
#include <algorithm>
#include <unordered_map>

#include "core/PathText.h"
#include "platform/files/EntryFacts.h"
#include "style/Formatters.h"

namespace {
// The last path component is the node's name. When that comes back empty, the whole path stands
// in, so the node is never nameless.
QString nameFor(const QString& standardizedPath) {
    const QString last = PathText::lastComponent(standardizedPath);
    return last.isEmpty() ? standardizedPath : last;
}
}  // namespace

DiskNode::Ptr DiskNode::create(const QString& url, bool isDirectory, qint64 size, int depth,
                               std::optional<QDateTime> dateModified) {
    return std::make_shared<DiskNode>(url, isDirectory, size, depth, std::move(dateModified));
}

// Joins the folder text and the name as given, with no standardizing, inserting one '/' only when
// the folder lacks a trailing one. So "/a" with "b" gives "/a/b", and "/" with "b" gives "/b".
// Reserving first keeps the join to one allocation.
DiskNode::Ptr DiskNode::createListed(const QString& folderUrl, const QString& name, bool isDirectory, qint64 size,
                                     int depth, std::optional<qint64> modifiedMsecs) {
    const bool slashEnds = folderUrl.endsWith(QLatin1Char('/'));
    QString url;
    url.reserve(folderUrl.size() + name.size() + (slashEnds ? 0 : 1));
    url.append(folderUrl);
    if (!slashEnds) url.append(QLatin1Char('/'));
    url.append(name);
    return std::make_shared<DiskNode>(ListedTag{}, std::move(url), name, isDirectory, size, depth, modifiedMsecs);
}

// Takes the location and name exactly as built by the caller; id and url hold the same text.
DiskNode::DiskNode(ListedTag, QString location, QString entryName, bool isDirectory, qint64 size, int depth,
                   std::optional<qint64> modifiedMsecs)
    : id(std::move(location)), name(std::move(entryName)), url(id), isDirectory(isDirectory), size(size), depth(depth) {
    setModifiedMsecs(modifiedMsecs);
}

// Standardizes the location once into id, then takes url and name from that. A missing or invalid
// date leaves the date as none rather than unread.
DiskNode::DiskNode(const QString& location, bool isDirectory, qint64 size, int depth,
                   std::optional<QDateTime> dateModified)
    : id(PathText::standardized(location)),
      name(nameFor(id)),
      url(id),
      isDirectory(isDirectory),
      size(size),
      depth(depth) {
    if (dateModified && dateModified->isValid()) setModifiedMsecs(dateModified->toMSecsSinceEpoch());
}

// Lazy read for folder nodes made by fromTree, which start as unread. The first call reads the
// time from the tree and caches it as known or none, so later calls never go back to the tree. An
// index outside the tree's slots, or no tree at all, caches none.
std::optional<qint64> DiskNode::modifiedMsecs() const {
    if (m_dateState == DateState::unread) {
        const auto read = tree && index < tree->entrySlots() ? tree->modifiedMsecs(index) : std::nullopt;
        m_dateState = read ? DateState::known : DateState::none;
        m_modifiedMsecs = read.value_or(0);
    }
    if (m_dateState == DateState::known) return m_modifiedMsecs;
    return std::nullopt;
}

std::optional<QDateTime> DiskNode::dateModified() const {
    const auto msecs = modifiedMsecs();
    if (!msecs) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*msecs);
}

// Zero is stored only as filler when there is no time; m_dateState alone says whether a time is
// known.
void DiskNode::setModifiedMsecs(std::optional<qint64> msecs) {
    m_dateState = msecs ? DateState::known : DateState::none;
    m_modifiedMsecs = msecs.value_or(0);
}


// Prefers the tree's exact bytes for the entry. A node outside a tree, or with an index past its
// slots, falls back to the exact bytes of url.
QByteArray DiskNode::nativePath() const {
    if (tree && index < tree->entrySlots()) return tree->path(index);
    return PathText::exactBytes(url);
}

// None for a node with no tree, for the tree's root, or where the walk recorded inode 0. Otherwise
// it returns the tree's root path with the device and inode the walk saw; platform::walkedEntryNow
// is given these with the path.
std::optional<platform::WalkedPlace> DiskNode::walkedPlace() const {
    if (!tree || index == DiskTree::kRoot || walkedInode() == 0) return std::nullopt;
    return platform::WalkedPlace{tree->rootPath(), {walkedDevice(), walkedInode()}};
}

// The file's size as it is on disk now, not as walked. It is none for folders, for nodes with no
// walked place, and when the entry found now is not a regular file.
std::optional<qint64> DiskNode::logicalSizeNow() const {
    if (isDirectory) return std::nullopt;
    const std::optional<platform::WalkedPlace> place = walkedPlace();
    if (!place) return std::nullopt;
    const auto now = platform::walkedEntryNow(nativePath(), *place);
    if (!now || !now->isRegularFile) return std::nullopt;
    return now->logicalSize;
}

// Reads the link afresh and makes its text absolute. Absolute text is used as it is. Relative text
// is joined to the folder holding the entry: "/a/b/link" with text "../c" gives "/a/b/../c", which
// is then standardized.
std::optional<QString> DiskNode::linkTargetNow() const {
    // A folder or a regular file as walked is no link: only the few other entries are read.
    if (isDirectory || !tree || index >= tree->entrySlots() || tree->isRegularFile(index)) return std::nullopt;
    const std::optional<platform::WalkedPlace> place = walkedPlace();
    if (!place) return std::nullopt;
    const auto now = platform::walkedEntryNow(nativePath(), *place);
    if (!now || !now->linkText) return std::nullopt;
    const QByteArray& text = *now->linkText;
    const QByteArray native = nativePath();
    const QByteArray absolute = text.startsWith('/') ? text : native.left(native.lastIndexOf('/') + 1) + text;
    return PathText::standardized(PathText::exactText(absolute));
}

QString DiskNode::displayName() const { return PathText::visibleName(PathText::exactBytes(name)); }

QString DiskNode::displayExtension() const {
    // Capitals first, then made visible: the escapes keep their own form ("\u202E", "\xE9").
    return PathText::visibleName(PathText::lastExtension(name).toUpper());
}

// A listed node, or one with no usable tree index, counts its made children plus the entries it
// left unmade. Otherwise it asks the tree for the full child count.
qint64 DiskNode::entryCount() const {
    if (listed || !tree || index >= tree->entrySlots()) return qint64(children.size()) + unlistedEntries;
    return tree->childCount(index);
}

namespace {

bool isBundleInTree(const DiskTree& tree, DiskTree::Index i);

}  // namespace

// Bundles count as files here, since fromTree makes them non-folder nodes. That keeps this count
// in step with the nodes the folder shows.
qint64 DiskNode::folderEntryCount() const {
    const auto isFolderNode = [](const Ptr& child) { return child->isDirectory; };
    if (listed || !tree || index >= tree->entrySlots())
        return qint64(std::count_if(children.begin(), children.end(), isFolderNode)) + unlistedFolders;
    qint64 folders = 0;
    for (const DiskTree::Index entry : tree->children(index))
        if (tree->isDirectory(entry) && !isBundleInTree(*tree, entry)) ++folders;
    return folders;
}

namespace {

// A bundle (a folder with a bundle's own layout, its Contents/Info.plist a file) is one item:
// its whole size, never entered. Decided from the tree, as the walk saw it.
bool isBundleInTree(const DiskTree& tree, DiskTree::Index i) {
    const auto n = tree.name(i);
    // The name test comes first, so the tree lookups below run only for folders with a bundle's
    // name.
    if (!tree.isDirectory(i) || !platform::files::hasBundleName(n.data(), n.size())) return false;
    const auto contents = tree.childNamed(i, "Contents");
    if (contents == DiskTree::kNone || !tree.isDirectory(contents)) return false;
    const auto plist = tree.childNamed(contents, "Info.plist");
    return plist != DiskTree::kNone && tree.isRegularFile(plist);
}

}  // namespace

// A bundle gets isDirectory false and listed true, so it shows as one item of its whole size and
// is never listed or entered. Folders leave their date unread for modifiedMsecs to fetch on
// demand, while files copy theirs at once.
DiskNode::Ptr DiskNode::fromTree(const std::shared_ptr<DiskTree>& tree, DiskTree::Index index, int depth) {
    const QByteArray path = tree->path(index);
    const bool package = isBundleInTree(*tree, index);
    QString url = PathText::exactText(path);
    QString name = index == DiskTree::kRoot ? nameFor(url) : PathText::exactText(tree->nameBytes(index));
    auto node = std::make_shared<DiskNode>(ListedTag{}, std::move(url), std::move(name),
                                           tree->isDirectory(index) && !package, tree->size(index), depth, std::nullopt);
    node->tree = tree;
    node->index = index;
    node->isMountPoint = tree->isMountPoint(index);
    node->isPartial = tree->isPartial(index);
    if (tree->isDirectory(index)) node->m_dateState = DateState::unread;
    else node->setModifiedMsecs(tree->modifiedMsecs(index));
    if (package) node->listed = true;  // never entered
    return node;
}

// Lists this folder and then `levels - 1` levels below it; levels 1 lists only this folder. Files,
// mount points and nodes with no tree are never listed. A folder already listed is not listed
// again here (syncWithTree does that), but the descent into its children still runs.
void DiskNode::listFromTree(int levels) {
    if (!tree || levels < 1 || !isDirectory || isMountPoint) return;
    if (!listed) {
        listed = true;
        relist();
    }
    if (levels > 1)
        for (const auto& child : children) child->listFromTree(levels - 1);
}

void DiskNode::relist() {
    // The children become the tree's entries of this folder, in name order for their colour
    // index; a node already made for an entry stays itself.
    std::unordered_map<DiskTree::Index, Ptr> had;
    // Existing children are keyed by tree index so they can be reused. Children from another tree
    // are left out and later lose their parent.
    for (const auto& child : children)
        if (child->tree == tree) had.emplace(child->index, child);
    std::vector<DiskTree::Index> entries = tree->children(index);
    // Only the largest entries become nodes (and those that have one already); the rest are
    // counted, their bytes kept as the folder's unlisted bytes.
    qint64 restBytes = 0;
    qint64 rest = 0;
    qint64 restFolders = 0;
    // Past kMostEntriesMade entries, nth_element puts the largest kMostEntriesMade before `cut`,
    // with ties broken by name. The partition then pulls any tail entry that already has a node up
    // to just after `cut`, and moves `cut` past them. So with three small entries already made,
    // kMostEntriesMade + 3 entries keep nodes and only the rest are counted.
    if (entries.size() > kMostEntriesMade) {
        const auto larger = [&](DiskTree::Index a, DiskTree::Index b) {
            if (tree->size(a) != tree->size(b)) return tree->size(a) > tree->size(b);
            return tree->name(a) < tree->name(b);
        };
        auto cut = entries.begin() + std::ptrdiff_t(kMostEntriesMade);
        std::nth_element(entries.begin(), cut, entries.end(), larger);
        cut = std::partition(cut, entries.end(), [&](DiskTree::Index i) { return had.count(i) > 0; });
        for (auto it = cut; it != entries.end(); ++it) {
            restBytes += tree->size(*it);
            if (tree->isDirectory(*it) && !isBundleInTree(*tree, *it)) ++restFolders;
        }
        rest = qint64(entries.end() - cut);
        entries.erase(cut, entries.end());
    }
    // Name order fixes each child's colorIndex below. The final size sort changes only their
    // positions.
    std::sort(entries.begin(), entries.end(),
              [&](DiskTree::Index a, DiskTree::Index b) { return tree->name(a) < tree->name(b); });
    std::vector<Ptr> now;
    now.reserve(entries.size());
    const auto self = shared_from_this();
    for (size_t i = 0; i < entries.size(); ++i) {
        Ptr child;
        if (auto it = had.find(entries[i]); it != had.end()) {
            child = it->second;
            had.erase(it);
        } else {
            child = fromTree(tree, entries[i], depth + 1);
            child->parent = self;
        }
        child->colorIndex = int(i);
        now.push_back(std::move(child));
    }
    // Nodes that drop out lose their parent link, so breadcrumbs from them stop there.
    for (auto& [i, gone] : had) gone->parent.reset();
    for (const auto& child : children)
        if (child->tree != tree) child->parent.reset();
    children = std::move(now);
    // What the nodes leave out: the entries left without one and the folder's own blocks, which
    // are part of its size and of no entry's.
    qint64 listedBytes = 0;
    for (const DiskTree::Index entry : entries) listedBytes += tree->size(entry);
    // Tree size less the listed entries' bytes, that is the unmade entries plus the folder's own
    // blocks, but never below restBytes. With a folder of 100, listed entries of 70 and rest of
    // 20, this gives 30.
    unlistedBytes = std::max<qint64>(tree->size(index) - listedBytes, restBytes);
    unlistedEntries = rest;
    unlistedEntryBytes = restBytes;
    unlistedFolders = restFolders;
    // stable_sort keeps name order among children of equal size.
    sortOwnChildrenBySize();
}

// First searches the made children by exact name bytes. If it finds none and the folder left some
// entries unmade, it makes a node for the named entry. It then takes one entry, and the node's
// bytes, off the unlisted figures, each held at zero or above.
DiskNode::Ptr DiskNode::childNamed(const QByteArray& entryName) {
    for (const auto& child : children)
        if (child->tree == tree && child->index < tree->entrySlots() && tree->nameBytes(child->index) == entryName)
            return child;
    if (!tree || !listed || unlistedEntries == 0 || index >= tree->entrySlots()) return nullptr;
    const DiskTree::Index entry = tree->childNamed(index, std::string_view(entryName.constData(), size_t(entryName.size())));
    if (entry == DiskTree::kNone) return nullptr;
    Ptr child = fromTree(tree, entry, depth + 1);
    child->parent = shared_from_this();
    child->colorIndex = int(children.size());
    unlistedEntries -= 1;
    if (child->isDirectory) unlistedFolders = std::max<qint64>(unlistedFolders - 1, 0);
    unlistedEntryBytes = std::max<qint64>(unlistedEntryBytes - child->size, 0);
    unlistedBytes = std::max<qint64>(unlistedBytes - child->size, 0);
    children.push_back(child);
    sortOwnChildrenBySize();
    return child;
}

// Searches unmade entries whose name contains `text`, ignoring case. It keeps at most `most` of
// them, the largest first with ties by name. The nodes get this folder as parent but are not added
// to children, so the folder's counts and bytes stay as they were.
std::vector<DiskNode::Ptr> DiskNode::unlistedEntriesNamed(const QString& text, size_t most) const {
    std::vector<Ptr> found;
    if (!tree || !listed || unlistedEntries == 0 || most == 0 || index >= tree->entrySlots()) return found;
    std::unordered_map<DiskTree::Index, bool> made;
    for (const auto& child : children)
        if (child->tree == tree) made.emplace(child->index, true);
    std::vector<DiskTree::Index> matches;
    for (DiskTree::Index entry : tree->children(index)) {
        if (made.count(entry)) continue;
        if (PathText::exactText(tree->nameBytes(entry)).contains(text, Qt::CaseInsensitive)) matches.push_back(entry);
    }
    const auto larger = [&](DiskTree::Index a, DiskTree::Index b) {
        if (tree->size(a) != tree->size(b)) return tree->size(a) > tree->size(b);
        return tree->name(a) < tree->name(b);
    };
    if (matches.size() > most) {
        std::nth_element(matches.begin(), matches.begin() + std::ptrdiff_t(most), matches.end(), larger);
        matches.resize(most);
    }
    std::sort(matches.begin(), matches.end(), larger);
    // The returned nodes need a non-const parent pointer, though this method is const.
    const auto self = std::const_pointer_cast<DiskNode>(shared_from_this());
    for (DiskTree::Index entry : matches) {
        Ptr node = fromTree(tree, entry, depth + 1);
        node->parent = self;
        found.push_back(std::move(node));
    }
    return found;
}

// Refreshes size and partial state from the tree. Only a listed folder relists and then recurses,
// and the final sort is needed because the children's sizes may have changed during that
// recursion.
void DiskNode::syncWithTree() {
    if (!tree || index >= tree->entrySlots()) return;
    size = tree->size(index);
    isPartial = tree->isPartial(index);
    if (!listed || !isDirectory) return;
    relist();
    for (const auto& child : children) child->syncWithTree();
    sortOwnChildrenBySize();
}

QString DiskNode::formattedSize() const { return Formatters::formatBytes(size); }

// Gives 1.0 when there is no parent or the parent's size is zero or below. Otherwise it is a plain
// ratio: 25 bytes in a parent of 100 give 0.25.
double DiskNode::percentageOfParent() const {
    const auto p = parent.lock();
    if (!p || p->size <= 0) return 1.0;
    return double(size) / double(p->size);
}

DiskFileType DiskNode::fileType() const { return DiskFileTypes::classify(url, isDirectory); }

void DiskNode::sortChildrenBySize() {
    sortOwnChildrenBySize();
    for (const Ptr& child : children) child->sortChildrenBySize();
}

void DiskNode::sortOwnChildrenBySize() {
    std::stable_sort(children.begin(), children.end(), [](const Ptr& a, const Ptr& b) { return a->size > b->size; });
}

// Children first (post-order), so each folder sums sizes that are already fresh.
qint64 DiskNode::recalculateTotalSize() {
    if (isDirectory)
        for (const Ptr& child : children) child->recalculateTotalSize();
    return recalculateOwnTotal();
}

// A file, or a folder with no made children, keeps its size. Otherwise the size is the children's
// sizes plus unlistedBytes, held at zero or above.
qint64 DiskNode::recalculateOwnTotal() {
    if (!isDirectory || children.empty()) return size;
    qint64 total = unlistedBytes;
    for (const Ptr& child : children) total += child->size;
    size = std::max<qint64>(total, 0);
    return size;
}

// Runs from the root down to this node, which is last. The chain stops at the first parent no
// longer alive.
std::vector<DiskNode::Ptr> DiskNode::breadcrumbs() {
    std::vector<Ptr> chain{shared_from_this()};
    for (Ptr p = parent.lock(); p; p = p->parent.lock()) chain.insert(chain.begin(), p);
    return chain;
}
