// SPDX-License-Identifier: GPL-3.0-or-later
// The measure of a place a cleaner would remove whole: its bytes and what it holds, in one walk.

#include "core/SizeScanner.h"

#include <QFile>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/holdings/HeldUserData.h"
#include "platform/files/HardLinkLedger.h"
#include "platform/files/HeadsAhead.h"
#include "platform/files/TreeWalk.h"

namespace files = platform::files;

namespace {

// How many times a folder whose entries could not be read is walked before it is kept as unread.
constexpr int kWalksOfAnUnreadFolder = 3;

// The folder mounted below the walked root (another volume, a bind mount) that comes first by its
// path below the root, whatever order the walk's threads met them in.
std::optional<QByteArray> firstMountBelow(const files::WalkedFolder* root) {
    std::optional<std::string> first;
    std::vector<const files::WalkedFolder*> stack{root};
    while (!stack.empty()) {
        const files::WalkedFolder* folder = stack.back();
        stack.pop_back();
        for (const files::WalkedFolder* child : folder->folders) {
            if (!child->mountPoint) {
                stack.push_back(child);
                continue;
            }
            std::string relative = child->name;
            for (const files::WalkedFolder* at = folder; at && at->parent; at = at->parent)
                relative = at->name + "/" + relative;
            if (!first || relative < *first) first = std::move(relative);
        }
    }
    if (!first) return std::nullopt;
    return QByteArray::fromStdString(*first);
}

// The folder at or below the walked root whose own entries could not all be read (it could not be
// opened, or an entry of it could not be described) that comes first by its path below the root
// ("" for the root): what it holds was not seen. None when everything below was read.
struct UnreadFolder {
    QByteArray relative;
    std::optional<files::HeadFailure> because;  // why, as the walk met it (none: not recorded)
};
std::optional<UnreadFolder> firstUnreadFolder(const files::WalkedFolder* root) {
    if (!root->partial) return std::nullopt;
    std::optional<std::string> first;
    const files::WalkedFolder* firstFolder = nullptr;
    // Only a partial folder leads to one: the mark rises from where a reading failed.
    std::vector<std::pair<const files::WalkedFolder*, std::string>> stack{{root, std::string()}};
    while (!stack.empty()) {
        auto [folder, relative] = std::move(stack.back());
        stack.pop_back();
        bool partialBelow = false;
        for (const files::WalkedFolder* child : folder->folders) {
            if (!child->partial || child->mountPoint || child->virtualSystem) continue;
            partialBelow = true;
            stack.push_back({child, relative.empty() ? child->name : relative + "/" + child->name});
        }
        if ((!folder->readable || !partialBelow) && (!first || relative < *first)) {
            first = relative;
            firstFolder = folder;
        }
    }
    if (!first) return std::nullopt;
    return UnreadFolder{QByteArray::fromStdString(*first), firstFolder->unreadBecause};
}

}  // namespace

