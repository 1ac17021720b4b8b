// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/SecretSettings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace secret_settings {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isSpace(char c) { return isBlank(c) || c == '\r' || c == '\n'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return isLower(c) || isUpper(c); }
bool isAlnum(char c) { return isLetter(c) || isDigit(c); }
char lower(char c) { return isUpper(c) ? char(c - 'A' + 'a') : c; }

bool equalsLower(std::string_view word, std::string_view lowerWord) {
    if (word.size() != lowerWord.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (lower(word[i]) != lowerWord[i]) return false;
    return true;
}

bool endsWithLower(std::string_view word, std::string_view lowerEnd) {
    return word.size() >= lowerEnd.size() && equalsLower(word.substr(word.size() - lowerEnd.size()), lowerEnd);
}

bool containsLower(std::string_view text, std::string_view lowerWord) {
    if (text.size() < lowerWord.size()) return false;
    for (size_t i = 0; i + lowerWord.size() <= text.size(); ++i)
        if (equalsLower(text.substr(i, lowerWord.size()), lowerWord)) return true;
    return false;
}

// A word that ends in "pass" as a password's name does (rclone's "pass", FileZilla's "Pass",
// offlineimap's "remotepass"), not a word that only ends so ("bypass", "compass").
bool saysPass(std::string_view word) {
    if (!endsWithLower(word, "pass")) return false;
    for (std::string_view other : {"bypass", "compass", "surpass", "trespass", "overpass", "underpass", "multipass", "firstpass"})
        if (equalsLower(word, other)) return false;
    return true;
}

// The last two words of a key: split at every sign ("oauth_token", "openai-api-key",
// "signing.password") and where a lower-case letter meets a capital ("apiKey", "APIKey").
struct LastWords {
    std::string_view last, before;
};

LastWords lastWordsOf(std::string_view key) {
    LastWords words;
    size_t start = 0;
    const auto close = [&](size_t end) {
        if (end > start) words = {key.substr(start, end - start), words.last};
    };
    for (size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (!isAlnum(c)) {
            close(i);
            start = i + 1;
        } else if (i > start && isUpper(c) &&
                   (!isUpper(key[i - 1]) || (i + 1 < key.size() && isLower(key[i + 1])))) {
            close(i);
            start = i;
        }
    }
    close(key.size());
    return words;
}

// An environment variable's name: capitals, digits and underscores, one underscore at least.
bool isVariableName(std::string_view text) {
    if (text.empty() || !isUpper(text[0]) || text.find('_') == std::string_view::npos) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return isUpper(c) || isDigit(c) || c == '_'; });
}

// A dotted path of identifiers without a digit: a program's reference ("options.password",
// "process.env.NPM_TOKEN"), where a token with dots (a JWT, "ya29.…") has digits.
bool isReferencePath(std::string_view text) {
    if (text.find('.') == std::string_view::npos) return false;
    bool atStart = true;
    for (char c : text) {
        if (c == '.') {
            if (atStart) return false;
            atStart = true;
            continue;
        }
        if (!(isLetter(c) || c == '_' || c == '$')) return false;
        atStart = false;
    }
    return !atStart;
}

// Words and shapes that say a value stands for a secret rather than being one. Searched as
// written, in capitals and capitalised, so that random tokens rarely hold one by chance.
bool isPlaceholder(std::string_view value) {
    static constexpr std::string_view kWords[] = {
        "your",   "xxxx",    "example", "sample",  "changeme", "change-me", "change_me", "changeit", "placeholder",
        "redact", "replace", "insert",  "dummy",   "fake",     "mock",      "test",      "secret",   "token",
        "passw",  "apikey",  "api_key", "api-key", "here",     "todo",      "fixme",     "1234",     "abcd",
        "qwerty", "hunter2", "letmein", "default", "admin",    "***",       "...",       "%s",       "%d",
    };
    for (std::string_view word : kWords) {
        if (value.find(word) != std::string_view::npos) return true;
        char upper[16], capital[16];
        const size_t n = std::min(word.size(), sizeof upper);
        for (size_t i = 0; i < n; ++i) {
            upper[i] = isLower(word[i]) ? char(word[i] - 'a' + 'A') : word[i];
            capital[i] = i == 0 ? upper[i] : word[i];
        }
        if (value.find(std::string_view(upper, n)) != std::string_view::npos ||
            value.find(std::string_view(capital, n)) != std::string_view::npos)
            return true;
    }
    // One character over and over ("aaaa1111", "00000000-0000-…"): few distinct ones.
    std::array<bool, 128> seen{};
    int distinct = 0;
    for (char c : value)
        if (!seen[size_t(c) & 0x7f]) seen[size_t(c) & 0x7f] = true, ++distinct;
    return distinct < 6;
}

