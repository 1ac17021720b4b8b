// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names and extensions that say a file is, or may be, a secret: one list for the guard, which
// refuses such a file on its own, and for the judgement of what a folder holds.

#include <QSet>
#include <QtGlobal>
#include <QString>
#include <optional>
#include <span>
#include <string_view>

namespace secret_names {

// What a name says of its file.
enum class Says {
    privateKey,  // a private key ("id_ed25519", "server.key", a PuTTY ".ppk")
    keyStore,    // a key store (".jks", ".p12", a password safe's ".kdbx")
    tokenFile,   // stored passwords or tokens (".netrc", "git-credentials", "token")
    envFile,     // a ".env" file and its variants, holding a program's API keys
    // May be a key or its public half (".pem", ".der", ".asc", ".gpg"): what the file holds
    // decides, whatever its size; one that cannot be read is taken for a key.
    readIt,
    // Stored passwords or tokens, by a name that says so only where a program keeps its settings
    // and data ("refresh_token", a VNC server's "passwd", age's "identities", a sync tool's "key",
    // a backup tool's "repository.config.kopia-password"); elsewhere such a file is judged by its
    // bytes.
    credentialInSettings,
    // A public half the guard still keeps on its own (a certificate, a provisioning profile): a
    // folder is judged by what such a file holds, as for any name.
    publicHalf,
};

struct Extension {
    std::string_view extension;  // lower case, without its dot
    Says says;
};

// Every extension of the list, each once.
std::span<const Extension> extensions();
// The extensions the guard refuses a file by, lower case: all of the list's.
const QSet<QString>& guardedExtensions();

// What the file name `name` says by itself (its extension compared in any case); nothing when it
// says nothing.
std::optional<Says> saysOf(const char* name);

// A file named for the credential it holds whose bytes must hold that credential's structure too:
// an eCryptfs wrapped passphrase, a TDLib session's binlog, an encrypted password vault, a user's
// name and password on two lines in a file named for a login or a VPN (OpenVPN's auth-user-pass
// file). A file of such a name without the structure is none.
struct NamedStructure {
    Says says;  // privateKey, keyStore or tokenFile
    bool (*holds)(std::string_view bytes, qint64 fileBytes);
};
// The structure a file named `name` must hold to be its credential; none for another name.
std::optional<NamedStructure> structureNamed(std::string_view name);

// The extension of `name` (after its last dot, the dot not first), in lower case, written into
// `lower` (`room` bytes) and viewed by `extension`; false when it has none or a longer one.
bool lowerExtensionOf(std::string_view name, char* lower, size_t room, std::string_view* extension);

}  // namespace secret_names
