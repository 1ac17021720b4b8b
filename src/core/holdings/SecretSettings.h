// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A secret a tool keeps in its settings: a key whose name says it holds one (a token, a secret, a
// password, an API or private key, auth, a credential, an Authorization header) given a literal
// value, in JSON, YAML, TOML, INI, Java properties, `.env` or XML text (elements, attributes and
// key/value pairs), a JSON object on a setting's line included, a command line's options file
// (`--password …`) and a web page's storage as Chromium-based programs write it. Code, schemas,
// documents and references are not secrets.

#include <string_view>

namespace secret_settings {

// Whether a setting's key says it holds a secret: its last word is a token, secret, password, pass,
// passphrase, credential, auth, authorization or PAT ("oauth_token", "clientSecret", "npmAuthToken", "_auth"), or
// an API, private, secret, access, account, pre-shared, signing, encryption or master key ("apiKey",
// "PrivateKey"), or it is an environment variable's name ending in `_KEY`. No public key is one.
bool nameSaysSecret(std::string_view key);

// Whether a value given to such a key is a literal secret: at least 8 printable ASCII characters
// (after a scheme word such as "Bearer "), letters with digits or signs, none of markup or code
// (`<>[]{}()|;,` and quotes), not a reference (`${NPM_TOKEN}`, `$TOKEN`, `env:…`, an environment
// variable's name, `options.password`), not a path or a URL, not a placeholder ("your-token",
// "xxxx", "changeme", "<token>", "…").
bool isLiteralSecret(std::string_view value);

// Whether a setting's key says it holds a password ("password", "passwd", "pass", "passphrase"):
// any literal is one, blanks and signs included.
bool nameSaysPassword(std::string_view key);

// Whether any word of a key names a key, a password, a secret or a token ("key", "deviceKey",
// "rpc-password", "pwd"): where a program keeps its settings, such a key given a random literal
// holds a secret.
bool nameMentionsSecret(std::string_view key);

// Whether a value is a literal of at least 20 random characters: no blank, two of lower case, upper
// case and digits, ten distinct characters at least, not a reference, a path or a URL.
bool isRandomLiteral(std::string_view value);

// Whether a value given to a password key is a literal password: at least 8 printable characters,
// letters with anything else (a blank, a sign, a digit), not a reference, a template, a path, a URL
// or a placeholder.
bool isLiteralPassword(std::string_view value);

// What the settings in a text hold, from the least to the most.
enum class Holds {
    nothing,
    // A key that names a key, password, secret or token given a random literal: a secret where a
    // program keeps its settings and data (secret_places), where caches hold such values by chance.
    secretInSettings,
    secret,  // a key that says secret given a literal value: a secret wherever it is
};
Holds namedSecretIn(std::string_view text);

// Whether `text` gives such a key such a value: a member of a JSON document (a map of them
// included: `"tokens": {"<host>": "<token>"}`), a line of YAML, TOML, INI, properties or `.env`
// (`key: value`, `key = value`, `export KEY=value`), or XML (`<password>…</password>`,
// `<Pass encoding="base64">…</Pass>`, `<add key="ClearTextPassword" value="…"/>`), an options
// file's `--password …`, or a record of a web page's storage (`Local Storage/leveldb`).
// A line of a document that carries code examples (a Markdown fence) is none.
bool holdsNamedSecret(std::string_view text);

}  // namespace secret_settings
