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

std::string_view trimmedBlanks(std::string_view value) {
    while (!value.empty() && isSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && isSpace(value.back())) value.remove_suffix(1);
    return value;
}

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

// The words of a key, split at every sign ("oauth_token", "openai-api-key", "backend.auth.raw",
// QSettings' "1\\Password") and where a lower-case letter meets a capital ("apiKey", "APIKey").
struct Words {
    static constexpr size_t kMost = 16;
    std::array<std::string_view, kMost> word{};
    size_t count = 0;
};

Words wordsOf(std::string_view key) {
    Words words;
    size_t start = 0;
    const auto close = [&](size_t end) {
        if (end > start && words.count < Words::kMost) words.word[words.count++] = key.substr(start, end - start);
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

// How a word of a key names a credential: as itself, or as the end of a longer word ("apitoken",
// "remotepass").
enum class Match { word, ending, pass };
// What a key names: nothing, a secret (a token, a key), a password, which may be any literal, or a
// wallet's seed, which is one only in a seed's shape (a game's "generation_seed" is a number).
enum class Named { nothing, secret, password, seed };

struct CredentialWord {
    std::string_view word;  // lower case
    Match match;
    Named named;
};

// The words that name a credential, wherever they stand in a key, as long as only words saying in
// which form it is kept follow them ("sasl-plain", "backend.auth.raw", "Password_PBKDF2").
constexpr CredentialWord kCredentialWords[] = {
    {"token", Match::ending, Named::secret},        {"tokens", Match::ending, Named::secret},
    {"secret", Match::ending, Named::secret},       {"secrets", Match::ending, Named::secret},
    {"password", Match::ending, Named::password},   {"passwords", Match::ending, Named::password},
    {"passwd", Match::ending, Named::password},     {"pass", Match::pass, Named::password},
    {"passphrase", Match::word, Named::password},   {"pwd", Match::word, Named::password},
    {"credential", Match::word, Named::secret},     {"credentials", Match::word, Named::secret},
    {"auth", Match::word, Named::password},           {"oauth", Match::word, Named::secret},
    {"authorization", Match::word, Named::secret},  {"pat", Match::word, Named::secret},
    {"apikey", Match::word, Named::secret},         {"privatekey", Match::word, Named::secret},
    {"secretkey", Match::word, Named::secret},      {"accountkey", Match::word, Named::secret},
    // SASL's mechanisms carry a password ("sasl-plain = user:pass"), a SIP account its digest.
    {"sasl", Match::word, Named::password},         {"ha1", Match::word, Named::secret},
    // A wallet's seed words and extended private key.
    {"seed", Match::word, Named::seed},             {"mnemonic", Match::word, Named::seed},
    {"xprv", Match::word, Named::secret},           {"cookie", Match::word, Named::secret},
    {"cookies", Match::word, Named::secret},        {"session", Match::word, Named::secret},
    {"sessionid", Match::word, Named::secret},
};

// Words that only say in which form a credential is kept, or which of several it is.
constexpr std::string_view kFormWords[] = {
    "raw",  "plain",  "value", "data", "hash",  "hashed",   "digest", "encrypted", "enc",       "crypted",
    "base64", "b64",  "hex",   "pbkdf2", "sha1", "sha256",  "md5",    "cleartext", "clear",     "text",
    "string", "str",  "obscured", "scrambled", "encoded", "obfuscated", "saved", "stored",
};

// The words before "key" that make it a secret one: an API key, a private key, a master key.
constexpr std::string_view kSecretKeys[] = {"api",        "private", "secret",     "access", "account", "preshared",
                                            "signing",    "encryption", "master",  "session", "auth",    "seed",
                                            "wallet"};

// The words before a credential's that make it sign nobody in: a page's or a sync's cursor, a
// form's forgery guard, a language server's progress, a tokenizer's special tokens ("pageToken",
// "csrf_token"); or that make the key one about a password rather than the password: whom it is
// hidden from, how it is asked for, how long it must be (WeeChat's "nicks_hide_password", a
// client's "prompt_password", "min_password"). A word after the credential's says so by itself:
// only words of its form may follow one ("password_length", "password_command" name none).
constexpr std::string_view kNotSignIns[] = {
    "page", "next", "prev", "previous", "continuation", "cursor", "sync", "csrf", "xsrf", "progress",
    "cancellation", "resume", "idempotency", "authenticity", "bos", "eos", "pad", "unk", "sep", "cls", "mask",
    "hide", "hidden", "show", "prompt", "ask", "min", "max", "check", "require", "expire"};

// XML elements that, whole, hold a password by themselves: a build tool's master password
// (Maven's `<master>{…}</master>`). As a setting's key elsewhere the word names a branch or a volume.
constexpr std::string_view kPasswordElements[] = {"master"};

// The words of a key that names a key, a password, a secret or a token (nameMentionsSecret).
constexpr std::string_view kMentionsOfSecrets[] = {"key", "pass", "pwd", "secret", "token"};

// The schemes of an HTTP header that signs in, each with the blank after it (headersSay).
constexpr std::string_view kSchemes[] = {"bearer ", "oauth ", "basic "};

// What parts a web page's origin from the name of an entry its storage keeps (webStorageSays).
constexpr std::string_view kWebStorageMark{"\0\1", 2};

bool isFormWord(std::string_view word) {
    if (std::all_of(word.begin(), word.end(), isDigit)) return true;
    return std::any_of(std::begin(kFormWords), std::end(kFormWords), [&](std::string_view f) { return equalsLower(word, f); });
}

Named wordNames(std::string_view word, std::string_view before) {
    for (const CredentialWord& row : kCredentialWords) {
        const bool met = row.match == Match::word     ? equalsLower(word, row.word)
                         : row.match == Match::ending ? endsWithLower(word, row.word)
                                                      : saysPass(word);
        if (met) return row.named;
    }
    if (equalsLower(word, "key") &&
        std::any_of(std::begin(kSecretKeys), std::end(kSecretKeys), [&](std::string_view k) { return equalsLower(before, k); }))
        return Named::secret;
    return Named::nothing;
}

// An environment variable's name: capitals, digits and underscores, one underscore at least.
bool isVariableName(std::string_view text) {
    if (text.empty() || !isUpper(text[0]) || text.find('_') == std::string_view::npos) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return isUpper(c) || isDigit(c) || c == '_'; });
}

