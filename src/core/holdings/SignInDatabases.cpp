// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/SignInDatabases.h"

#include <algorithm>
#include <iterator>

#include "core/holdings/SqliteSchema.h"

namespace sign_in_databases {
namespace {

constexpr const char* kKeyStore = "a key store";
constexpr const char* kTokenFile = "a token file";

struct Word {
    std::string_view word;  // lower case
    const char* kind;
};

// A word of a table's name (split at signs and where a lower-case letter meets a capital):
// "moz_cookies", "crypto_olm_session", "token_service", "logins".
constexpr Word kTableWords[] = {
    {"cookies", kTokenFile},     {"cookie", kTokenFile},   {"tokens", kTokenFile},   {"token", kTokenFile},
    {"sessions", kTokenFile},    {"session", kTokenFile},  {"logins", kTokenFile},   {"credentials", kKeyStore},
    {"credential", kKeyStore},   {"passwords", kKeyStore}, {"password", kKeyStore},  {"secrets", kKeyStore},
    {"secret", kKeyStore},       {"keys", kKeyStore},      {"keystore", kKeyStore},  {"accounts", kKeyStore},
    {"account", kKeyStore},
};

// A word a column's name ends in: "password_value", "access_token", "encrypted_cookie", a
// libolm store's "pickle".
constexpr Word kColumnWords[] = {
    {"password", kKeyStore}, {"passwd", kKeyStore}, {"secret", kKeyStore},  {"pickle", kKeyStore},
    {"privatekey", kKeyStore}, {"token", kTokenFile}, {"cookie", kTokenFile},
};

char lowered(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isAlnum(char c) { return isLower(c) || isUpper(c) || (c >= '0' && c <= '9'); }

bool equalsLower(std::string_view word, std::string_view lowerWord) {
    return word.size() == lowerWord.size() &&
           std::equal(word.begin(), word.end(), lowerWord.begin(), [](char a, char b) { return lowered(a) == b; });
}

// Calls `each` with every word of `name` until it answers a kind.
template <typename Each>
const char* firstOfWords(std::string_view name, Each each) {
    size_t start = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        const bool sign = i < name.size() && !isAlnum(name[i]);
        const bool camel = i < name.size() && i > start && isUpper(name[i]) && isLower(name[i - 1]);
        if (i < name.size() && !sign && !camel) continue;
        if (i > start)
            if (const char* kind = each(name.substr(start, i - start))) return kind;
        start = sign ? i + 1 : i;
    }
    return nullptr;
}

const char* kindOfTable(std::string_view name) {
    return firstOfWords(name, [](std::string_view word) -> const char* {
        for (const Word& row : kTableWords)
            if (equalsLower(word, row.word)) return row.kind;
        return nullptr;
    });
}

const char* kindOfColumn(std::string_view name) {
    // "private_key" and "privateKey" alike, as one word.
    std::string_view last;
    const char* kind = firstOfWords(name, [&](std::string_view word) -> const char* {
        if (equalsLower(last, "private") && equalsLower(word, "key")) return kKeyStore;
        last = word;
        for (const Word& row : kColumnWords) {
            const std::string_view w = row.word;
            if (word.size() >= w.size() && equalsLower(word.substr(word.size() - w.size()), w)) return row.kind;
        }
        return nullptr;
    });
    return kind;
}

}  // namespace

const char* kindOfSchema(std::string_view bytes) {
    if (!sqlite_schema::isSqlite(bytes)) return nullptr;
    // A key store is named before a token file, whatever order the schema's pages keep the tables in.
    const char* found = nullptr;
    sqlite_schema::anyTable(bytes, [&](const sqlite_schema::Table& table) {
        // SQLite's own tables say nothing.
        if (table.name.starts_with("sqlite_")) return false;
        const char* kind = kindOfTable(table.name);
        for (size_t i = 0; kind != kKeyStore && i < table.columns.size(); ++i) {
            const char* column = kindOfColumn(table.columns[i]);
            if (column && (!kind || column == kKeyStore)) kind = column;
        }
        if (kind && found != kKeyStore) found = kind;
        return found == kKeyStore;
    });
    return found;
}

}  // namespace sign_in_databases
