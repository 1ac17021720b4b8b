// SPDX-License-Identifier: GPL-3.0-or-later
// Reaching an entry a walk produced again after the disk changed: a link or a mount placed since,
// on the way or at the entry itself, is a change and is never read or followed, whatever folder
// the walk started from ("/" included).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/ContentReader.h"
#include "platform/files/WalkedPlace.h"
#include "support/FileChecks.h"
#include "support/ScratchMounts.h"
#include "support/TestEnvironment.h"

namespace {

using platform::ReachFailure;
using testenv::identityOf;

// A walked folder `Work` holding A/B/secret.txt, and elsewhere a folder of the same shape whose
// file has the same length: what a mount or a link placed since would show in its stead.
struct WalkedTree {
    testenv::ScratchDir scratch;
    testenv::ScratchMounts mounts;  // after the scratch tree: detached before it is removed
    QString root = scratch.makeDir("Work");
    QString secret = scratch.writeFile("Work/A/B/secret.txt", 4000, 'w');
    QString outside = scratch.writeFile("Documents/outside/B/secret.txt", 4000, 'o');
    platform::WalkedPlace place{QFile::encodeName(root), identityOf(secret)};
};

struct Change {
    const char* what;
    std::function<bool(WalkedTree&)> make;  // answers whether the change could be made
    ReachFailure expected;
};

}  // namespace

TEST(WalkedPlace, AnEntryThatChangedSinceTheWalkIsReportedChangedAndNeverRead) {
    const QList<Change> changes{
        {"nothing changed", [](WalkedTree&) { return true; }, ReachFailure::none},
        {"a folder on the way bound over by another",
         [](WalkedTree& t) { return t.mounts.bind(t.scratch / "Documents/outside", t.root + "/A"); },
         ReachFailure::changed},
        {"the folder holding the file bound over by another",
         [](WalkedTree& t) { return t.mounts.bind(t.scratch / "Documents/outside/B", t.root + "/A/B"); },
         ReachFailure::changed},
        {"a folder on the way replaced by a link",
         [](WalkedTree& t) {
             return ::rename(QFile::encodeName(t.root + "/A").constData(),
                             QFile::encodeName(t.root + "/A.old").constData()) == 0 &&
                    QFile::link(t.scratch / "Documents/outside", t.root + "/A");
         },
         ReachFailure::changed},
        {"the file bound over by another",
         [](WalkedTree& t) { return t.mounts.bind(t.outside, t.secret); }, ReachFailure::changed},
        {"the file replaced by another of the same name",
         [](WalkedTree& t) {
             t.scratch.writeFile("Work/A/B/new.txt", 4000, 'w');
             return ::rename(QFile::encodeName(t.root + "/A/B/new.txt").constData(),
                             QFile::encodeName(t.secret).constData()) == 0;
         },
         ReachFailure::changed},
        {"the file removed", [](WalkedTree& t) { return QFile::remove(t.secret); }, ReachFailure::missing},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        WalkedTree tree;
        if (auto why = tree.mounts.unavailableReason()) GTEST_SKIP() << why->toStdString();
        ASSERT_TRUE(change.make(tree));
        const QByteArray path = QFile::encodeName(tree.secret);

        const platform::ReachedParent reached = platform::reachWalked(path, tree.place);
        EXPECT_EQ(reached.failure, change.expected);
        EXPECT_EQ(reached.folder.isOpen(), change.expected == ReachFailure::none);
        ReachFailure why = ReachFailure::other;
        const auto now = platform::walkedEntryNow(path, tree.place, &why);
        EXPECT_EQ(why, change.expected);
        EXPECT_EQ(now.has_value(), change.expected == ReachFailure::none);

        // Read only when it is the walked file: never the other folder's file in its stead.
        platform::files::ContentReader reader(path, tree.place);
        ASSERT_EQ(reader.isOpen(), change.expected == ReachFailure::none);
        if (reader.isOpen()) {
            char first = 0;
            EXPECT_EQ(reader.read(&first, 1), 1);
            EXPECT_EQ(first, 'w');
        }
    }
}

TEST(WalkedPlace, NoMountIsCrossedBelowTheWalkedFolderEvenWhenItIsTheRoot) {
    WalkedTree tree;
    if (auto why = tree.mounts.unavailableReason()) GTEST_SKIP() << why->toStdString();
    ASSERT_TRUE(tree.mounts.bind(tree.scratch / "Documents/outside", tree.root + "/A"));
    const QByteArray path = QFile::encodeName(tree.secret);
    // Without a recorded identity the way itself is judged: a mount on it is refused from any root.
    for (const QByteArray& root : {QByteArray("/"), QFile::encodeName(tree.root)}) {
        SCOPED_TRACE(root.constData());
        EXPECT_EQ(platform::reachWalked(root, path).failure, ReachFailure::throughMount);
    }
    // A path outside the walked folder, or one with "..", is no walked path.
    EXPECT_EQ(platform::reachWalked(QFile::encodeName(tree.root + "/A"), QFile::encodeName(tree.scratch / "Documents/x")).failure,
              ReachFailure::invalidPath);
    EXPECT_EQ(platform::reachWalked(QFile::encodeName(tree.root), QFile::encodeName(tree.root + "/A/../A/B/secret.txt")).failure,
              ReachFailure::invalidPath);
}

// Without a recorded identity nothing can have changed since a walk: a link on the way (the user's
// own layout, a linked ~/.config) is refused as a link, wherever on the way it stands, and only a
// file where a folder stood says the place is not what it was.
TEST(WalkedPlace, ALinkOnTheWayIsALinkNotAChange) {
    const struct {
        const char* what;
        const char* linked;  // the folder below Work made a link to a folder of the same shape
        ReachFailure expected;
    } cases[] = {{"the folder holding the file", "A/B", ReachFailure::throughLink},
                 {"a folder above it", "A", ReachFailure::throughLink}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WalkedTree tree;
        const QString linked = tree.root + "/" + c.linked;
        ASSERT_EQ(::rename(QFile::encodeName(linked).constData(), QFile::encodeName(linked + ".old").constData()), 0);
        ASSERT_TRUE(QFile::link(linked + ".old", linked));
        EXPECT_EQ(platform::reachWalked(QFile::encodeName(tree.root), QFile::encodeName(tree.secret)).failure, c.expected);
    }
    WalkedTree tree;
    ASSERT_TRUE(QDir(tree.root + "/A").removeRecursively());
    tree.scratch.writeFile("Work/A", 10);
    EXPECT_EQ(platform::reachWalked(QFile::encodeName(tree.root), QFile::encodeName(tree.secret)).failure, ReachFailure::changed);
}