// A path ("/home/me/.key", "~/key.pem", "lib/auth.js") or a URL: where a secret is, not one.
bool isPathOrUrl(std::string_view value) {
    if (value[0] == '/' || value[0] == '~' || value[0] == '.') return true;
    if (value.find("://") != std::string_view::npos) return true;
    const size_t slash = value.rfind('/');
    const size_t dot = value.rfind('.');
    if (slash == std::string_view::npos || dot == std::string_view::npos || dot < slash) return false;
    const std::string_view extension = value.substr(dot + 1);
    return !extension.empty() && extension.size() <= 5 && std::all_of(extension.begin(), extension.end(), isLower);
}

// A value that reads as code rather than a literal: a call or an index ("getpass()", "env[\"PW\"]"),
// an operator ("a || b", "x == y", "=> f"), or a statement's end ("string;", "value,").
bool looksLikeCode(std::string_view value) {
    for (size_t i = 1; i < value.size(); ++i)
        if ((value[i] == '(' || value[i] == '[') && (isAlnum(value[i - 1]) || value[i - 1] == '_')) return true;
    for (std::string_view op : {"||", "&&", "==", "=>", " = ", "->"})
        if (value.find(op) != std::string_view::npos) return true;
    return !value.empty() && std::strchr(";,{(", value.back()) != nullptr;
}

using Level = Holds;

// Whether a key may name a secret, by either rule: what most keys are told apart by, before their
// value is read.
bool mayName(std::string_view key) { return nameSaysSecret(key) || nameMentionsSecret(key); }

// A key given a value: judged by the key's name and the value. A `bare` value runs to the line's
// end (a setting's line), where code may be met; the others end where their syntax says (a JSON or
// quoted string, an XML element's text or attribute).
Level judgePair(std::string_view key, std::string_view value, bool bare) {
    if (nameSaysSecret(key)) {
        if (isLiteralSecret(value)) return Level::secret;
        if (nameSaysPassword(key) && isLiteralPassword(value) && !(bare && looksLikeCode(value))) return Level::secret;
    }
    if (value.size() >= 20 && nameMentionsSecret(key) && isRandomLiteral(value)) return Level::secretInSettings;
    return Level::nothing;
}

// The most a text says so far; `anywhere` ends the search.
struct Finding {
    Level level = Level::nothing;
    bool take(Level found) {
        if (found > level) level = found;
        return level == Level::secret;
    }
};

// The closing `quote` of a string opened before `from`, skipping escaped characters, on the same
// line; npos when the line ends first.
size_t closingQuote(std::string_view text, size_t from, char quote) {
    for (size_t at = from; at < text.size(); ++at) {
        if (text[at] == '\\' && quote == '"') {
            ++at;
            continue;
        }
        if (text[at] == quote) return at;
        if (text[at] == '\n' || text[at] == '\r') return std::string_view::npos;
    }
    return std::string_view::npos;
}

size_t skipSpaces(std::string_view text, size_t at, bool acrossLines) {
    while (at < text.size() && (acrossLines ? isSpace(text[at]) : isBlank(text[at]))) ++at;
    return at;
}

// The JSON string opened at `quote` (its content) and where it closes, or nothing. Its closing
// quote is the next one not escaped (a document's strings hold no line ends).
bool jsonString(std::string_view text, size_t quote, std::string_view* content, size_t* close) {
    if (quote >= text.size() || text[quote] != '"') return false;
    for (*close = text.find('"', quote + 1); *close != std::string_view::npos; *close = text.find('"', *close + 1)) {
        size_t escapes = 0;
        while (text[*close - 1 - escapes] == '\\') ++escapes;
        if (escapes % 2 == 0) break;
    }
    if (*close == std::string_view::npos) return false;
    *content = text.substr(quote + 1, *close - quote - 1);
    return true;
}

