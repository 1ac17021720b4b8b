// SPDX-License-Identifier: GPL-3.0-or-later
// An LMDB environment's sub-databases are named from its main database's root page, which the
// newer of its two meta pages gives: read from LMDB's own files, within the bytes at hand, and
// nothing from bytes that are no environment's or are cut short.

#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

#include "core/holdings/LmdbNames.h"
#include "support/FileChecks.h"

namespace {

QByteArray recorded(const char* environment) {
    return testenv::contents(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/holdings/fixtures/lmdb/%1/data.mdb")
                                 .arg(environment));
}

std::vector<std::string> namesIn(const QByteArray& bytes) {
    std::vector<std::string> names;
    lmdb_names::anyName(std::string_view(bytes.constData(), size_t(bytes.size())), [&](std::string_view name) {
        names.emplace_back(name);
        return false;
    });
    return names;
}

std::string_view view(const QByteArray& bytes) { return {bytes.constData(), size_t(bytes.size())}; }

TEST(LmdbNames, EachSubDatabaseIsNamedFromTheNewerRoot) {
    const QByteArray nheko = recorded("nheko");
    ASSERT_GT(nheko.size(), 64 * 1024);
    EXPECT_TRUE(lmdb_names::isLmdb(view(nheko)));
    EXPECT_EQ(namesIn(nheko), (std::vector<std::string>{"inbound_megolm_sessions", "invites", "media_metadata", "notifications",
                                                         "olm_account", "olm_sessions", "outbound_megolm_sessions", "readreceipts",
                                                         "rooms", "secrets", "sync_state"}));
    EXPECT_EQ(namesIn(recorded("thumbnails")), (std::vector<std::string>{"media_metadata", "thumbnail_sizes", "thumbnails"}));

    // A first read holds only the older meta page: the bound is read, then the root it names.
    const QByteArray head = nheko.left(4096);
    EXPECT_EQ(lmdb_names::bytesToRead(view(head), nheko.size(), 1024 * 1024), nheko.size());
    const long long wanted = lmdb_names::bytesToRead(view(nheko.left(8192)), nheko.size(), 1024 * 1024);
    EXPECT_GT(wanted, 8192);
    EXPECT_LT(wanted, nheko.size());
    EXPECT_EQ(namesIn(nheko.left(wanted)).size(), 11u);
    // A root past the bound is not read for.
    EXPECT_EQ(lmdb_names::bytesToRead(view(nheko.left(8192)), nheko.size(), 16 * 1024), 0);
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
    EXPECT_EQ(lmdb_names::bytesToRead(view(notMeta), notMeta.size(), 1024 * 1024), 0);
}

}  // namespace
