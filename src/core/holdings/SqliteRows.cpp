// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/SqliteRows.h"

#include <cstdint>
#include <optional>
#include <string>

#include "core/holdings/StorePages.h"

namespace sqlite_rows {
namespace {

// A table's B-tree pages: interior ones point at their children, leaves hold the rows.
constexpr uint8_t kInteriorTable = 0x05;
constexpr uint8_t kLeafTable = 0x0D;
// How deep a table's B-tree is followed (a table of millions of rows is four levels deep), and how
// many of its pages and its rows' overflow pages are visited at most, those at hand included.
constexpr int kDeepest = 6;
constexpr size_t kMostPages = StorePages::kMostReads;
// The most of a record gathered from its overflow pages.
constexpr uint64_t kLongestRecord = 64 * 1024;

uint64_t bigEndian(std::string_view bytes, size_t at, size_t width) {
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// SQLite's variable-length integer at `at`, moving `at` past it; none where the bytes end first.
std::optional<uint64_t> varint(std::string_view bytes, size_t& at) {
    uint64_t value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= bytes.size()) return std::nullopt;
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        if (i == 8) return (value << 8) | byte;
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) return value;
    }
    return value;
}

// How many bytes a record's value of this serial type takes.
uint64_t sizeOf(uint64_t serialType) {
    static constexpr uint64_t kFixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    return serialType < 12 ? kFixed[serialType] : (serialType - 12) / 2;
}

// What a reading of a B-tree may still take: rows and pages.
struct Budget {
    size_t rows;
    size_t pages = kMostPages;
};

struct Database {
    StorePages& pages;
    uint64_t pageSize = 0;
    uint64_t usable = 0;

    // The page numbered `number` (from 1), or none where it cannot be read.
    std::string_view page(uint64_t number, Budget& left) const {
        if (number < 1 || number > pages.fileBytes() / pageSize || left.pages == 0) return {};
        --left.pages;
        return pages.at((number - 1) * pageSize, pageSize);
    }
};

std::optional<Database> databaseOf(StorePages& pages) {
    const std::string_view header = pages.at(0, 100);
    if (header.size() < 100 || header.substr(0, 16) != std::string_view("SQLite format 3\0", 16)) return std::nullopt;
    uint64_t pageSize = bigEndian(header, 16, 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1))) return std::nullopt;
    const uint64_t reserved = static_cast<unsigned char>(header[20]);
    if (reserved >= pageSize - 480) return std::nullopt;
    return Database{pages, pageSize, pageSize - reserved};
}

// One row's record: its serial types' header, then its values in their order.
struct Record {
    std::string_view bytes;  // as much of the record as was gathered

    // Column `column`'s serial type and bytes (those gathered, where the record was cut); none
    // where the record ends first.
    std::optional<std::pair<uint64_t, std::string_view>> value(size_t column) const {
        size_t at = 0;
        const std::optional<uint64_t> headerSize = varint(bytes, at);
        if (!headerSize || *headerSize > bytes.size()) return std::nullopt;
        uint64_t body = *headerSize;
        for (size_t i = 0; at < *headerSize; ++i) {
            const std::optional<uint64_t> type = varint(bytes, at);
            if (!type) return std::nullopt;
            if (i == column) {
                if (body >= bytes.size()) return std::nullopt;
                return std::pair{*type, bytes.substr(body, sizeOf(*type))};
            }
            body += sizeOf(*type);
        }
        return std::nullopt;
    }
    std::optional<std::string_view> of(size_t column, Values kind) const {
        const auto found = value(column);
        if (!found || found->first < 12) return std::nullopt;
        const bool text = found->first % 2 == 1;
        if (!text && kind == Values::text) return std::nullopt;
        return found->second;
    }
    std::optional<uint64_t> integer(size_t column) const {
        const auto found = value(column);
        if (!found || found->first < 1 || found->first > 6 || found->second.size() != sizeOf(found->first)) return std::nullopt;
        return bigEndian(found->second, 0, found->second.size());
    }
};

