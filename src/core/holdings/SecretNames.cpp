// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/SecretNames.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/holdings/SecretSettings.h"
#include "core/holdings/SecretStructures.h"

namespace secret_names {
namespace {

constexpr Extension kExtensions[] = {
    {"key", Says::privateKey},
    {"ppk", Says::privateKey},
    {"jks", Says::keyStore},
    {"keystore", Says::keyStore},
    {"bks", Says::keyStore},
    {"p12", Says::keyStore},
    {"pfx", Says::keyStore},
    {"kdbx", Says::keyStore},
    // Password Safe's database, a Tox profile (its secret key, encrypted or not).
    {"psafe3", Says::keyStore},
    {"tox", Says::keyStore},
    {"keystore-properties", Says::keyStore},
    {"token", Says::tokenFile},
    // Most of these are public (certificates, signatures, public keys), which caches hold by the
    // hundred; a bundle carries its key after its certificates, and an export its secret key.
    {"pem", Says::readIt},
    {"der", Says::readIt},
    {"asc", Says::readIt},
    {"gpg", Says::readIt},
    {"cer", Says::publicHalf},
    {"crt", Says::publicHalf},
    {"mobileprovision", Says::publicHalf},
    {"provisionprofile", Says::publicHalf},
};

struct Name {
    std::string_view name;
    Says says;
};

// Whole names, compared exactly.
constexpr Name kNames[] = {
    // SSH's own names for a private key; the ".pub" half is public.
    {"id_rsa", Says::privateKey},
    {"id_dsa", Says::privateKey},
    {"id_ecdsa", Says::privateKey},
    {"id_ed25519", Says::privateKey},
    {"id_ecdsa_sk", Says::privateKey},
    {"id_ed25519_sk", Says::privateKey},
    // Stored passwords and tokens: Git's (with its dot or, moved by --file, without), the network's,
    // PyPI's, PostgreSQL's, and the sign-in tokens tools keep under these names.
    {".git-credentials", Says::tokenFile},
    {"git-credentials", Says::tokenFile},
    {".netrc", Says::tokenFile},
    {".pypirc", Says::tokenFile},
    {".pgpass", Says::tokenFile},
    {"token", Says::tokenFile},
    {"stored_tokens", Says::tokenFile},
    {"credentials", Says::tokenFile},
    {"credentials.json", Says::tokenFile},
    // Password stores known by their names: NSS's key database (Firefox's and Thunderbird's
    // profiles, a Chromium's ~/.pki/nssdb) and the saved logins it encrypts, a Chromium's saved
    // logins. They are SQLite databases or encrypted, whose bytes say nothing of a secret.
    {"key4.db", Says::keyStore},
    {"key3.db", Says::keyStore},
    {"logins.json", Says::tokenFile},
    {"logins-backup.json", Says::tokenFile},
    {"signons.sqlite", Says::tokenFile},
    {"Login Data", Says::tokenFile},
    {"Login Data For Account", Says::tokenFile},
    // Other programs' password stores, encrypted: Claws Mail's, Telegram Desktop's local key,
    // DBeaver's saved connections' passwords.
    {"passwordstorerc", Says::tokenFile},
    {"key_datas", Says::keyStore},
    {"credentials-config.json", Says::tokenFile},
    // A wallet (Bitcoin Core's and its forks', Berkeley DB or SQLite) and a one-time password's
    // seed as google-authenticator writes it into the home.
    {"wallet.dat", Says::keyStore},
    {".google_authenticator", Says::tokenFile},
    // s3fs's keys, kept in the home or in /etc.
    {".passwd-s3fs", Says::tokenFile},
    {"passwd-s3fs", Says::tokenFile},
    // Names that are the credential only where a program keeps its settings and data.
    {"refresh_token", Says::credentialInSettings},
    {"access_token", Says::credentialInSettings},
    {"auth-token", Says::credentialInSettings},
    {"auth_token", Says::credentialInSettings},
    {"passwd", Says::credentialInSettings},
    {"password", Says::credentialInSettings},
    {"identities", Says::credentialInSettings},
    {"key", Says::credentialInSettings},
    {"secret", Says::credentialInSettings},
    {"secrets", Says::credentialInSettings},
    {"auth", Says::credentialInSettings},
    {"session", Says::credentialInSettings},
};

// Endings of names that are the credential only where a program keeps its settings and data: a
// password kept in a file of its own ("repository.config.kopia-password", "smtp-password").
constexpr std::string_view kEndingsInSettings[] = {"-password", "_password", ".password", "-passwd", "-token", "_token"};

// Files named for their credential, checked by its structure: by their whole name, or by their
// extension (written with its dot).
struct Structured {
    std::string_view name;
    NamedStructure structure;
};
constexpr Structured kStructured[] = {
    // eCryptfs's passphrase to the user's encrypted folder, sealed with the login password.
    {"wrapped-passphrase", {Says::keyStore, secret_structures::ecryptfsWrappedPassphrase}},
    // TDLib's binlog: a Telegram client's session, its keys among its events.
    {"td.binlog", {Says::tokenFile, secret_structures::tdlibBinlog}},
    // Enpass's vault, a SQLCipher database.
    {".enpassdb", {Says::keyStore, secret_structures::encryptedDatabase}},
};

// The words of a name that say a login or a VPN's, where a user's name and a password on two lines
// are its credential (OpenVPN's `auth-user-pass` file: "auth.txt", "vpn-login.conf", "pass").
constexpr std::string_view kLoginWords[] = {"auth", "login", "logins", "vpn", "openvpn", "userpass", "pass",
                                            "passwd", "password", "credentials", "creds", "cred"};

// Whether a word of `name`'s stem (before its last dot, split at signs and digits) is a login's.
bool namesLogin(std::string_view name) {
    const size_t dot = name.rfind('.');
    const std::string_view stem = dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
    size_t start = 0;
    for (size_t i = 0; i <= stem.size(); ++i) {
        const char c = i < stem.size() ? stem[i] : '\0';
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) continue;
        const std::string_view word = stem.substr(start, i - start);
        start = i + 1;
        if (word.empty() || word.size() > 11) continue;
        char lower[12];
        for (size_t k = 0; k < word.size(); ++k) lower[k] = (word[k] >= 'A' && word[k] <= 'Z') ? char(word[k] - 'A' + 'a') : word[k];
        const std::string_view lowered(lower, word.size());
        for (std::string_view login : kLoginWords)
            if (lowered == login) return true;
    }
    return false;
}

// The lengths of the whole names, as bits: a walk judges every file's name, and most names are of
// no length the list has.
constexpr unsigned long long kNameLengths = [] {
    unsigned long long bits = 0;
    for (const Name& row : kNames) bits |= 1ULL << row.name.size();
    return bits;
}();
static_assert(std::size(kNames) > 0 && [] {
    for (const Name& row : kNames)
        if (row.name.size() >= 64) return false;
    return true;
}());

constexpr size_t kLongestExtension = [] {
    size_t longest = 0;
    for (const Extension& row : kExtensions) longest = std::max(longest, row.extension.size());
    return longest;
}();

}  // namespace

