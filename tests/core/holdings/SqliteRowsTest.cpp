// SPDX-License-Identifier: GPL-3.0-or-later
// A SQLite table's rows are read from the pages at hand: the first keys of a table written by
// SQLite itself, across its B-tree's pages; and no crash, no endless walk and no row from bytes
// cut short or changed, as a file on disk may be.

#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

#include "core/holdings/LmdbNames.h"
#include "core/holdings/SqliteRows.h"
#include "support/FileChecks.h"
#include "support/TestEnvironment.h"
#include "support/UserDataStores.h"

namespace {

std::string_view view(const QByteArray& bytes) { return {bytes.constData(), size_t(bytes.size())}; }

std::vector<std::string> keysOf(const QByteArray& bytes, const char* table, size_t column, size_t most) {
    std::vector<std::string> keys;
    sqlite_rows::anyText(view(bytes), table, column, most, [&](std::string_view key) {
        keys.emplace_back(key);
        return false;
    });
    return keys;
}

// Whether every text read from `bytes` lies within them, at most `most` of them.
bool readsWithin(const QByteArray& bytes, size_t most) {
    size_t count = 0;
    bool within = true;
    const auto inside = [&](std::string_view text) {
        ++count;
        within = within && text.data() >= bytes.constData() && text.data() + text.size() <= bytes.constData() + bytes.size();
        return false;
    };
    sqlite_rows::anyText(view(bytes), "data", 1, most, inside);
    return within && count <= most;
}

bool namesWithin(const QByteArray& bytes) {
    bool within = true;
    lmdb_names::anyName(view(bytes), [&](std::string_view name) {
        within = within && name.data() >= bytes.constData() && name.data() + name.size() <= bytes.constData() + bytes.size();
        return false;
    });
    return within && lmdb_names::bytesToRead(view(bytes.left(4096)), bytes.size(), 1 << 20) <= bytes.size();
}

QByteArray cacheOfRows(const testenv::ScratchDir& scratch, int rows) {
    QByteArray sql = "CREATE TABLE other (id INTEGER PRIMARY KEY, note TEXT);"
                     "CREATE TABLE data (value TEXT, key TEXT PRIMARY KEY, expires INTEGER);";
    for (int i = 0; i < rows; ++i)
        sql += "INSERT INTO data VALUES ('" + QByteArray(300, char('a' + i % 26)) + "', 'key_" + QByteArray::number(i) + "', 0);";
    return testenv::contents(testenv::userdata::database(scratch / "cache.sqlite3", sql.constData()));
}

TEST(SqliteRows, AColumnsTextIsReadRowByRowAcrossPages) {
    testenv::ScratchDir scratch;
    const QByteArray bytes = cacheOfRows(scratch, 100);
    ASSERT_GT(bytes.size(), 8 * 4096);
    const std::vector<std::string> keys = keysOf(bytes, "data", 1, 1000);
    ASSERT_EQ(keys.size(), 100u);
    EXPECT_EQ(keys.front(), "key_0");
    EXPECT_EQ(keys.back(), "key_99");
    EXPECT_EQ(keysOf(bytes, "data", 1, 5).size(), 5u);
    EXPECT_TRUE(keysOf(bytes, "data", 2, 1000).empty()) << "a column of numbers holds no text";
    EXPECT_TRUE(keysOf(bytes, "missing", 0, 1000).empty());
    EXPECT_TRUE(keysOf(bytes.left(4096), "data", 1, 1000).empty()) << "the table's pages were not read";
}

TEST(SqliteRows, CutOrChangedBytesAreReadWithoutFault) {
    testenv::ScratchDir scratch;
    const QByteArray bytes = cacheOfRows(scratch, 100);
    for (qsizetype cut = 0; cut < bytes.size(); cut += 97) EXPECT_TRUE(readsWithin(bytes.left(cut), 1000)) << cut;
    // Every byte of the schema's page and the table's first pages set to values that mean most:
    // a page's kind, its cells' count, a child page's number, a varint that goes on.
    for (qsizetype at = 0; at < 3 * 4096; ++at) {
        for (const char value : {char(0x05), char(0x0D), char(0xFF), char(0x00), char(0x02)}) {
            QByteArray changed = bytes;
            changed[at] = value;
            ASSERT_TRUE(readsWithin(changed, 40)) << at;
        }
    }
    // An LMDB environment's first pages set so as well.
    const QByteArray lmdb = testenv::contents(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/holdings/fixtures/lmdb/chat/data.mdb"));
    ASSERT_FALSE(lmdb.isEmpty());
    for (qsizetype cut = 0; cut < lmdb.size(); cut += 61) EXPECT_TRUE(namesWithin(lmdb.left(cut))) << cut;
    for (qsizetype at = 0; at < lmdb.size(); ++at) {
        for (const char value : {char(0x01), char(0x02), char(0xFF), char(0x00)}) {
            QByteArray changed = lmdb;
            changed[at] = value;
            ASSERT_TRUE(namesWithin(changed)) << at;
        }
    }
}

}  // namespace
