// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which databases keep sign-ins, by their structure: tables and columns named for cookies, tokens,
// sessions, logins, accounts, credentials, passwords, secrets or keys (a browser's or a
// downloader's cookie jar, a chat client's end-to-end key store), wherever the database lies.

#include <string_view>

namespace sign_in_databases {

// The kind of sign-in ("a key store", "a token file") the SQLite database whose first bytes are
// `bytes` keeps by its schema, or null.
const char* kindOfSchema(std::string_view bytes);

}  // namespace sign_in_databases
