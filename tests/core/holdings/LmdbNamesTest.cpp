// SPDX-License-Identifier: GPL-3.0-or-later
// An LMDB environment's sub-databases are named from its main database's tree, which the newer of
// its two meta pages roots: read from LMDB's own files, its branch pages followed wherever they lie
// (its root 6 MB and 24 MB into the file, or on page 4 with its leaves further on), each page read
// where it lies and the reads bounded by their number; nothing from bytes that are no
// environment's or are cut short.

#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <string>
#include <vector>

#include "core/holdings/HeldUserData.h"
#include "core/holdings/LmdbNames.h"
#include "core/holdings/StorePages.h"
#include "support/FileChecks.h"

namespace {

QByteArray recorded(const char* environment) {
    return testenv::contents(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/holdings/fixtures/lmdb/%1/data.mdb")
                                 .arg(environment));
}

std::string_view view(const QByteArray& bytes) { return {bytes.constData(), size_t(bytes.size())}; }

std::vector<std::string> namesIn(StorePages& pages) {
    std::vector<std::string> names;
    lmdb_names::anyName(pages, [&](std::string_view name) {
        names.emplace_back(name);
        return false;
    });
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> namesIn(const QByteArray& bytes) {
    StorePages pages(view(bytes));
    return namesIn(pages);
}

// The file's first `head` bytes at hand, the rest read from `file` where asked, counting the bytes.
StorePages readFrom(const QByteArray& file, qsizetype head, qint64* bytesRead, int mostReads = StorePages::kMostReads) {
    return StorePages(view(file).substr(0, size_t(head)), uint64_t(file.size()),
                      [&file, bytesRead](uint64_t offset, size_t bytes) -> std::optional<std::string> {
                          *bytesRead += qint64(bytes);
                          return file.mid(qsizetype(offset), qsizetype(bytes)).toStdString();
                      },
                      mostReads);
}

TEST(LmdbNames, EachSubDatabaseIsNamedFromTheNewerRoot) {
    const QByteArray nheko = recorded("nheko");
    ASSERT_GT(nheko.size(), 64 * 1024);
    EXPECT_TRUE(lmdb_names::isLmdb(view(nheko)));
    EXPECT_EQ(namesIn(nheko), (std::vector<std::string>{"inbound_megolm_sessions", "invites", "media_metadata", "notifications",
                                                         "olm_account", "olm_sessions", "outbound_megolm_sessions", "readreceipts",
                                                         "rooms", "secrets", "sync_state"}));
    EXPECT_EQ(namesIn(recorded("thumbnails")), (std::vector<std::string>{"media_metadata", "thumbnail_sizes", "thumbnails"}));
    // A first read holds only the older meta page: the newer and the root it names are read.
    qint64 read = 0;
    StorePages pages = readFrom(nheko, 4096, &read);
    EXPECT_EQ(namesIn(pages).size(), 11u);
    EXPECT_LE(read, 3 * 4096);
}

// Hundreds of sub-databases, one per chat room, beside the keys: the main tree is a branch page and
// its leaves, read page by page wherever they lie, never the bytes before them.
TEST(LmdbNames, TheMainTreeIsFollowedWhereverItsPagesLie) {
    const struct {
        const char* environment;
        qint64 rootAtLeast;
        size_t names;
    } cases[] = {
        {"rooms-6mb", 6 << 20, 307},
        {"rooms-24mb", 24 << 20, 307},
        {"rooms-page4", 0, 306},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        const QByteArray file = recorded(c.environment);
        ASSERT_GT(file.size(), c.rootAtLeast);
        qint64 read = 0;
        StorePages pages = readFrom(file, 4096, &read);
        const std::vector<std::string> names = namesIn(pages);
        EXPECT_EQ(names.size(), c.names);
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "inbound_megolm_sessions"));
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "olm_sessions"));
        // The second meta page, the root and its leaves: a dozen pages, wherever they lie.
        EXPECT_LE(read, 16 * 4096);
        EXPECT_LE(pages.reads(), 16);
        // Bounded by the number of pages read: a bound short of the tree names only part of it.
        qint64 fewRead = 0;
        StorePages few = readFrom(file, 4096, &fewRead, 4);
        EXPECT_LT(namesIn(few).size(), c.names);
        EXPECT_LE(fewRead, 4 * 4096);
    }
}

// The sign-ins a store keeps are found before anything calls it rebuilt: a store its program
// rebuilds is no database and holds no messages worth keeping, but its end-to-end keys are kept.
TEST(LmdbNames, KeysAreFoundBeforeTheStoreIsCalledRebuilt) {
    held_user_data::NameVerdict rebuilt;
    rebuilt.rebuilt = true;
    const struct {
        const char* environment;
        const char* kind;
    } cases[] = {{"rooms-24mb", held_user_data::kSignIns}, {"nheko", held_user_data::kSignIns}, {"chat", nullptr}, {"thumbnails", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        const QByteArray file = recorded(c.environment);
        qint64 read = 0;
        StorePages pages = readFrom(file, 4096, &read);
        EXPECT_STREQ(held_user_data::kindsOfFile(rebuilt, "data.mdb", pages, file.size()).anywhere, c.kind);
    }
}

TEST(LmdbNames, BytesThatAreNoEnvironmentsOrAreCutShortNameNothing) {
    const QByteArray nheko = recorded("nheko");
    QByteArray foreignRoot = nheko;
    // The newer meta page's main database root (page 1, after the free list's descriptor) moved
    // past the file's end.
    const int rootAt = 4096 + 16 + 24 + 48 + 40;
    foreignRoot[rootAt + 3] = char(0x7f);
    QByteArray notMeta = nheko;
    notMeta[16] = 'X';
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"the root page not read", nheko.left(8192)},
        {"cut inside the root page", nheko.left(44 * 4096 + 100)},
        {"a root past the end", foreignRoot},
        {"no magic", notMeta},
        {"a SQLite database", QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\0')},
        {"zeros", QByteArray(16384, '\0')},
        {"nothing", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(namesIn(c.bytes).empty());
    }
    EXPECT_FALSE(lmdb_names::isLmdb(view(notMeta)));
}

}  // namespace