// What a key names: the credential word it ends in, the words that only say its form left out
// ("Password_PBKDF2", "sasl-plain"), or an environment variable's name ending in `_KEY`. No public key is one.
Named credentialNamed(std::string_view key) {
    if (key.size() < 2 || key.size() > 80 || containsLower(key, "public")) return Named::nothing;
    const Words words = wordsOf(key);
    size_t at = words.count;
    while (at > 0 && isFormWord(words.word[at - 1])) --at;
    if (at == 0) return Named::nothing;
    const std::string_view word = words.word[at - 1];
    const std::string_view before = at >= 2 ? words.word[at - 2] : std::string_view();
    if (std::any_of(std::begin(kNotSignIns), std::end(kNotSignIns), [&](std::string_view n) { return equalsLower(before, n); }))
        return Named::nothing;
    const Named named = wordNames(word, before);
    if (named == Named::nothing && at == words.count && equalsLower(word, "key") && isVariableName(key)) return Named::secret;
    return named;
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

// Whether a value says where its secret is rather than being it: a sign of `firstSigns` first (a
// variable, a template), a template anywhere, a reference to the environment, a file or a password
// manager's item, a variable's name, a program's reference, a path or a URL.
bool pointsElsewhere(std::string_view value, const char* firstSigns) {
    if (std::strchr(firstSigns, value[0]) || value.find("${") != std::string_view::npos ||
        value.find("{{") != std::string_view::npos)
        return true;
    static constexpr std::string_view kReferences[] = {"env:", "env.", "op:", "file:", "vault:", "keyring:", "secret:", "pass:"};
    for (std::string_view prefix : kReferences)
        if (value.starts_with(prefix)) return true;
    return isVariableName(value) || isReferencePath(value) || isPathOrUrl(value);
}

// Values a credential's key is given that say how to sign in, or that there is nothing to sign in
// with, rather than being the credential ("auth = basic", "password = none").
constexpr std::string_view kNoCredentials[] = {
    "true",  "false",    "yes",      "no",       "on",       "off",     "none",     "null",    "nil",
    "empty", "undefined", "ask",     "prompt",   "keyring",  "basic",   "digest",   "bearer",  "oauth",
    "oauth2", "plain",   "login",    "password", "token",    "key",     "ntlm",     "kerberos", "gssapi",
    "external", "auto",  "default",  "required", "optional", "disabled", "enabled", "never",   "always",
    "cookie", "session", "header",   "query",    "file",     "env",     "secret",   "scram-sha-256", "sasl",
};

// Whether a value is a literal at all, however short: printable, not a word of the list above, a
// reference, a template, a path, a URL or a placeholder.
bool isShortLiteral(std::string_view value) {
    if (value.size() < 3 || value.size() > 1024) return false;
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return false;
    }
    if (std::any_of(std::begin(kNoCredentials), std::end(kNoCredentials), [&](std::string_view w) { return equalsLower(value, w); }))
        return false;
    if (pointsElsewhere(value, "$%&*!@#<{[(")) return false;
    static constexpr std::string_view kWords[] = {"your", "xxx", "example", "changeme", "placeholder", "redact", "dummy", "***", "..."};
    return std::none_of(std::begin(kWords), std::end(kWords), [&](std::string_view w) { return containsLower(value, w); });
}

