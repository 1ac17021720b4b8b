// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A secret a tool keeps in its settings: a key whose name says it holds one (a token, a secret, a
// password, an API or private key, auth, a credential) given a literal value, in JSON, YAML, TOML,
// INI, Java properties, `.env` or XML text. Code, schemas, documents and references are not secrets.

#include <string_view>

namespace secret_settings {

// Whether a setting's key says it holds a secret: its last word is a token, secret, password,
// passphrase, credential, auth or PAT ("oauth_token", "clientSecret", "npmAuthToken", "_auth"), or
// an API, private, secret, access, account, pre-shared, signing, encryption or master key ("apiKey",
// "PrivateKey"), or it is an environment variable's name ending in `_KEY`. No public key is one.
bool nameSaysSecret(std::string_view key);

// Whether a value given to such a key is a literal secret: at least 8 printable ASCII characters
// (after a scheme word such as "Bearer "), letters with digits or signs, none of markup or code
// (`<>[]{}()|;,` and quotes), not a reference (`${NPM_TOKEN}`, `$TOKEN`, `env:…`, an environment
// variable's name, `options.password`), not a path or a URL, not a placeholder ("your-token",
// "xxxx", "changeme", "<token>", "…").
bool isLiteralSecret(std::string_view value);

// Whether `text` gives such a key such a value: a member of a JSON document (a map of them
// included: `"tokens": {"<host>": "<token>"}`), a line of YAML, TOML, INI, properties or `.env`
// (`key: value`, `key = value`, `export KEY=value`), or an XML element (`<password>…</password>`).
// A line of a document that carries code examples (a Markdown fence) is none.
bool holdsNamedSecret(std::string_view text);

}  // namespace secret_settings