// The value of a JSON member whose key is `key`, from `at`: a literal string, or, for a key that
// says secret, an object whose first member is one (a map of tokens by host or by user).
Level jsonValueSays(std::string_view key, std::string_view text, size_t at) {
    if (!mayName(key)) return Level::nothing;
    std::string_view value;
    size_t close = 0;
    if (jsonString(text, at, &value, &close)) return judgePair(key, value, false);
    if (at >= text.size() || text[at] != '{' || !nameSaysSecret(key)) return Level::nothing;
    const size_t inner = skipSpaces(text, at + 1, true);
    std::string_view name;
    if (!jsonString(text, inner, &name, &close)) return Level::nothing;
    const size_t colon = skipSpaces(text, close + 1, true);
    if (colon >= text.size() || text[colon] != ':') return Level::nothing;
    return jsonString(text, skipSpaces(text, colon + 1, true), &value, &close) && isLiteralSecret(value) ? Level::secret
                                                                                                          : Level::nothing;
}

// A JSON document (its first sign opens an object or an array) with a member whose key says
// secret given a literal value, at any depth.
Level jsonMembersSay(std::string_view text) {
    // `{"…` or `[{…`: a log line's "[START]" or a program's "{ return" opens no document. Comments
    // may come first, as in an editor's settings (JSON with comments).
    size_t start = skipSpaces(text, 0, true);
    while (text.substr(start).starts_with("//") || text.substr(start).starts_with("/*")) {
        const bool line = text[start + 1] == '/';
        const size_t end = text.find(line ? "\n" : "*/", start + 2);
        if (end == std::string_view::npos) return Level::nothing;
        start = skipSpaces(text, end + (line ? 1 : 2), true);
    }
    if (start >= text.size() || (text[start] != '{' && text[start] != '[')) return Level::nothing;
    const size_t first = skipSpaces(text, start + 1, true);
    if (first >= text.size() || !std::strchr(text[start] == '{' ? "\"}" : "{[\"]", text[first])) return Level::nothing;
    Finding finding;
    for (size_t quote = text.find('"', start); quote != std::string_view::npos;) {
        std::string_view key;
        size_t close = 0;
        if (!jsonString(text, quote, &key, &close)) {
            quote = text.find('"', quote + 1);
            continue;
        }
        const size_t colon = skipSpaces(text, close + 1, true);
        if (colon < text.size() && text[colon] == ':' && finding.take(jsonValueSays(key, text, skipSpaces(text, colon + 1, true))))
            break;
        quote = text.find('"', close + 1);
    }
    return finding.level;
}

// The string quoted (by `"` or `'`) from `quote` to the same quote on the line: its content and
// where it closes.
bool quotedOnLine(std::string_view line, size_t quote, std::string_view* content, size_t* close) {
    *close = closingQuote(line, quote + 1, line[quote]);
    if (*close == std::string_view::npos) return false;
    *content = line.substr(quote + 1, *close - quote - 1);
    return true;
}

Level settingLineSays(std::string_view line);

// A TOML inline table (`{ token = "…", url = "…" }`): each of its settings judged as a line's.
Level inlineTableSays(std::string_view table) {
    if (table.size() < 2 || table.front() != '{') return Level::nothing;
    table = table.substr(1, table.rfind('}') == std::string_view::npos ? std::string_view::npos : table.rfind('}') - 1);
    Finding finding;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i <= table.size(); ++i) {
        if (i < table.size() && quote) {
            if (table[i] == quote) quote = 0;
        } else if (i < table.size() && (table[i] == '"' || table[i] == '\'')) {
            quote = table[i];
        } else if (i == table.size() || table[i] == ',') {
            if (finding.take(settingLineSays(table.substr(start, i - start)))) break;
            start = i + 1;
        }
    }
    return finding.level;
}

