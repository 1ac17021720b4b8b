// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/SignInWords.h"

#include <algorithm>
#include <iterator>

namespace sign_in_words {
namespace {

// Kinds are compared by address, so `kind` must point at kKeyStore or kTokenFile itself, never at
// a copy of their text.
struct Word {
    std::string_view word;  // lower case
    const char* kind;
};

// Each word must match whole, so plural and singular forms are listed apart.
constexpr Word kWords[] = {
    {"cookies", kTokenFile},    {"cookie", kTokenFile},   {"tokens", kTokenFile},    {"token", kTokenFile},
    {"sessions", kTokenFile},   {"session", kTokenFile},  {"logins", kTokenFile},    {"login", kTokenFile},
    {"oauth", kTokenFile},      {"credentials", kKeyStore}, {"credential", kKeyStore}, {"passwords", kKeyStore},
    {"password", kKeyStore},    {"passwd", kKeyStore},    {"secrets", kKeyStore},    {"secret", kKeyStore},
    {"keys", kKeyStore},        {"keystore", kKeyStore},  {"keyring", kKeyStore},    {"accounts", kKeyStore},
    {"account", kKeyStore},
};

// Matched as endings of one word, so "userpassword" or "authtoken" match; the first row that fits
// decides.
constexpr Word kColumnEndings[] = {
    {"password", kKeyStore}, {"passwd", kKeyStore}, {"secret", kKeyStore}, {"pickle", kKeyStore},
    {"privatekey", kKeyStore}, {"token", kTokenFile}, {"cookie", kTokenFile},
};

constexpr std::string_view kSecretKeys[] = {"private", "secret", "signing", "identity", "api",    "access",
                                            "auth",    "master", "encryption", "recovery", "backup", "olm",
                                            "megolm",  "device", "account", "session"};

char lowered(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Only `word` is folded to lower case, so `lowerWord` must already be lower case: "Token" equals
// "token", but "token" against "Token" is false.
bool equalsLower(std::string_view word, std::string_view lowerWord) {
    return word.size() == lowerWord.size() &&
           std::equal(word.begin(), word.end(), lowerWord.begin(), [](char a, char b) { return lowered(a) == b; });
}

}  // namespace

const char* kindOfWord(std::string_view word) {
    for (const Word& row : kWords)
        if (equalsLower(word, row.word)) return row.kind;
    return nullptr;
}

const char* kindOfColumnEnding(std::string_view word) {
    // The size check keeps substr from starting before the word: "key", shorter than "password",
    // skips that row instead of being compared.
    for (const Word& row : kColumnEndings)
        if (word.size() >= row.word.size() && equalsLower(word.substr(word.size() - row.word.size()), row.word)) return row.kind;
    return nullptr;
}

bool saysSecretKey(std::string_view before) {
    // Matched whole, not as an ending: "apikey" as one word is not split here.
    return std::any_of(std::begin(kSecretKeys), std::end(kSecretKeys), [&](std::string_view k) { return equalsLower(before, k); });
}

}  // namespace sign_in_words