// A wallet's seed as wallets write it: a list of 12 to 24 lower-case words (BIP39's, Electrum's),
// its bytes in hex (128 to 512 bits), or an extended private key ("xprv…", "zprv…", "tprv…").
bool isSeedShaped(std::string_view value) {
    value = trimmedBlanks(value);
    int words = 0;
    bool inWord = false, onlyWords = !value.empty();
    for (char c : value) {
        if (isLower(c)) {
            words += !inWord;
            inWord = true;
        } else if (c == ' ') {
            inWord = false;
        } else {
            onlyWords = false;
            break;
        }
    }
    if (onlyWords && words >= 12 && words <= 24) return true;
    const bool hex = std::all_of(value.begin(), value.end(), [](char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); });
    if (hex && value.size() >= 32 && value.size() <= 128) return true;
    return value.size() >= 100 && value.size() <= 120 && value.substr(1, 3) == "prv" && std::all_of(value.begin(), value.end(), isAlnum);
}

using Level = Holds;

// Whether a key may name a secret, by either rule: what most keys are told apart by, before their
// value is read.
bool mayName(std::string_view key) { return nameSaysSecret(key) || nameMentionsSecret(key); }

// A key given a value: judged by the key's name and the value. A `bare` value runs to the line's
// end (a setting's line), where code may be met; the others end where their syntax says (a JSON or
// quoted string, an XML element's text or attribute).
// Where a program keeps its settings, a credential's key given any short literal holds it too
// (an IRC password of a few letters).
Level judgeNamed(Named named, std::string_view value, bool bare) {
    if (named == Named::nothing) return Level::nothing;
    if (named == Named::seed) return isSeedShaped(value) ? Level::secret : Level::nothing;
    // QSettings writes bytes as `@ByteArray(…)`.
    if (value.starts_with("@ByteArray(") && value.ends_with(')')) value = value.substr(11, value.size() - 12);
    if (isLiteralSecret(value)) return Level::secret;
    if (named == Named::password && isLiteralPassword(value) && !(bare && looksLikeCode(value))) return Level::secret;
    return isShortLiteral(value) && !(bare && looksLikeCode(value)) ? Level::secretInSettings : Level::nothing;
}