bool lowerExtensionOf(std::string_view name, char* lower, size_t room, std::string_view* extension) {
    const void* found = name.empty() ? nullptr : ::memrchr(name.data(), '.', name.size());
    if (!found) return false;
    const auto dot = size_t(static_cast<const char*>(found) - name.data());
    const size_t length = name.size() - dot - 1;
    if (dot == 0 || length == 0 || length > room) return false;
    for (size_t i = 0; i < length; ++i) {
        const char c = name[dot + 1 + i];
        lower[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    *extension = std::string_view(lower, length);
    return true;
}

std::optional<NamedStructure> structureNamed(std::string_view name) {
    for (const Structured& row : kStructured) {
        const bool met = row.name.starts_with('.') ? name.size() > row.name.size() && name.ends_with(row.name)
                                                   : name == row.name;
        if (met) return row.structure;
    }
    if (namesLogin(name)) return NamedStructure{Says::tokenFile, secret_settings::holdsLoginPair};
    return std::nullopt;
}

std::span<const Extension> extensions() { return kExtensions; }

const QSet<QString>& guardedExtensions() {
    static const QSet<QString> table = [] {
        QSet<QString> set;
        for (const Extension& row : kExtensions)
            set.insert(QString::fromLatin1(row.extension.data(), qsizetype(row.extension.size())));
        return set;
    }();
    return table;
}

std::optional<Says> saysOf(const char* name) {
    const std::string_view whole(name);
    // A .env file and its variants (".env.local", ".env.production").
    if (whole.starts_with(".env") && (whole.size() == 4 || whole[4] == '.')) return Says::envFile;
    // Length and first byte first: most names are told apart without a call to compare them.
    if (whole.size() < 64 && (kNameLengths >> whole.size()) & 1)
        for (const Name& row : kNames)
            if (whole.size() == row.name.size() && whole[0] == row.name[0] && whole == row.name) return row.says;
    for (std::string_view ending : kEndingsInSettings)
        if (whole.size() > ending.size() && whole.ends_with(ending)) return Says::credentialInSettings;
    char lower[kLongestExtension];
    std::string_view extension;
    if (!lowerExtensionOf(whole, lower, sizeof lower, &extension)) return std::nullopt;
    for (const Extension& row : kExtensions)
        if (extension.size() == row.extension.size() && extension[0] == row.extension[0] && extension == row.extension)
            return row.says;
    return std::nullopt;
}

}  // namespace secret_names