// One line of YAML, TOML, INI, properties or `.env`: `key: value`, `key = value`, a YAML list's
// `- key: value`, a shell's `export KEY=value`, mutt's `set key = value`, a quoted key, a Ruby
// symbol's `:key: value`, or a key and its value parted by blanks alone (msmtp's `password …`,
// mbsync's `Pass …`, newsboat's `ttrss-password "…"`, an options file's `--password …`). A value
// that opens a JSON object (rclone's `token = {"access_token": …}`) or a TOML inline table is judged
// by its members.
Level settingLineSays(std::string_view line) {
    size_t at = skipSpaces(line, 0, false);
    if (line.substr(at).starts_with("- ")) at = skipSpaces(line, at + 2, false);
    // A command line's options kept in a file, one to a line (yt-dlp's `--password …`).
    if (line.substr(at).starts_with("--") && at + 2 < line.size() && isLetter(line[at + 2])) at += 2;
    if (line.substr(at).starts_with("export ")) at = skipSpaces(line, at + 7, false);
    if (line.substr(at).starts_with("set ")) at = skipSpaces(line, at + 4, false);
    if (at >= line.size()) return Level::nothing;
    std::string_view key;
    size_t close = 0;
    if (line[at] == '"' || line[at] == '\'') {
        if (!quotedOnLine(line, at, &key, &close)) return Level::nothing;
        at = close + 1;
    } else {
        const size_t start = at;
        if (line[at] == ':') ++at;
        while (at < line.size() && (isAlnum(line[at]) || line[at] == '_' || line[at] == '-' || line[at] == '.')) ++at;
        key = line.substr(start, at - start);
    }
    const size_t keyEnd = at;
    at = skipSpaces(line, at, false);
    if (key.empty() || at >= line.size()) return Level::nothing;
    // Only a JSON object or an inline table is read whatever its key.
    const bool named = mayName(key);
    if (line[at] != ':' && line[at] != '=') {
        if (!named) return Level::nothing;
        // A key and a value parted by blanks: one word, or one quoted string, and nothing after.
        if (at == keyEnd || key.front() == ':' || !isLetter(key.front())) return Level::nothing;
        std::string_view value = line.substr(at);
        while (!value.empty() && isBlank(value.back())) value.remove_suffix(1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
            if (value.find(line[at]) != std::string_view::npos) return Level::nothing;
            return judgePair(key, value, false);
        }
        if (std::any_of(value.begin(), value.end(), isBlank)) return Level::nothing;
        return judgePair(key, value, true);
    }
    // YAML's colon takes a blank after it: "host:port" and "https://…" are no settings.
    if (line[at] == ':' && at + 1 < line.size() && !isBlank(line[at + 1])) return Level::nothing;
    at = skipSpaces(line, at + 1, false);
    if (at >= line.size()) return Level::nothing;
    if (line[at] == '{') return std::max(jsonMembersSay(line.substr(at)), inlineTableSays(line.substr(at)));
    if (!named) return Level::nothing;
    const char separator = line[skipSpaces(line, keyEnd, false)];
    std::string_view value;
    bool bare = false;
    if (line[at] == '"' || line[at] == '\'') {
        if (!quotedOnLine(line, at, &value, &close)) return Level::nothing;
        // After the string only a comment: `password: "…",` is a program's object, not a setting;
        // irssi's `password = "…";` ends its setting so.
        size_t rest = skipSpaces(line, close + 1, false);
        if (separator == '=' && rest < line.size() && line[rest] == ';') rest = skipSpaces(line, rest + 1, false);
        if (rest < line.size() && line[rest] != '#') return Level::nothing;
    } else {
        value = line.substr(at);
        bare = true;
        // A comment after a blank ends the value.
        for (size_t i = 1; i < value.size(); ++i)
            if ((value[i] == '#' || value[i] == ';') && isBlank(value[i - 1])) {
                value = value.substr(0, i);
                break;
            }
        while (!value.empty() && isBlank(value.back())) value.remove_suffix(1);
    }
    return judgePair(key, value, bare);
}

Level settingLinesSay(std::string_view text) {
    // A document with code examples (a README's fenced blocks) shows settings, it holds none.
    if (text.find("```") != std::string_view::npos) return Level::nothing;
    Finding finding;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (finding.take(settingLineSays(line))) break;
        start = end + 1;
    }
    return finding.level;
}

bool isXmlNameCharacter(char c) { return isAlnum(c) || c == '_' || c == '-' || c == '.' || c == ':'; }

std::string_view trimmedBlanks(std::string_view value) {
    while (!value.empty() && isSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && isSpace(value.back())) value.remove_suffix(1);
    return value;
}