Level judgePair(std::string_view key, std::string_view value, bool bare) {
    const Level named = judgeNamed(credentialNamed(key), value, bare);
    if (named != Level::nothing) return named;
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

Level settingLineSays(std::string_view line, std::string_view passwordLetters = {});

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
Level settingLineSays(std::string_view line, std::string_view passwordLetters) {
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
        // QSettings parts a group's and an array's keys by backslashes ("1\\Password").
        while (at < line.size() &&
               (isAlnum(line[at]) || line[at] == '_' || line[at] == '-' || line[at] == '.' || line[at] == '\\'))
            ++at;
        key = line.substr(start, at - start);
    }
    const size_t keyEnd = at;
    at = skipSpaces(line, at, false);
    if (key.empty() || at >= line.size()) return Level::nothing;
    // A format of one-letter keys names its password by a letter of its own.
    if (key.size() == 1 && passwordLetters.find(key[0]) != std::string_view::npos && line[at] == '=')
        return judgeNamed(Named::password, trimmedBlanks(line.substr(at + 1)), true);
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
    // A Lua table given to a constructor on one line (imapfilter's `IMAP { server = …, password = … }`).
    if (size_t word = at; isLetter(line[at])) {
        while (word < line.size() && (isAlnum(line[word]) || line[word] == '_' || line[word] == '.')) ++word;
        if (const size_t brace = skipSpaces(line, word, false); brace < line.size() && line[brace] == '{')
            return inlineTableSays(line.substr(brace));
    }
    if (!named) return Level::nothing;
    const char separator = line[skipSpaces(line, keyEnd, false)];
    std::string_view value;
    bool bare = false;
    if (line[at] == '"' || line[at] == '\'') {
        if (!quotedOnLine(line, at, &value, &close)) return Level::nothing;
        // After the string only a comment: `password: "…",` is a program's object, not a setting;
        // irssi's `password = "…";` ends its setting so, and a Lua table's `password = '…',` its
        // field (imapfilter's accounts), a comment of Lua's after it.
        size_t rest = skipSpaces(line, close + 1, false);
        if (separator == '=' && rest < line.size() && (line[rest] == ';' || line[rest] == ','))
            rest = skipSpaces(line, rest + 1, false);
        if (rest < line.size() && line[rest] != '#' && !line.substr(rest).starts_with("--")) return Level::nothing;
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

// Formats of one-letter keys, known by the letters each record of theirs starts with, and the
// letters that give a password: HexChat's network list (`N=` a network, `S=` a server, `P=` its
// password, `B=` NickServ's).
struct LetterFormat {
    std::string_view marks;
    std::string_view passwords;
};
constexpr LetterFormat kLetterFormats[] = {{"NS", "PB"}};

// The password letters of the one-letter format whose marks start lines of `text`, if any.
std::string_view passwordLettersOf(std::string_view text) {
    for (const LetterFormat& format : kLetterFormats) {
        const bool all = std::all_of(format.marks.begin(), format.marks.end(), [&](char mark) {
            const char line[3] = {'\n', mark, '='};
            return text.starts_with(std::string_view(line + 1, 2)) || text.find(std::string_view(line, 3)) != std::string_view::npos;
        });
        if (all) return format.passwords;
    }
    return {};
}

// A SIP account's parameters (`<sip:ana@example.org>;auth_pass=…;outbound=…`): each `;name=value`
// judged as a setting is.
Level parametersSay(std::string_view line) {
    Finding finding;
    for (size_t semicolon = line.find(';'); semicolon != std::string_view::npos; semicolon = line.find(';', semicolon + 1)) {
        size_t at = semicolon + 1;
        while (at < line.size() && (isAlnum(line[at]) || line[at] == '_' || line[at] == '-')) ++at;
        if (at == semicolon + 1 || at >= line.size() || line[at] != '=') continue;
        const std::string_view name = line.substr(semicolon + 1, at - semicolon - 1);
        if (!mayName(name)) continue;
        size_t end = at + 1;
        while (end < line.size() && !std::strchr("; \t>\r\n\"'", line[end])) ++end;
        if (finding.take(judgePair(name, line.substr(at + 1, end - at - 1), false))) break;
    }
    return finding.level;
}

Level settingLinesSay(std::string_view text) {
    // A document with code examples (a README's fenced blocks) shows settings, it holds none.
    if (text.find("```") != std::string_view::npos) return Level::nothing;
    const std::string_view passwordLetters = passwordLettersOf(text);
    Finding finding;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (finding.take(settingLineSays(line, passwordLetters))) break;
        if (line.find(";") != std::string_view::npos && finding.take(parametersSay(line))) break;
        start = end + 1;
    }
    return finding.level;
}

// A user's name and a password, each on its own line and nothing else (blank lines around them
// aside): an empty user where the text is not so.
struct LoginPair {
    std::string_view user;
    std::string_view password;
};
LoginPair loginPairOf(std::string_view text) {
    std::string_view lines[2];
    size_t count = 0;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = trimmedBlanks(line);
        if (!line.empty()) {
            if (count == 2) return {};
            lines[count++] = line;
        }
        start = end + 1;
    }
    if (count != 2 || lines[0].size() > 128 || lines[1].size() > 256) return {};
    // A user's name is one word; neither line holds a control byte.
    for (std::string_view line : lines)
        for (char c : line)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
    if (std::any_of(lines[0].begin(), lines[0].end(), isBlank) || !std::any_of(lines[0].begin(), lines[0].end(), isLetter)) return {};
    return {lines[0], lines[1]};
}

