// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words a store's structure names sign-ins with (its tables, columns, sub-databases and keys):
// the one table both the credential's and the user's data's judgements of a database read.

#include <string_view>

namespace sign_in_words {

// Kinds are told apart by address: each is one array, the same object in every file that names it
// (a pointer to a literal may point at another copy of the text in each file, unmerged in a debug build).
inline constexpr char kKeyStore[] = "a key store";
inline constexpr char kTokenFile[] = "a token file";

// The kind of sign-in a word names, in any case: cookies, tokens, sessions, logins and OAuth a
// token file; accounts, credentials, passwords, secrets, keys and key stores or rings a key store.
// Null for another word.
const char* kindOfWord(std::string_view word);

// The kind of sign-in a column whose word ends so holds ("password_value", "access_token",
// "encrypted_cookie", a libolm store's "pickle"), in any case; null for another word.
const char* kindOfColumnEnding(std::string_view word);

// Whether a word before "key" or "keys" makes it a key that signs someone in or decrypts their
// messages ("private_key", "olm_keys", "api_key"), in any case: a column "key" alone is a cache's
// lookup key.
bool saysSecretKey(std::string_view before);

}  // namespace sign_in_words
