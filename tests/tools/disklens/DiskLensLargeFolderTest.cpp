// SPDX-License-Identifier: GPL-3.0-or-later
// A folder of more entries than the lens makes rows for: its largest entries are rows, the rest are
// counted (how many, how many bytes) and never made, every figure stays the tree's, a name search
// still finds an entry among the rest, and removing one such entry takes exactly that entry.

#include <gtest/gtest.h>

#include <QDir>
#include <fcntl.h>
#include <unistd.h>

#include "DiskLensFixture.h"
#include "tools/disklens/DiskLensScreenRules.h"
#include "tools/disklens/DiskTreeEdits.h"

using namespace disklenstest;

namespace {

constexpr int kSmall = 300;  // entries beyond the rows made
const int kEntries = int(DiskNode::kMostEntriesMade) + kSmall;

// home/Flat/ holds kMostEntriesMade + `small` files: the first kMostEntriesMade of 8 KB, the rest
// empty (so which entries become rows is known, and their sizes add up to the folder's).
bool makeFlatFolder(Fixture& fx, int small = kSmall) {
    if (!QDir().mkpath(fx.at("Flat"))) return false;
    const QByteArray chunk(8192, 'x');
    for (int i = 0; i < int(DiskNode::kMostEntriesMade) + small; ++i) {
        const QByteArray path = QFile::encodeName(fx.at("Flat/entry-" + QString::number(i)));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const bool written = i >= int(DiskNode::kMostEntriesMade) || ::write(fd, chunk.constData(), chunk.size()) == chunk.size();
        ::close(fd);
        if (!written) return false;
    }
    return true;
}

DiskNode::Ptr openFlat(Fixture& fx) {
    const auto flat = fx.child(fx.vm->rootNode(), "Flat");
    if (!flat) return nullptr;
    fx.vm->zoomInto(flat);
    return fx.vm->currentNode() == flat ? flat : nullptr;
}

// The flat folder made, the home read and the folder opened; none when any step failed.
DiskNode::Ptr loadedFlat(Fixture& fx) {
    if (!makeFlatFolder(fx) || !fx.loadHome()) return nullptr;
    return openFlat(fx);
}

qint64 rowsAndRest(const DiskNode::Ptr& folder) {
    qint64 total = folder->unlistedBytes;
    for (const auto& child : folder->children) total += child->size;
    return total;
}

}  // namespace

TEST(DiskLensLargeFolder, ShowsItsLargestEntriesAsRowsAndCountsTheRestTruthfully) {
    Fixture fx;
    const auto flat = loadedFlat(fx);
    ASSERT_TRUE(flat);

    ASSERT_EQ(flat->children.size(), DiskNode::kMostEntriesMade);
    for (const auto& row : flat->children) EXPECT_GT(row->size, 0) << row->name.toStdString();
    EXPECT_EQ(flat->unlistedEntries, kSmall);
    EXPECT_EQ(flat->entryCount(), kEntries);
    EXPECT_EQ(flat->size, flat->tree->size(flat->index));
    EXPECT_EQ(rowsAndRest(flat), flat->size);
    EXPECT_EQ(fx.vm->filteredChildren().size(), qsizetype(DiskNode::kMostEntriesMade));
    EXPECT_EQ(DiskLensScreenRules::cardMeta(*flat, QDateTime::currentDateTime()), "1,300 items");
    EXPECT_EQ(DiskLensScreenRules::unlistedEntriesNote(*flat), "The largest 1,000 shown; 300 more items (Zero KB)");
    EXPECT_EQ(DiskLensScreenRules::unlistedEntriesNote(*fx.vm->rootNode()), "");

    // Listed again after a change, the rows are still the largest and the counts still add up.
    const auto largest = flat->children.front();
    DiskTreeEdits::detach(largest);
    EXPECT_EQ(flat->entryCount(), kEntries - 1);
    EXPECT_EQ(flat->children.size(), DiskNode::kMostEntriesMade);  // an empty entry took its row
    EXPECT_EQ(flat->unlistedEntries, kSmall - 1);
    EXPECT_EQ(rowsAndRest(flat), flat->size);
    EXPECT_EQ(flat->size, flat->tree->size(flat->index));
}