bool isXmlNameCharacter(char c) { return isAlnum(c) || c == '_' || c == '-' || c == '.' || c == ':'; }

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
        const bool passwordElement = std::any_of(std::begin(kPasswordElements), std::end(kPasswordElements),
                                                 [&](std::string_view e) { return key == name && equalsLower(name, e); });
        if (finding.take(passwordElement ? judgeNamed(Named::password, value, false) : judgePair(key, value, false))) break;
        // A user and a password on two lines (OpenVPN's inline `<auth-user-pass>`): the second is it.
        if (credentialNamed(key) == Named::password && value.find('\n') != std::string_view::npos) {
            const LoginPair pair = loginPairOf(value);
            if (pair.user.size() && finding.take(judgeNamed(Named::password, pair.password, false))) break;
        }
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

// A web page's stored value (after its encoding's byte), judged by its name as a setting's is, a
// JSON string or object included.
Level webStorageValueSays(std::string_view name, std::string_view stored) {
    if (stored.size() < 2) return Level::nothing;
    const std::string text = webStorageText(stored, stored.size() - 1);
    std::string_view value = text;
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value.starts_with('{') ? jsonMembersSay(value) : mayName(name) ? judgePair(name, value, false) : Level::nothing;
}

// Web storage as Chromium and the programs built on it (Electron's chat, mail and notes clients)
// write it to their `Local Storage/leveldb` log: each record a key "_<origin>\0\1<name>" and a
// value "\1<text>" (or "\0" and UTF-16), each after its length. A value is judged by its name as a
// setting's is: a program that signs in through a web page keeps its session there (a chat
// client's "token", a Matrix client's "mx_access_token"), a JSON string or object included.
Level webStorageSays(std::string_view bytes) {
    constexpr std::string_view kMark = kWebStorageMark;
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
            if (finding.take(webStorageValueSays(name, bytes.substr(at, valueLength)))) return finding.level;
            break;
        }
    }
    return finding.level;
}