SizeScanner::RemovalMeasure SizeScanner::measureForRemoval(const QByteArray& nativePath, qint64 maxItems) const {
    RemovalMeasure measure;
    const std::optional<files::EntryInfo> info = files::entryInfo(nativePath);
    if (!info) return measure;
    // A file or a link goes as itself. A file that is a credential is held as a folder holding
    // one is, by the same judgement (its name, else its head); a link is judged by its own name.
    if (!info->isDirectory()) {
        measure.bytes = platform::bytesFreedByTaking(info->linkCount, 1, info->allocatedSize);
        measure.sharedBytes = info->allocatedSize - measure.bytes;
        if (info->isRegularFile()) measure.contents = content_kinds::ofFile(nativePath, info->allocatedSize);
        if (info->isRegularFile())
            if (const char* kind = held_credential::kindOfFileAtPath(nativePath, info->logicalSize))
                measure.holds = HeldCredential{QString::fromLatin1(kind), {}};
        // Its own mark keeps it only from a user who may not take the mark off.
        if (!measure.holds) measure.holds = HeldCredential::ownRemovalMark(info->mark, false);
        return measure;
    }
    if (maxItems <= 0) {
        measure.cut = true;
        return measure;
    }
    // The walk that sizes the folder meets every entry of it: each is judged as it goes (its name,
    // else its head, read in the folder the walk has open), so knowing what the folder holds costs
    // no second walk.
    // A picture or a document is a thumbnail, a package's asset or a stored copy as often as the
    // user's own: in a place offered whole the user's data is known by its structure and its
    // programs' marks, not by an extension alone.
    constexpr bool documentsCount = false;
    auto spotter = std::make_unique<held_credential::Spotter>(documentsCount);
    // What the folder holds by kind, told from the names the same walk hands over.
    auto tally = std::make_unique<content_kinds::Tally>();
    files::TreeWalkOptions options;
    options.maxEntries = maxItems;
    options.onEntry = [&spotter, &tally](const files::WalkedEntry& entry) {
        spotter->look(entry);
        tally->look(entry);
    };
    options.onFolder = [&spotter](files::WalkedFolder& folder, int) { spotter->lookAtFolder(folder); };
    // A file whose bytes decide is described by the open that reads it.
    options.opensToRead = [](const files::WalkedFolder&, const char* name) { return held_credential::Spotter::reads(name); };
    auto tree = files::walkTree(nativePath, options);
    // A folder whose entries could not all be read, itself or one below it, holds what nobody saw:
    // a shortage of descriptors is waited out and the folder walked again; one still closed to the
    // walk (no permission, a read error) keeps the folder, said with which and why. A folder that
    // went, or is no folder now, holds nothing.
    std::optional<UnreadFolder> unread;
    std::optional<files::HeadFailure> why;
    for (int walks = 1;; ++walks) {
        unread = !tree ? std::optional<UnreadFolder>(UnreadFolder{}) : tree->stopped() ? std::nullopt : firstUnreadFolder(tree->root());
        if (!unread) break;
        const QByteArray unreadPath = unread->relative.isEmpty() ? nativePath : nativePath + '/' + unread->relative;
        why = files::folderOpenFailure(unreadPath);
        if (why == files::HeadFailure::noDescriptor)
            held_credential::waitOutDescriptorShortage([&] {
                why = files::folderOpenFailure(unreadPath);
                return why == files::HeadFailure::noDescriptor;
            });
        // The folder itself gone holds nothing; one below gone since the walk met it leaves the
        // folder to be walked again, for what else it may hold.
        if (!tree && why == files::HeadFailure::notAFile) return measure;
        if ((why && why != files::HeadFailure::notAFile) || walks == kWalksOfAnUnreadFolder) break;
        spotter = std::make_unique<held_credential::Spotter>(documentsCount);
        tally = std::make_unique<content_kinds::Tally>();
        tree = files::walkTree(nativePath, options);
    }
    if (!tree) {
        measure.holds = HeldCredential::unreadFolder(why.value_or(files::HeadFailure::readError));
        return measure;
    }
    measure.holds = spotter->found();
    // The user's data some stores keep in the shape of their folders (a Maildir, a mail client's
    // mail folders, a game's saves), read from the same walk's tree.
    if (std::optional<held_user_data::InFolders> inFolders = held_user_data::inFolders(tree->root())) {
        HeldCredential held{QString::fromLatin1(inFolders->kind), std::move(inFolders->relative)};
        if (!measure.holds || held_credential::namedBefore(held, *measure.holds)) measure.holds = std::move(held);
    }
    // A folder with another volume mounted below it goes in no mode: a removal would take what
    // is around the mount and leave the folder, so it is kept whole and said as one that holds
    // something (a credential it also holds is named first).
    if (!measure.holds)
        if (const std::optional<QByteArray> mount = firstMountBelow(tree->root()))
            measure.holds = HeldCredential::mountedFolder(*mount);
    // A folder that opens now was still not read: said by why the walk could not read it (the
    // descriptors ran out while it held many folders open), a read error only where it said none.
    if (!measure.holds && unread) {
        if (!why && unread->because != files::HeadFailure::notAFile) why = unread->because;
        measure.holds = HeldCredential::unreadFolder(why.value_or(files::HeadFailure::readError), unread->relative);
    }
    // A file or folder marked inside it was named by the spotter; the folder's own mark keeps it
    // only from a user who may not take the mark off.
    if (!measure.holds) measure.holds = HeldCredential::ownRemovalMark(tree->root()->mark, true);
    if (!tree->stopped()) {
        measure.contents = tally->summary();
        measure.bytes = tree->freedBytes();
        measure.sharedBytes = tree->totalBytes() - measure.bytes;
        return measure;
    }
    // The budget is smaller than the tree: the figure of its first entries, as calculateNativeSize
    // gives it, and what the rest holds is not known.
    measure.bytes = files::allocatedSizeOf(nativePath, maxItems);
    measure.cut = true;
    return measure;
}
