// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/SqliteSchema.h"

#include <cctype>

namespace sqlite_schema {
namespace {

// The header is sixteen bytes and its last byte is a NUL, so the view is built with an explicit
// length and the NUL takes part in the comparison.
constexpr std::string_view kHeader{"SQLite format 3\0", 16};
// The longest statement read: a schema's text sits whole in its page unless it overflows.
constexpr size_t kLongestStatement = 8192;

// Lowers ASCII letters only and ignores the locale, so a prefix passed to `startsWithNoCase` must
// already be written in lower case.
char lowered(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool startsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    for (size_t i = 0; i < lowerPrefix.size(); ++i)
        if (lowered(text[i]) != lowerPrefix[i]) return false;
    return true;
}

std::string_view skipSpace(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return text.substr(at);
}

// The identifier `text` starts with, bare or quoted ("x", `x`, [x], 'x'); where it ends to `rest`.
std::string_view identifier(std::string_view text, std::string_view* rest) {
    text = skipSpace(text);
    if (text.empty()) return {};
    const char open = text.front();
    const char close = open == '[' ? ']' : open;
    // A quoted name ends at the first closing character after the opening one; with no closing
    // character the result is empty and `rest` is left as it was.
    if (open == '"' || open == '`' || open == '[' || open == '\'') {
        const size_t end = text.find(close, 1);
        if (end == std::string_view::npos) return {};
        *rest = text.substr(end + 1);
        // For example, `"my table" (a)` gives `my table`, and `rest` becomes ` (a)`.
        return text.substr(1, end - 1);
    }
    // A bare name runs over letters, digits, `_` and `$`; text starting with any other character
    // yields an empty name.
    size_t length = 0;
    while (length < text.size() && (std::isalnum(static_cast<unsigned char>(text[length])) || text[length] == '_' ||
                                    text[length] == '$'))
        ++length;
    *rest = text.substr(length);
    return text.substr(0, length);
}

// A table's constraint, not a column: `PRIMARY KEY (…)`, `UNIQUE (…)`, `FOREIGN KEY …`.
bool isConstraint(std::string_view definition) {
    // The keyword must be followed by the end or by a non-alphanumeric character, so a column
    // named `checked` or `uniqueness` is still read as a column.
    for (std::string_view word : {"primary", "unique", "check", "foreign", "constraint"})
        if (startsWithNoCase(definition, word) &&
            (definition.size() == word.size() || !std::isalnum(static_cast<unsigned char>(definition[word.size()]))))
            return true;
    return false;
}

// The columns of the definitions between the parentheses that start `text`.
std::vector<std::string_view> columnsOf(std::string_view text) {
    std::vector<std::string_view> columns;
    if (text.empty() || text.front() != '(') return columns;
    // Only a comma or `)` at depth 1 ends a definition, so `price DECIMAL(10,2), qty INT` splits
    // into two definitions, not three.
    int depth = 0;
    size_t start = 1;
    // The scan stops after `kLongestStatement` bytes, so a list with no closing parenthesis still
    // ends.
    for (size_t at = 0; at < text.size() && at < kLongestStatement; ++at) {
        const char c = text[at];
        if (c == '(') {
            ++depth;
        } else if ((c == ',' && depth == 1) || (c == ')' && depth == 1)) {
            const std::string_view definition = skipSpace(text.substr(start, at - start));
            std::string_view rest;
            if (!isConstraint(definition))
                if (const std::string_view name = identifier(definition, &rest); !name.empty()) columns.push_back(name);
            start = at + 1;
            if (c == ')') break;
        } else if (c == ')') {
            --depth;
        }
    }
    return columns;
}

}  // namespace

bool isSqlite(std::string_view bytes) { return bytes.substr(0, kHeader.size()) == kHeader; }

bool anyTable(std::string_view bytes, const std::function<bool(const Table&)>& table) {
    constexpr std::string_view kCreate{"create table"};
    // Looks for the words at every byte offset rather than walking the schema's pages; the
    // condition leaves at least one byte after `create table`.
    for (size_t at = 0; at + kCreate.size() < bytes.size(); ++at) {
        // Checking the first character cheaply skips the full comparison at almost every offset.
        if (lowered(bytes[at]) != 'c' || !startsWithNoCase(bytes.substr(at), kCreate)) continue;
        std::string_view rest = skipSpace(bytes.substr(at + kCreate.size()));
        // 13 is the length of `if not exists`.
        if (startsWithNoCase(rest, "if not exists")) rest = rest.substr(13);
        Table found;
        found.name = identifier(rest, &rest);
        // An empty name, or one of 64 characters or more, is not taken as a statement, and the
        // scan moves on to the next offset.
        if (found.name.empty() || found.name.size() >= 64) continue;
        found.columns = columnsOf(skipSpace(rest));
        if (table(found)) return true;
    }
    return false;
}

}  // namespace sqlite_schema
