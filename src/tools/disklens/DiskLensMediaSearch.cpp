// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/DiskLensMediaSearch.h"

#include <QFile>
#include <QLocale>
#include <QSet>
#include <limits>

#include "core/SizeScanner.h"
#include "core/PathText.h"
#include "platform/CommandRunner.h"
#include "platform/files/TreeWalk.h"
#include "tools/disklens/DiskTreeEdits.h"

namespace files = platform::files;

namespace DiskLensMediaSearch {

// The names are compared with each entry's own name, not its path, so a folder called Caches is
// skipped at any depth; both the disk walk and matchingInTree use this one list.
const QStringList& skippedFolderNames() {
    static const QStringList names{".git", ".Trash", "node_modules", "Pods", "DerivedData",
                                   ".build", ".svn", "Caches", "Containers", "Trash", ".cache"};
    return names;
}

// The closure runs the index tool with -onlyin, the folder and the query, keeps its output apart
// from its errors and waits at most 30 seconds.
IndexQuery systemIndexQuery() {
    return [](const QString& folder, const QString& query) -> std::optional<QByteArray> {
        const auto result = platform::runCommand(QString::fromLatin1(SizeScanner::kSpotlightTool),
                                                 {QStringLiteral("-onlyin"), folder, query},
                                                 platform::OutputMode::Separate, std::chrono::seconds(30));
        // Only a process that never started counts as no answer here; any captured output is
        // passed on, and parseSpotlightOutput then decides whether it is an answer.
        if (!result.started) return std::nullopt;
        return result.output;
    };
}

namespace {

// Both kinds of entry become nodes with no parent and an entry count of 1; a found folder's size
// is measured on disk, a file's comes from its entry info.
DiskNode::Ptr entryNode(const QString& path, const files::EntryInfo& info) {
    // A found application folder (a Flatpak app, a bundle) is one item, sized by what it holds.
    if (info.isDirectory()) {
        const qint64 bytes = files::allocatedSizeOf(PathText::exactBytes(path), std::numeric_limits<qint64>::max());
        return DiskNode::create(path, true, bytes, 1, info.modified);
    }
    // An allocated size below zero in the entry info is stored as 0.
    return DiskNode::create(path, false, std::max<qint64>(info.allocatedSize, 0), 1, info.modified);
}

// `collected` holds every path already in `found`, the in-memory nodes' urls included, so a file
// the index or the walk finds again is never listed twice.
struct Collector {
    DiskFileType kind;
    MatchingFiles found;
    QSet<QString> collected;
    // Adds an entry found on disk when it is of the kind; false when it was not added. A match
    // past the cap is not added but marks the result as cut.
    bool addFound(const QString& path, const std::optional<files::EntryInfo>& info) {
        // A missing info or a path already collected returns false before the cap test, so a
        // duplicate can never set `cut`.
        if (!info || collected.contains(path)) return false;
        if (DiskFileTypes::classify(path, info->isDirectory()) != kind) return false;
        // The cap counts the in-memory nodes too: 1,990 of them leave room for 10 found ones, and
        // 2,100 of them make the first match found on disk set `cut`.
        if (found.files.size() >= kResultCap) {
            found.cut = true;
            return false;
        }
        found.files << entryNode(path, *info);
        collected.insert(path);
        return true;
    }
};

}  // namespace

MatchingFiles collectMatchingFiles(const QString& folder, const std::vector<DiskNode::Ptr>& inMemory,
                                   DiskFileType kind, const IndexQuery& index) {
    // The in-memory entries go in first and bypass kResultCap, so they are always returned whole.
    Collector c{kind, {}, {}};
    for (const auto& node : inMemory) {
        if (node->fileType() != kind || c.collected.contains(node->url)) continue;
        c.found.files << node;
        c.collected.insert(node->url);
    }
    // A kind with no extensions gets only the in-memory entries: neither the index nor the walk is
    // consulted.
    if (DiskFileTypes::matchingExtensions(kind).isEmpty()) return c.found;

    // The search index's answer, where one runs; without an answer the folder is walked.
    bool indexAnswered = false;
    // A kind with no index query, or no index function, falls through to the walk.
    if (const auto query = DiskFileTypes::spotlightQuery(kind); query && index) {
        if (const auto output = index(folder, *query)) {
            // Output that does not parse leaves indexAnswered false and the folder is walked; a
            // parsed empty list is an answer and skips the walk.
            if (const auto paths = SizeScanner::parseSpotlightOutput(*output)) {
                indexAnswered = true;
                for (const QString& path : *paths) {
                    // Once a match has been refused at the cap, the remaining paths are not
                    // stat'ed.
                    if (c.found.cut) break;
                    c.addFound(path, files::entryInfo(path));
                }
            }
        }
    }
    if (indexAnswered) return c.found;

    // Hidden folders are searched like any other: applications live there too
    // (~/.local/share/applications, ~/.local/share/flatpak).
    files::walkInOrder(PathText::exactBytes(folder), {}, [&](const files::DirectoryEntry& entry) {
        // The check comes first so that no entry is looked at after the cap was passed.
        if (c.found.cut) return files::WalkStep::Stop;
        // The name test runs before classification, so even an entry of the kind is dropped when
        // its name is on the list.
        if (skippedFolderNames().contains(entry.name)) return files::WalkStep::SkipChildren;
        const bool isFolder = entry.info && entry.info->isDirectory();
        // An entry with no info counts as a file here; addFound then rejects it for the missing
        // info.
        if (isFolder) {
            // An application folder or a bundle is one item: looked at, never entered.
            if (c.addFound(entry.path, entry.info) || files::isApplicationBundle(entry.nativePath))
                return files::WalkStep::SkipChildren;
            return files::WalkStep::Continue;
        }
        c.addFound(entry.path, entry.info);
        // The walk stops at the first match past the cap instead of running to the end of the
        // folder.
        return c.found.cut ? files::WalkStep::Stop : files::WalkStep::Continue;
    });
    return c.found;
}

// It applies collectMatchingFiles's gates in the same order; nullopt means either no index or
// unparsable output, and either way the caller should search the tree.
std::optional<QStringList> indexedPaths(const QString& folder, DiskFileType kind, const IndexQuery& index) {
    if (DiskFileTypes::matchingExtensions(kind).isEmpty()) return std::nullopt;
    const auto query = DiskFileTypes::spotlightQuery(kind);
    if (!query || !index) return std::nullopt;
    const auto output = index(folder, *query);
    if (!output) return std::nullopt;
    return SizeScanner::parseSpotlightOutput(*output);
}

// Entries are deduplicated by tree index rather than by path, since every node here belongs to
// `folder`'s tree.
MatchingFiles matchingInTree(const DiskNode::Ptr& folder, DiskFileType kind, const std::optional<QStringList>& indexed) {
    MatchingFiles found;
    if (!folder) return found;
    QSet<DiskTree::Index> collected;
    for (const auto& node : folder->children) {
        if (node->fileType() != kind || collected.contains(node->index)) continue;
        found.files << node;
        collected.insert(node->index);
    }
    const auto& tree = folder->tree;
    // Without a tree, or for a kind with no extensions, only the folder's direct children of the
    // kind are returned.
    if (!tree || DiskFileTypes::matchingExtensions(kind).isEmpty()) return found;
    // It mirrors Collector::addFound: duplicates are dropped before the cap, and only a new match
    // past kResultCap sets `cut`.
    auto add = [&](DiskTree::Index i) {
        if (collected.contains(i)) return;
        if (found.files.size() >= kResultCap) {
            found.cut = true;
            return;
        }
        // Each new node is one level deeper than the folder.
        found.files << DiskNode::fromTree(tree, i, folder->depth + 1);
        collected.insert(i);
    };
    if (indexed) {
        for (const QString& path : *indexed) {
            // A path the tree does not hold is skipped, and so is the folder itself when the index
            // lists it.
            const DiskTree::Index i = tree->find(PathText::exactBytes(PathText::standardized(path)));
            if (i == DiskTree::kNone || i == folder->index) continue;
            if (!DiskTreeEdits::isSameOrInside(path, folder->url)) continue;
            if (DiskFileTypes::classify(path, tree->isDirectory(i)) == kind) add(i);
            if (found.cut) break;
        }
        // When the index answered, its paths alone decide the result; the tree is not walked, even
        // for an empty list.
        return found;
    }
    // Hidden folders are searched like any other: applications live there too
    // (~/.local/share/applications, ~/.local/share/flatpak).
    std::vector<DiskTree::Index> stack = tree->children(folder->index);
    while (!stack.empty() && !found.cut) {
        const DiskTree::Index i = stack.back();
        stack.pop_back();
        const QString name = PathText::exactText(tree->nameBytes(i));
        if (tree->isDirectory(i)) {
            // Mount points and virtual system folders are never entered, just as the disk walk
            // enters no mount.
            if (skippedFolderNames().contains(name) || tree->isMountPoint(i) || tree->isVirtualSystem(i)) continue;
            // An application folder or a bundle is one item: looked at, never entered.
            const QString path = PathText::exactText(tree->path(i));
            // Folders are classified by their full path, files by their name alone.
            if (DiskFileTypes::classify(path, true) == kind) {
                add(i);
                continue;
            }
            const auto n = tree->name(i);
            // A bundle-named folder is left unentered only when it holds a Contents child; one
            // without it is searched like any other folder.
            if (files::hasBundleName(n.data(), n.size()) && tree->childNamed(i, "Contents") != DiskTree::kNone) continue;
            for (DiskTree::Index c : tree->children(i)) stack.push_back(c);
            continue;
        }
        if (DiskFileTypes::classify(name, false) == kind) add(i);
    }
    return found;
}

}  // namespace DiskLensMediaSearch