// The attributes of the XML tag whose name ends at `at`, up to its `>`: each judged by its own
// name (`<server password="…">`), and a key/value pair by the key's (NuGet's `<add
// key="ClearTextPassword" value="…"/>`). Where the tag ends goes to `end`, whether it closes itself
// to `selfClosing`; false when it is no tag.
bool xmlAttributesSay(std::string_view text, size_t at, Finding& finding, size_t* end, bool* selfClosing,
                      std::string_view* pairKey) {
    std::string_view pairValue;
    for (;;) {
        at = skipSpaces(text, at, true);
        if (at >= text.size()) return false;
        if (text[at] == '>' || text.substr(at).starts_with("/>")) {
            *selfClosing = text[at] == '/';
            *end = at + (*selfClosing ? 2 : 1);
            break;
        }
        const size_t nameStart = at;
        while (at < text.size() && isXmlNameCharacter(text[at])) ++at;
        if (at == nameStart) return false;
        const std::string_view name = text.substr(nameStart, at - nameStart);
        at = skipSpaces(text, at, true);
        if (at >= text.size() || text[at] != '=') return false;
        at = skipSpaces(text, at + 1, true);
        if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return false;
        const size_t close = text.find(text[at], at + 1);
        if (close == std::string_view::npos) return false;
        const std::string_view value = text.substr(at + 1, close - at - 1);
        at = close + 1;
        if (equalsLower(name, "key") || equalsLower(name, "name")) *pairKey = value;
        else if (equalsLower(name, "value")) pairValue = value;
        if (finding.take(judgePair(name, value, false))) return true;
    }
    if (!pairKey->empty() && !pairValue.empty()) finding.take(judgePair(*pairKey, pairValue, false));
    return true;
}

// A web page's form: its fields' names and values are the page's, filled in by nobody.
bool isHtmlFormElement(std::string_view name) {
    for (std::string_view html : {"input", "meta", "param", "option", "button", "textarea", "select", "form"})
        if (equalsLower(name, html)) return true;
    return false;
}

// An XML element whose name says secret holding a literal text (Maven's `<password>…</password>`,
// its encrypted form in braces too; FileZilla's `<Pass encoding="base64">…</Pass>`), or whose key
// attribute does (a properties file's `<entry key="password">…</entry>`), or an attribute that does.
Level xmlElementsSay(std::string_view text) {
    Finding finding;
    for (size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', open + 1)) {
        size_t at = open + 1;
        while (at < text.size() && isXmlNameCharacter(text[at])) ++at;
        if (at == open + 1 || at >= text.size()) continue;
        const std::string_view name = text.substr(open + 1, at - open - 1);
        std::string_view key = name;
        size_t valueStart = at + 1;
        if (text[at] != '>') {
            // Attributes only where a blank parts them from the name.
            if (!isSpace(text[at]) || isHtmlFormElement(name)) continue;
            bool selfClosing = false;
            std::string_view pairKey;
            if (!xmlAttributesSay(text, at, finding, &valueStart, &selfClosing, &pairKey)) continue;
            if (finding.level == Level::secret) break;
            if (selfClosing) continue;
            if (!pairKey.empty()) key = pairKey;
        }
        const size_t close = text.find('<', valueStart);
        if (close == std::string_view::npos) break;
        if (!text.substr(close).starts_with("</") || text.substr(close + 2, name.size()) != name ||
            close + 2 + name.size() >= text.size() || text[close + 2 + name.size()] != '>')
            continue;
        std::string_view value = trimmedBlanks(text.substr(valueStart, close - valueStart));
        if (value.size() > 2 && value.front() == '{' && value.back() == '}' && isLiteralSecret(value.substr(1, value.size() - 2)))
            value = value.substr(1, value.size() - 2);
        if (finding.take(judgePair(key, value, false))) break;
    }
    return finding.level;
}

// A record's length as a write batch gives it before its bytes (a varint of up to three bytes);
// where it ends goes to `at`.
bool recordLength(std::string_view bytes, size_t* at, size_t* length) {
    *length = 0;
    for (int shift = 0; shift < 21 && *at < bytes.size(); shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[(*at)++]);
        *length |= size_t(byte & 0x7f) << shift;
        if (!(byte & 0x80)) return true;
    }
    return false;
}

// One web storage value after its length byte: "\1" and Latin-1 text, or "\0" and UTF-16 text
// narrowed to its ASCII (any other character as a byte no secret holds), at most `bound` bytes.
std::string webStorageText(std::string_view value, size_t bound) {
    std::string text;
    if (value.empty() || (value[0] != '\0' && value[0] != '\1')) return text;
    const bool wide = value[0] == '\0';
    value = value.substr(1, bound);
    if (!wide) return std::string(value);
    for (size_t i = 0; i + 1 < value.size(); i += 2)
        text.push_back(value[i + 1] == '\0' && static_cast<unsigned char>(value[i]) < 0x80 ? value[i] : '\x7f');
    return text;
}

