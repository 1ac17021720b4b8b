// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a folder holds that must not go with it: a credential (a private key, a .env file, a key
// store, a token file) met by the walk that sizes the folder, judged by a name test per entry.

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
    QByteArray relative;  // its path below the folder, exact bytes

    // "holds a private key: server.pem"
    QString reason() const;

    bool operator==(const HeldCredential&) const = default;
};

namespace held_credential {

// The kind of credential a file of this name is, by the guard's credential rules: a private key
// (".key", an SSH identity, a ".pem" that holds one), a ".env" file, a key store, a token file.
// Null for any other name. Runs for every entry a walk meets, so it looks only at the name; a
// ".pem" is answered "maybe" (`pemName` set), since most are public certificates.
const char* kindOfName(const char* name, bool* pemName);

// Whether the head of a ".pem" file holds a private key.
bool pemHoldsPrivateKey(const QByteArray& head);
// Whether the ".pem" file at `path` (exact bytes) holds a private key: one that cannot be read is
// taken for a key, since it may be one.
bool pemAtHoldsPrivateKey(const QByteArray& path);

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
