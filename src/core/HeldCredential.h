// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a folder holds that must not go with it: a credential (a private key, a .env file, a key
// store, a token file) met by the walk that sizes the folder, judged by what each file is.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <optional>

namespace platform::files {
struct WalkedEntry;
}

struct HeldCredential {
    QString kind;         // "a private key", "a .env file", "a key store", "a token file"
    QByteArray relative;  // its path below the folder, exact bytes; empty: the entry itself is one

    // "holds a private key: server.pem", or for a file that is one, "is a private key"
    QString reason() const;
    bool isTheEntryItself() const { return relative.isEmpty(); }

    bool operator==(const HeldCredential&) const = default;
};

namespace held_credential {

// A file is a credential by what it is: by its name where the name decides (an SSH identity's or a
// ".env" file's, a key store's extension, ".pgpass"), else by its first bytes where they can tell
// (a private key's head in PEM, OpenSSH, PGP or PuTTY form, a VPN profile's embedded key, a
// kubeconfig's client key or token, a service account's "private_key", an ".npmrc" token line).
// Heads are read only where a name cannot decide and the file is small enough to be a key or a
// credential file (a ".pem" whatever its size, since a bundle carries its key after its
// certificates); a name that says what else the file is (a picture, an archive, code) is not read.
// Every walk that judges what a folder holds asks this, on the folder it has open.
//
// The kind of credential the regular file `name` in the open folder `folderFd` is ("a private
// key", "a key store", "a token file", "a .env file"), `logicalBytes` long; null for any other.
// The head is read through the bounded reader: no link followed, no FIFO or device opened.
const char* kindOfFileAt(int folderFd, const char* name, qint64 logicalBytes);
// The same for the file at `path` (exact bytes, any length), `logicalBytes` long.
const char* kindOfFileAtPath(const QByteArray& path, qint64 logicalBytes);

// What the name alone says of a file `logicalBytes` long: a kind, or how many of its first bytes
// tell (0: nothing to read, no credential). `unreadableIsKey`: a file of this name that cannot be
// read is taken for a private key, since it may be one.
struct NameVerdict {
    const char* kind = nullptr;
    qint64 headBytes = 0;
    bool unreadableIsKey = false;
};
NameVerdict judgeName(const char* name, qint64 logicalBytes);
// The kind of credential a file starting with `head` holds, or null.
const char* kindOfHead(const QByteArray& head);

// Which of two credentials a folder holding both is named by: a private key first, a .env file
// last, then by path. The same one is named whatever order a walk meets them in.
bool namedBefore(const HeldCredential& a, const HeldCredential& b);

// Collects, from a walk's entries (on any of its threads), the credential a folder holds. Entries
// inside a tree a tool made and keeps for itself below the folder (a package's test keys in
// node_modules, a Git checkout in a build tool's cache, a virtual environment) are that tool's
// content, not the user's credentials.
class Spotter {
public:
    void look(const platform::files::WalkedEntry& entry);
    std::optional<HeldCredential> found() const;

private:
    mutable std::mutex m_lock;
    std::atomic<bool> m_any{false};
    std::optional<HeldCredential> m_found;
};

}  // namespace held_credential