// Web storage as Chromium and the programs built on it (Electron's chat, mail and notes clients)
// write it to their `Local Storage/leveldb` log: each record a key "_<origin>\0\1<name>" and a
// value "\1<text>" (or "\0" and UTF-16), each after its length. A value is judged by its name as a
// setting's is: a program that signs in through a web page keeps its session there (a chat
// client's "token", a Matrix client's "mx_access_token"), a JSON string or object included.
Level webStorageSays(std::string_view bytes) {
    static constexpr std::string_view kMark{"\0\1", 2};
    // The longest origin read back from the mark: a scheme, a host and a port.
    constexpr size_t kLongestOrigin = 120;
    Finding finding;
    for (size_t mark = bytes.find(kMark); mark != std::string_view::npos; mark = bytes.find(kMark, mark + 1)) {
        const size_t earliest = mark > kLongestOrigin ? mark - kLongestOrigin : 1;
        for (size_t start = mark; start-- > earliest;) {
            const char c = bytes[start];
            if (c != '_') {
                if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) break;
                continue;
            }
            // The key's length stands just before it, and the key runs past the mark to its name.
            const size_t keyLength = static_cast<unsigned char>(bytes[start - 1]);
            const size_t keyEnd = start + keyLength;
            if (keyLength >= 0x80 || keyEnd <= mark + 2 || keyEnd > bytes.size()) continue;
            if (bytes.substr(start, mark - start).find("://") == std::string_view::npos) continue;
            const std::string_view name = bytes.substr(mark + 2, keyEnd - mark - 2);
            if (!std::all_of(name.begin(), name.end(), [](char n) { return isAlnum(n) || n == '_' || n == '-' || n == '.'; }))
                continue;
            size_t at = keyEnd, valueLength = 0;
            if (!recordLength(bytes, &at, &valueLength) || valueLength < 2 || at + valueLength > bytes.size()) continue;
            const std::string text = webStorageText(bytes.substr(at, valueLength), valueLength - 1);
            std::string_view value = text;
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            const Level said = value.starts_with('{') ? jsonMembersSay(value)
                               : mayName(name)        ? judgePair(name, value, false)
                                                      : Level::nothing;
            if (finding.take(said)) return finding.level;
            break;
        }
    }
    return finding.level;
}

}  // namespace

Holds namedSecretIn(std::string_view text) {
    Finding finding;
    finding.take(jsonMembersSay(text)) || finding.take(settingLinesSay(text)) || finding.take(xmlElementsSay(text)) ||
        finding.take(webStorageSays(text));
    return finding.level;
}

bool nameSaysSecret(std::string_view key) {
    // Every name below ends in one of these: most keys are told apart by their last three letters.
    static constexpr std::string_view kEnds[] = {"ken", "ens", "ret", "ets", "ord", "rds", "swd", "ase",
                                                 "ial", "als", "uth", "pat", "key", "ass", "ion"};
    if (key.size() < 3 || key.size() > 80) return false;
    const std::string_view end = key.substr(key.size() - 3);
    if (std::none_of(std::begin(kEnds), std::end(kEnds), [&](std::string_view e) { return equalsLower(end, e); }) ||
        containsLower(key, "public"))
        return false;
    const auto [last, before] = lastWordsOf(key);
    if (last.empty()) return false;
    // Tokens that sign nobody in: a page's or a sync's cursor, a form's forgery guard, a
    // language server's progress, a tokenizer's special tokens ("pageToken", "csrf_token").
    static constexpr std::string_view kNotSignIns[] = {
        "page", "next", "prev", "previous", "continuation", "cursor", "sync", "csrf", "xsrf", "progress",
        "cancellation", "resume", "idempotency", "authenticity", "bos", "eos", "pad", "unk", "sep", "cls", "mask"};
    for (std::string_view word : kNotSignIns)
        if (equalsLower(before, word)) return false;
    static constexpr std::string_view kLastEnds[] = {"token", "tokens", "secret", "secrets", "password", "passwords", "passwd"};
    for (std::string_view lastEnd : kLastEnds)
        if (endsWithLower(last, lastEnd)) return true;
    // The value of an HTTP header that signs in.
    static constexpr std::string_view kLastWords[] = {"passphrase", "credential", "credentials", "auth", "oauth", "pat",
                                                      "apikey", "privatekey", "secretkey", "accountkey", "authorization"};
    for (std::string_view word : kLastWords)
        if (equalsLower(last, word)) return true;
    if (saysPass(last)) return true;
    if (!equalsLower(last, "key")) return false;
    static constexpr std::string_view kKeys[] = {"api", "private", "secret", "access", "account",
                                                 "preshared", "signing", "encryption", "master"};
    for (std::string_view word : kKeys)
        if (equalsLower(before, word)) return true;
    return isVariableName(key);
}

