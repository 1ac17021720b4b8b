// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The size scanner: how much space a file or folder takes, which entries of a place are worth
// offering for cleaning, the user's large files, and the sized tree the disk lens shows.
// It keeps no state; every call starts from scratch, and any number may run at once.

#include <functional>
#include <limits>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/DiskNode.h"
#include "core/holdings/ContentKinds.h"
#include "core/holdings/HeldCredential.h"
#include "core/ScannedItem.h"

class SizeScanner {
public:
    static SizeScanner& shared();

    // Each entry of a folder listing is measured whole: a figure cut short would show a cache as
    // smaller than what cleaning it frees.
    static constexpr qint64 kEntriesMeasuredPerListedEntry = std::numeric_limits<qint64>::max();
    static constexpr const char* kSpotlightTool = "/usr/bin/mdfind";

    // What a whole walk of a place found.
    struct SizeMeasure {
        qint64 bytes = 0;      // allocated bytes, each file once, no link followed, no other volume entered
        qint64 entries = 0;    // entries below (hidden ones included)
        bool partial = false;  // something could not be read: the bytes are a lower bound
    };

    // Allocated bytes of a file, or of the regular files within the first `maxItems` entries
    // below a folder (name order, depth first, hidden entries included, hard links once). A link
    // is measured as a link. Blocks its caller for the walk; 0 when nothing can be read.
    qint64 calculateSize(const QString& url, qint64 maxItems) const;
    // The same for a place named by its exact bytes (a name that is not UTF-8 included).
    qint64 calculateNativeSize(const QByteArray& nativePath, qint64 maxItems) const;
    // The whole allocated size of a file or of everything below a folder, on every core, with no
    // budget: every entry (hidden ones included), each file with several names once, links measured
    // as links, other volumes inside left out. The figure the disk lens shows for the same place.
    SizeMeasure measureWhole(const QString& url) const;

    // What removing a place whole would take: the allocated bytes its removal frees (a file whose
    // data keeps a name outside the place frees nothing: its bytes are `sharedBytes`), and from the
    // same walk the first credential it holds (a private key, a .env file, a key store, a token
    // file; see HeldCredential) and what it holds by kind (content_kinds). A folder holding a
    // credential is never removed whole.
    struct RemovalMeasure {
        RemovalMeasure() = default;
        // A size alone (a caller's own measure): it judges nothing of what the place holds.
        RemovalMeasure(qint64 size, bool wasCut = false, std::optional<HeldCredential> held = std::nullopt)
            : bytes(size), cut(wasCut), holds(std::move(held)) {}
        qint64 bytes = 0;        // what its removal frees
        qint64 sharedBytes = 0;  // what it holds of files with a name outside it: stays when it goes
        bool cut = false;  // the budget ran out: the bytes are a lower bound and the rest unjudged
        std::optional<HeldCredential> holds;
        // Its files by kind, the largest named, from the same walk; none where the walk was cut or
        // the place was not there to walk.
        std::optional<content_kinds::Summary> contents;
        // Everything the place takes, each file once: what it frees and what stays with other names.
        qint64 walkedBytes() const { return bytes + sharedBytes; }
    };
    RemovalMeasure measureForRemoval(const QByteArray& nativePath,
                                     qint64 maxItems = std::numeric_limits<qint64>::max()) const;

    // Sized entries of one folder that pass the safety guard, largest first (runs on a worker).
    QFuture<QList<ScannedItem>> scanDirectory(const QString& url, ScanCategoryID category, qint64 minSizeBytes,
                                              qint64 maxItems) const;
    // The same listing on the calling thread. A folder that is there but could not be listed (whole)
    // lists nothing: `unlisted`, when given, then says why ("a folder that could not be read (no
    // permission)"), so the listing's absence is said, never taken for an empty folder. An entry
    // `leftOut` names (by its path) is left to another list: neither judged nor measured.
    QList<ScannedItem> scanDirectoryNow(const QString& url, ScanCategoryID category, qint64 minSizeBytes,
                                        qint64 maxItems, std::optional<HeldCredential>* unlisted = nullptr,
                                        const std::function<bool(const QString& path)>& leftOut = {}) const;

    // The paths of the search tool's output, in order, trimmed, empty lines dropped; none when
    // the output is not UTF-8.
    static std::optional<QStringList> parseSpotlightOutput(const QByteArray& output);

    // A folder walked whole (one walk on every core) into the compact tree of every entry, its
    // entries made into nodes `maxDepth` levels deep: hidden ones included; folders sized with
    // everything below them (allocated bytes, each file once), other entries by their allocated
    // size; other volumes inside shown as mount-point nodes of size 0; sorted largest first and
    // laid out in arcs (runs on a worker).
    QFuture<DiskNode::Ptr> buildDiskTree(const QString& rootURL, int maxDepth) const;
    // The same tree built on the calling thread.
    DiskNode::Ptr buildDiskTreeNow(const QString& rootURL, int maxDepth) const;
    // Makes a folder node's entries into nodes, `depth` levels deep. A node of a built tree is
    // listed from that tree and reads nothing from the disk, so opening it never changes a size;
    // a node made from a path alone is walked first. Runs on the thread that owns the tree.
    void populateChildren(const DiskNode::Ptr& node, int depth) const;
    // Lays a sized, sorted tree out in arcs: each node's share of its parent's arc, from `start`.
    static void calculateAngles(const DiskNode::Ptr& node, double start, double end);
};