TEST(DiskLensLargeFolder, ANameSearchFindsAnEntryAmongTheRestAndRemovingItTakesExactlyThatEntry) {
    Fixture fx;
    const auto flat = loadedFlat(fx);
    ASSERT_TRUE(flat);
    const QString wanted = "entry-" + QString::number(kEntries - 1);  // empty: among the rest
    for (const auto& row : flat->children) ASSERT_NE(row->name, wanted);

    fx.vm->setSearchQuery("  " + wanted.toUpper() + "\t");
    ASSERT_EQ(fx.names(fx.vm->filteredChildren()), QStringList{wanted});
    const auto found = fx.vm->filteredChildren().front();
    EXPECT_EQ(found->parent.lock(), flat);
    EXPECT_EQ(found->url, fx.at("Flat/" + wanted));

    // The node found by path is the same entry, made a row of its own.
    const auto byPath = DiskTreeEdits::find(fx.vm->rootNode(), found->url);
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath->index, found->index);

    fx.vm->quickCleanItem(found);
    ASSERT_TRUE(fx.waitIdle());
    ASSERT_EQ(fx.cleaned.size(), 1);
    ASSERT_EQ(fx.cleaned[0].size(), 1);
    EXPECT_EQ(fx.cleaned[0][0].path, fx.at("Flat/" + wanted));
    EXPECT_FALSE(QFileInfo::exists(fx.at("Flat/" + wanted)));
    EXPECT_EQ(QDir(fx.at("Flat")).entryList(QDir::Files).size(), kEntries - 1);
    EXPECT_EQ(flat->entryCount(), kEntries - 1);
    EXPECT_EQ(rowsAndRest(flat), flat->size);
}

TEST(DiskLensLargeFolder, ASearchCutAmongTheRestSaysSoAndTheCountOfRowsIsSaidOnlyOfTheWholeFolder) {
    Fixture fx;
    const int small = int(DiskNode::kMostEntriesMade) + 100;  // more matches among the rest than are made
    ASSERT_TRUE(makeFlatFolder(fx, small));
    ASSERT_TRUE(fx.loadHome());
    const auto flat = openFlat(fx);
    ASSERT_TRUE(flat);
    const auto note = [&] {
        return DiskLensScreenRules::gridNote(fx.vm->currentNode().get(), fx.vm->fileTypeFilter(), fx.vm->searchQuery(),
                                             fx.vm->filteredChildren().size(), fx.vm->filteredIsCut());
    };
    const QString rowsNote = "The largest 1,000 shown; 1,100 more items (Zero KB)";
    EXPECT_EQ(note(), rowsNote);

    // Every entry matches: the rows and the largest of the rest are shown, and the answer says it is cut.
    fx.vm->setSearchQuery("entry-");
    EXPECT_EQ(fx.vm->filteredChildren().size(), qsizetype(2 * DiskNode::kMostEntriesMade));
    EXPECT_TRUE(fx.vm->filteredIsCut());
    EXPECT_EQ(note(), "Showing the first 2,000 matches");

    // A search that found every match among the rest is whole, and says nothing of the rows.
    struct Case {
        QString query;
        qsizetype found;
    };
    for (const Case& c : {Case{"entry-" + QString::number(int(DiskNode::kMostEntriesMade) + small - 1), 1},
                          Case{"entry-19", 1 + 10 + 100}}) {
        SCOPED_TRACE(c.query.toStdString());
        fx.vm->setSearchQuery(c.query);
        EXPECT_EQ(fx.vm->filteredChildren().size(), c.found);
        EXPECT_FALSE(fx.vm->filteredIsCut());
        EXPECT_EQ(note(), "");
    }
    fx.vm->setSearchQuery("");
    EXPECT_FALSE(fx.vm->filteredIsCut());
    EXPECT_EQ(note(), rowsNote);
}
