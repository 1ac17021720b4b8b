// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/SignInDatabases.h"

#include <algorithm>

#include "core/holdings/SignInWords.h"
#include "core/holdings/SqliteSchema.h"

namespace sign_in_databases {
namespace {

using sign_in_words::kKeyStore;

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

// A word of a table's name (split at signs and where a lower-case letter meets a capital):
// "moz_cookies", "crypto_olm_session", "token_service", "logins".
const char* kindOfTable(std::string_view name) { return firstOfWords(name, sign_in_words::kindOfWord); }

// A word a column's name ends in ("password_value", "access_token", "encrypted_cookie", a libolm
// store's "pickle"), or a key named with what it is for ("private_key", "privateKey").
const char* kindOfColumn(std::string_view name) {
    std::string_view last;
    return firstOfWords(name, [&](std::string_view word) -> const char* {
        if ((equalsLower(word, "key") || equalsLower(word, "keys")) && sign_in_words::saysSecretKey(last)) return kKeyStore;
        last = word;
        return sign_in_words::kindOfColumnEnding(word);
    });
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