// An HTTP header that signs in, carried in any value wherever it sits (a player's
// `http-header=Authorization=OAuth …`, a header line in a JSON string): a scheme's word after a
// `=` or `:`, then a literal credential of 16 characters or more.
Level headersSay(std::string_view text) {
    if (text.find("```") != std::string_view::npos) return Level::nothing;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = lower(text[at]);
        if (c != 'b' && c != 'o') continue;
        for (std::string_view scheme : kSchemes) {
            if (scheme[0] != c || !equalsLower(text.substr(at, scheme.size()), scheme)) continue;
            size_t before = at;
            while (before > 0 && (isBlank(text[before - 1]) || text[before - 1] == '"' || text[before - 1] == '\'')) --before;
            if (before == 0 || (text[before - 1] != '=' && text[before - 1] != ':')) continue;
            const size_t start = at + scheme.size();
            size_t end = start;
            while (end < text.size() && (isAlnum(text[end]) || std::strchr("._~+/=:-", text[end]))) ++end;
            const std::string_view credential = text.substr(start, end - start);
            if (credential.size() >= 16 && isLiteralSecret(credential)) return Level::secret;
        }
    }
    return Level::nothing;
}

}  // namespace

Holds namedSecretIn(std::string_view text) {
    Finding finding;
    finding.take(jsonMembersSay(text)) || finding.take(settingLinesSay(text)) || finding.take(xmlElementsSay(text)) ||
        finding.take(webStorageSays(text)) || finding.take(headersSay(text));
    return finding.level;
}

bool nameSaysSecret(std::string_view key) { return credentialNamed(key) != Named::nothing; }

bool nameSaysPassword(std::string_view key) { return credentialNamed(key) == Named::password; }

bool nameMentionsSecret(std::string_view key) {
    if (key.size() < 3 || key.size() > 80) return false;
    for (std::string_view word : kMentionsOfSecrets)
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
    return !pointsElsewhere(value, "$%&*!@#<") && !isPlaceholder(value);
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

Holds webStorageEntryHolds(std::string_view key, std::string_view value) {
    constexpr std::string_view kMark = kWebStorageMark;
    const size_t mark = key.find(kMark);
    if (!key.starts_with('_') || mark == std::string_view::npos ||
        key.substr(0, mark).find("://") == std::string_view::npos)
        return Holds::nothing;
    return webStorageValueSays(key.substr(mark + 2), value);
}

bool holdsNamedSecret(std::string_view text) { return namedSecretIn(text) == Holds::secret; }

bool holdsLoginPair(std::string_view bytes, qint64 fileBytes) {
    if (fileBytes > 512 || bytes.size() < size_t(fileBytes)) return false;
    const LoginPair pair = loginPairOf(bytes);
    return !pair.user.empty() && (isLiteralPassword(pair.password) || isLiteralSecret(pair.password));
}

std::vector<head_patterns::Literal> literalsOfSecrets() {
    // A key that may name a secret holds a credential word (one that ends in "pass" holds "pass")
    // or "key" (a secret key's, an environment variable's `_KEY`, or a word mentioning one).
    std::vector<head_patterns::Literal> literals;
    for (const CredentialWord& row : kCredentialWords) literals.push_back({row.word, true});
    for (std::string_view word : kMentionsOfSecrets) literals.push_back({word, true});
    for (std::string_view element : kPasswordElements) literals.push_back({element, true});
    for (std::string_view scheme : kSchemes) literals.push_back({scheme, true});
    // A one-letter format is known by lines its marks start (`S=`), each mark in its own case.
    static const std::vector<std::string> marks = [] {
        std::vector<std::string> made;
        for (const LetterFormat& format : kLetterFormats)
            for (const char mark : format.marks) made.push_back(std::string{mark, '='});
        return made;
    }();
    for (const std::string& mark : marks) literals.push_back({mark, false});
    // Web storage's values may be UTF-16, whose words no literal of one byte a character meets.
    literals.push_back({kWebStorageMark, false});
    return literals;
}

}  // namespace secret_settings