bool nameSaysPassword(std::string_view key) {
    const std::string_view last = lastWordsOf(key).last;
    return endsWithLower(last, "password") || endsWithLower(last, "passwd") || saysPass(last) ||
           equalsLower(last, "passphrase") || equalsLower(last, "passwords");
}

bool nameMentionsSecret(std::string_view key) {
    if (key.size() < 3 || key.size() > 80) return false;
    static constexpr std::string_view kWords[] = {"key", "pass", "pwd", "secret", "token"};
    for (std::string_view word : kWords)
        if (containsLower(key, word)) return true;
    return false;
}

bool isRandomLiteral(std::string_view value) {
    if (value.size() < 20 || value.size() > 16384) return false;
    bool lowerCase = false, upperCase = false, digit = false;
    std::array<bool, 128> seen{};
    int distinct = 0;
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return false;
        lowerCase |= isLower(c);
        upperCase |= isUpper(c);
        digit |= isDigit(c);
        if (!seen[u]) seen[u] = true, ++distinct;
    }
    // Two kinds of character at least, and many of them: a word, a name or a number is none.
    if (int(lowerCase) + int(upperCase) + int(digit) < 2 || distinct < 10) return false;
    if (std::strchr("$%&*!@#", value[0]) || value.find("${") != std::string_view::npos) return false;
    return !isVariableName(value) && !isReferencePath(value) && !isPathOrUrl(value);
}

bool isLiteralPassword(std::string_view value) {
    value = trimmedBlanks(value);
    if (value.size() < 8 || value.size() > 1024) return false;
    bool letter = false, other = false;
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        // Control bytes: binary, not a password a program wrote.
        if (u < 0x20 || u == 0x7f) return false;
        (isLetter(c) ? letter : other) = true;
    }
    if (!letter || !other) return false;
    if (std::strchr("$%&*!@#<", value[0]) || value.find("${") != std::string_view::npos ||
        value.find("{{") != std::string_view::npos)
        return false;
    static constexpr std::string_view kReferences[] = {"env:", "env.", "op:", "file:", "vault:", "keyring:", "secret:", "pass:"};
    for (std::string_view prefix : kReferences)
        if (value.starts_with(prefix)) return false;
    if (isVariableName(value) || isReferencePath(value) || isPathOrUrl(value)) return false;
    return !isPlaceholder(value);
}

bool isLiteralSecret(std::string_view value) {
    // "Bearer …", "FlyV1 …": a scheme's word, then the secret.
    if (const size_t space = value.find(' '); space != std::string_view::npos) {
        const std::string_view scheme = value.substr(0, space);
        if (scheme.empty() || scheme.size() > 16 || !std::all_of(scheme.begin(), scheme.end(), isAlnum)) return false;
        value = value.substr(space + 1);
    }
    if (value.size() < 8 || value.size() > 16384) return false;
    bool letter = false, other = false;
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        // Blanks, control bytes and other scripts: prose or binary, not a secret a tool wrote.
        if (u <= 0x20 || u >= 0x7f) return false;
        // Markup, templates and code: "<s>", "[CLS]", "{{ secrets.X }}", "getToken()", "a, b".
        if (std::strchr("<>[]{}()|\\`'\",;", c)) return false;
        (isLetter(c) ? letter : other) = true;
    }
    if (!letter || !other) return false;  // a word ("string", "Password") or a number
    // A reference to where the secret is: a variable, a template, a file, a password manager's item.
    if (std::strchr("$%&*!@#", value[0])) return false;
    static constexpr std::string_view kReferences[] = {"env:", "env.", "op:", "file:", "vault:", "keyring:", "secret:", "pass:"};
    for (std::string_view prefix : kReferences)
        if (value.starts_with(prefix)) return false;
    if (isVariableName(value) || isReferencePath(value) || isPathOrUrl(value)) return false;
    return !isPlaceholder(value);
}

bool holdsNamedSecret(std::string_view text) { return namedSecretIn(text) == Holds::secret; }

}  // namespace secret_settings
