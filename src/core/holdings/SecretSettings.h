// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A secret a tool keeps in its settings: a key whose name says it holds one (a token, a secret, a
// password, an API or private key, auth, a credential, an Authorization header) given a literal
// value, in JSON, YAML, TOML, INI, Java properties, `.env` or XML text (elements, attributes and
// key/value pairs), a JSON object on a setting's line included, a command line's options file
// (`--password …`), a SIP account's `;auth_pass=…`, a format of one-letter keys (HexChat's `P=`),
// an HTTP header that signs in wherever a value carries it (`Authorization=OAuth …`) and a web
// page's storage as Chromium-based programs write it. Code, schemas, documents and references are
// not secrets.

#include <QtGlobal>
#include <string_view>
#include <vector>

#include "core/holdings/HeadPatterns.h"

namespace secret_settings {

// Whether a setting's key says it holds a secret, in any syntax (dotted, QSettings' groups and
// arrays, dashes, camel case): a word of it from the table of credential words (a token, secret,
// password, pass, passphrase, credential, auth, authorization or PAT, SASL, a SIP digest's ha1, a
// wallet's seed, mnemonic or xprv, a cookie or a session; an API, private, secret, access, master
// or session key), followed only by words saying its form ("sasl-plain", "backend.auth.raw",
// "WebUI\\Password_PBKDF2"), or a build tool's `master`, or an environment variable's name ending in
// `_KEY`. No public key is one, nor a page's, a sync's or a form's token.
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
    // A key that names a key, password, secret or token given a random literal, or a key that
    // names a credential given any short literal (an IRC password of a few letters): a secret where
    // a program keeps its settings and data (secret_places), where caches hold such values by chance.
    secretInSettings,
    secret,  // a key that says secret given a literal value: a secret wherever it is
};
Holds namedSecretIn(std::string_view text);

// What one entry of a web page's storage holds, as LevelDB's tables keep it: the key
// "_<origin>\0\1<name>" and the value "\1<text>" (or "\0" and UTF-16).
Holds webStorageEntryHolds(std::string_view key, std::string_view value);

// Whether `text` gives such a key such a value: a member of a JSON document (a map of them
// included: `"tokens": {"<host>": "<token>"}`), a line of YAML, TOML, INI, properties or `.env`
// (`key: value`, `key = value`, `export KEY=value`), or XML (`<password>…</password>`,
// `<Pass encoding="base64">…</Pass>`, `<add key="ClearTextPassword" value="…"/>`), an options
// file's `--password …`, or a record of a web page's storage (`Local Storage/leveldb`).
// A line of a document that carries code examples (a Markdown fence) is none.
bool holdsNamedSecret(std::string_view text);

// Whether a file `fileBytes` long whose bytes are `bytes` (all of them) holds a user's name and a
// password, each on its own line and nothing else (OpenVPN's auth-user-pass file): a user's name of
// one word, and a literal password.
bool holdsLoginPair(std::string_view bytes, qint64 fileBytes);

// Literals one of which every text holds where namedSecretIn finds anything: each word a key that
// may name a secret holds (in any case), the elements that hold a password, the schemes of the
// headers that sign in, the marks of the one-letter formats, and web storage's mark. A text holding
// none of them holds no setting of a secret, so its settings need not be read.
std::vector<head_patterns::Literal> literalsOfSecrets();

}  // namespace secret_settings