// The record of the cell at `at` in a leaf whose bytes are `page`: the part the leaf holds, and the
// rest gathered from its overflow pages into `gathered` (up to the longest record gathered).
std::optional<Record> recordAt(const Database& database, std::string_view page, size_t at, Budget& left,
                               std::string& gathered) {
    const std::optional<uint64_t> payload = varint(page, at);
    if (!payload || !varint(page, at)) return std::nullopt;
    // What of a long record its leaf holds before its overflow pages, as SQLite sizes it.
    const uint64_t usable = database.usable;
    const uint64_t most = usable - 35;
    const uint64_t least = ((usable - 12) * 32 / 255) - 23;
    uint64_t local = *payload;
    if (local > most) {
        const uint64_t spilled = least + (*payload - least) % (usable - 4);
        local = spilled <= most ? spilled : least;
    }
    if (at + local > page.size()) return std::nullopt;
    if (local == *payload) return Record{page.substr(at, local)};
    // The rest lies on a chain of overflow pages, each starting with the next one's number.
    if (at + local + 4 > page.size()) return std::nullopt;
    gathered.assign(page.substr(at, local));
    const uint64_t wanted = std::min(*payload, kLongestRecord);
    uint64_t next = bigEndian(page, at + local, 4);
    while (gathered.size() < wanted && next != 0) {
        const std::string_view overflow = database.page(next, left);
        if (overflow.size() < 4 || usable > overflow.size()) break;
        const uint64_t take = std::min<uint64_t>(usable - 4, wanted - gathered.size());
        gathered.append(overflow.substr(4, take));
        next = bigEndian(overflow, 0, 4);
    }
    return Record{gathered};
}

// Calls `row` with each record of the table whose B-tree starts at page `root`, until it answers
// true or the budget is spent.
bool anyRecord(const Database& database, uint64_t root, int depth, Budget& left, const std::function<bool(const Record&)>& row) {
    if (left.rows == 0) return false;
    const std::string_view page = database.page(root, left);
    const size_t header = root == 1 ? 100 : 0;
    if (page.size() < header + 12) return false;
    const auto kind = static_cast<uint8_t>(page[header]);
    const uint64_t cells = bigEndian(page, header + 3, 2);
    if (kind == kInteriorTable) {
        if (depth >= kDeepest) return false;
        for (uint64_t i = 0; i <= cells && left.rows > 0 && left.pages > 0; ++i) {
            const size_t pointer = header + 12 + 2 * i;
            uint64_t child = 0;
            if (i == cells) child = bigEndian(page, header + 8, 4);
            else if (pointer + 2 <= page.size() && bigEndian(page, pointer, 2) + 4 <= page.size())
                child = bigEndian(page, bigEndian(page, pointer, 2), 4);
            if (child && child != root && anyRecord(database, child, depth + 1, left, row)) return true;
        }
        return false;
    }
    if (kind != kLeafTable) return false;
    std::string gathered;
    for (uint64_t i = 0; i < cells && left.rows > 0; ++i) {
        const size_t pointer = header + 8 + 2 * i;
        if (pointer + 2 > page.size()) return false;
        const std::optional<Record> record = recordAt(database, page, bigEndian(page, pointer, 2), left, gathered);
        if (!record) continue;
        --left.rows;
        if (row(*record)) return true;
    }
    return false;
}

// The root page of the table named `table`, from the schema's records (whose own B-tree starts on
// page 1): type, name, the table's name, the root page, the statement.
std::optional<uint64_t> rootOf(const Database& database, std::string_view table) {
    std::optional<uint64_t> root;
    Budget left{1000};
    anyRecord(database, 1, 0, left, [&](const Record& record) {
        if (record.of(0, Values::text) != std::optional<std::string_view>("table") ||
            record.of(1, Values::text) != std::optional(table))
            return false;
        root = record.integer(3);
        return true;
    });
    return root;
}

}  // namespace

bool anyValue(StorePages& pages, std::string_view table, size_t column, size_t most, Values kind,
              const std::function<bool(std::string_view)>& value) {
    const std::optional<Database> database = databaseOf(pages);
    if (!database) return false;
    const std::optional<uint64_t> root = rootOf(*database, table);
    if (!root || *root < 2) return false;
    Budget left{most};
    return anyRecord(*database, *root, 0, left, [&](const Record& record) {
        const std::optional<std::string_view> found = record.of(column, kind);
        return found && value(*found);
    });
}

}  // namespace sqlite_rows
