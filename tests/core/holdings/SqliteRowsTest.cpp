// SPDX-License-Identifier: GPL-3.0-or-later
// A SQLite table's rows are read where its pages lie: the first keys of a table written by SQLite
// itself, across its B-tree's pages, the pages past the first bytes read as its tree leads there
// and a long value followed onto its overflow pages; and no crash, no endless walk and no row from
// bytes cut short or changed, as a file on disk may be.

#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

#include "core/holdings/LmdbNames.h"
#include "core/holdings/SqliteRows.h"
#include "core/holdings/StorePages.h"
#include "support/FileChecks.h"
#include "support/TestEnvironment.h"
#include "support/UserDataStores.h"

namespace {

std::string_view view(const QByteArray& bytes) { return {bytes.constData(), size_t(bytes.size())}; }

std::vector<std::string> valuesOf(StorePages& pages, const char* table, size_t column, size_t most,
                                  sqlite_rows::Values kind = sqlite_rows::Values::text) {
    std::vector<std::string> values;
    sqlite_rows::anyValue(pages, table, column, most, kind, [&](std::string_view value) {
        values.emplace_back(value);
        return false;
    });
    return values;
}

std::vector<std::string> keysOf(const QByteArray& bytes, const char* table, size_t column, size_t most) {
    StorePages pages(view(bytes));
    return valuesOf(pages, table, column, most);
}

// Whether every value read from `bytes` is at most the longest a record is gathered to, at most
// `most` of them.
bool readsWithin(const QByteArray& bytes, size_t most) {
    StorePages pages(view(bytes));
    size_t count = 0;
    bool within = true;
    sqlite_rows::anyValue(pages, "data", 1, most, sqlite_rows::Values::textOrBytes, [&](std::string_view value) {
        ++count;
        within = within && value.size() <= 64 * 1024;
        return false;
    });
    return within && count <= most;
}

bool namesWithin(const QByteArray& bytes) {
    StorePages pages(view(bytes));
    bool within = true;
    lmdb_names::anyName(pages, [&](std::string_view name) {
        within = within && name.data() >= bytes.constData() && name.data() + name.size() <= bytes.constData() + bytes.size();
        return false;
    });
    return within;
}

QByteArray cacheOfRows(const testenv::ScratchDir& scratch, int rows, int longValue = 0) {
    QByteArray sql = "CREATE TABLE other (id INTEGER PRIMARY KEY, note TEXT);"
                     "CREATE TABLE data (value TEXT, key TEXT PRIMARY KEY, expires INTEGER);";
    for (int i = 0; i < rows; ++i)
        sql += "INSERT INTO data VALUES ('" + QByteArray(300, char('a' + i % 26)) + "', 'key_" + QByteArray::number(i) + "', 0);";
    if (longValue)
        sql += "INSERT INTO data VALUES ('" + QByteArray(longValue, 'l') + "end', 'long', 0);";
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
    EXPECT_TRUE(keysOf(bytes.left(4096), "data", 1, 1000).empty()) << "the table's pages were not at hand";
}

// Past the bytes at hand, the table's pages are read where its tree leads, each once, as many as
// the bound on reads lets; a value longer than its page is gathered from its overflow pages.
TEST(SqliteRows, PagesPastTheHeadAreReadWhereTheTreeLeads) {
    testenv::ScratchDir scratch;
    const QByteArray bytes = cacheOfRows(scratch, 300, 20'000);
    ASSERT_GT(bytes.size(), 30 * 4096);
    qint64 bytesRead = 0;
    const auto readFrom = [&](int mostReads) {
        return StorePages(view(bytes).substr(0, 4096), uint64_t(bytes.size()),
                          [&](uint64_t offset, size_t length) -> std::optional<std::string> {
                              bytesRead += qint64(length);
                              return bytes.mid(qsizetype(offset), qsizetype(length)).toStdString();
                          },
                          mostReads);
    };
    StorePages pages = readFrom(StorePages::kMostReads);
    const std::vector<std::string> keys = valuesOf(pages, "data", 1, 1000);
    ASSERT_EQ(keys.size(), 301u);
    EXPECT_EQ(keys.back(), "long");
    const std::vector<std::string> values = valuesOf(pages, "data", 0, 1000);
    ASSERT_EQ(values.size(), 301u);
    EXPECT_EQ(values.back().size(), 20'003u) << "the long value whole, from its overflow pages";
    EXPECT_TRUE(values.back().ends_with("lend"));
    EXPECT_LE(bytesRead, bytes.size()) << "each page read once";
    // A bound of a few reads reads a few pages and the rows they hold.
    bytesRead = 0;
    StorePages few = readFrom(4);
    const size_t fewKeys = valuesOf(few, "data", 1, 1000).size();
    EXPECT_GT(fewKeys, 0u);
    EXPECT_LT(fewKeys, 301u);
    EXPECT_LE(bytesRead, 4 * 4096);
    // A BLOB's bytes are handed over only where asked for.
    const QByteArray itemTable = testenv::contents(testenv::userdata::database(
        scratch / "blobs.sqlite3", "CREATE TABLE ItemTable (key TEXT, value BLOB);"
                                   "INSERT INTO ItemTable VALUES ('a', x'796132392e');"));
    StorePages blobs(view(itemTable));
    EXPECT_TRUE(valuesOf(blobs, "ItemTable", 1, 10).empty());
    EXPECT_EQ(valuesOf(blobs, "ItemTable", 1, 10, sqlite_rows::Values::textOrBytes), std::vector<std::string>{"ya29."});
}

TEST(SqliteRows, CutOrChangedBytesAreReadWithoutFault) {
    testenv::ScratchDir scratch;
    const QByteArray bytes = cacheOfRows(scratch, 100, 9000);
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
