// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SecretNames.h"

#include <cstring>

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
};

bool equalsLower(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = (text[i] >= 'A' && text[i] <= 'Z') ? char(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i]) return false;
    }
    return true;
}

}  // namespace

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
    for (const Name& row : kNames)
        if (whole == row.name) return row.says;
    const char* dot = std::strrchr(name, '.');
    if (!dot || dot == name || dot[1] == '\0') return std::nullopt;
    const std::string_view extension(dot + 1);
    for (const Extension& row : kExtensions)
        if (equalsLower(extension, row.extension)) return row.says;
    return std::nullopt;
}

}  // namespace secret_names
