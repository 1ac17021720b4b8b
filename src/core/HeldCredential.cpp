// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HeldCredential.h"

#include <QFile>
#include <cstring>
#include <string>

#include "platform/files/OutsideFile.h"
#include "platform/files/ToolTreeMarks.h"
#include "platform/files/TreeWalk.h"

namespace {

constexpr const char* kPrivateKey = "a private key";
constexpr const char* kEnvFile = "a .env file";
constexpr const char* kKeyStore = "a key store";
constexpr const char* kTokenFile = "a token file";

// A private key's PEM header sits at the top of the file or after the certificates bundled with
// it; this much is read of a ".pem" to find it.
constexpr qint64 kPemHeadBytes = 64 * 1024;

bool equalsLower(const char* text, const char* lower) {
    for (; *text && *lower; ++text, ++lower) {
        const char c = (*text >= 'A' && *text <= 'Z') ? char(*text - 'A' + 'a') : *text;
        if (c != *lower) return false;
    }
    return *text == *lower;
}

bool isOneOf(const char* name, std::initializer_list<const char*> names) {
    for (const char* candidate : names)
        if (std::strcmp(name, candidate) == 0) return true;
    return false;
}

bool extensionIsOneOf(const char* extension, std::initializer_list<const char*> extensions) {
    for (const char* candidate : extensions)
        if (equalsLower(extension, candidate)) return true;
    return false;
}

// Whether a folder strictly below the walk's root is the top of a tree a tool made and keeps for
// itself (by its own name or the mark its tool writes): what lies inside it is the tool's.
bool liesInToolTree(const platform::files::WalkedFolder* folder) {
    for (const platform::files::WalkedFolder* at = folder; at && at->parent; at = at->parent)
        if (platform::files::toolTreeMarkAt(QByteArray::fromStdString(at->path()))) return true;
    return false;
}

// Which of several credentials a folder holds is named: a private key first, a .env file last.
int rankOf(const QString& kind) {
    for (int rank = 0; const char* k : {kPrivateKey, kKeyStore, kTokenFile, kEnvFile}) {
        if (kind == QLatin1String(k)) return rank;
        ++rank;
    }
    return 4;
}

// The entry's path below the walk's root.
QByteArray relativePath(const platform::files::WalkedFolder* folder, const char* name) {
    std::string relative = name;
    for (const platform::files::WalkedFolder* at = folder; at && at->parent; at = at->parent)
        relative = at->name + "/" + relative;
    return QByteArray::fromStdString(relative);
}

}  // namespace

QString HeldCredential::reason() const {
    return QStringLiteral("holds %1: %2").arg(kind, QString::fromUtf8(relative));
}

namespace held_credential {

const char* kindOfName(const char* name, bool* pemName) {
    *pemName = false;
    if (name[0] == '.') {
        // A .env file and its variants (".env.local", ".env.production") carry the API keys of the
        // program beside them.
        if (std::strncmp(name, ".env", 4) == 0 && (name[4] == '\0' || name[4] == '.')) return kEnvFile;
        if (isOneOf(name, {".git-credentials", ".netrc", ".pypirc"})) return kTokenFile;
    }
    // SSH's own names for a private key; the ".pub" half is public.
    if (name[0] == 'i' && isOneOf(name, {"id_rsa", "id_dsa", "id_ecdsa", "id_ed25519", "id_ecdsa_sk", "id_ed25519_sk"}))
        return kPrivateKey;
    if (isOneOf(name, {"token", "stored_tokens", "credentials", "credentials.json"})) return kTokenFile;
    const char* dot = std::strrchr(name, '.');
    if (!dot || dot == name || dot[1] == '\0') return nullptr;
    const char* extension = dot + 1;
    if (extensionIsOneOf(extension, {"key", "ppk"})) return kPrivateKey;
    if (equalsLower(extension, "pem")) {
        *pemName = true;
        return kPrivateKey;
    }
    // The guard's signing and key-store extensions, less the public halves (certificates,
    // signatures), which caches hold by the hundred.
    if (extensionIsOneOf(extension, {"jks", "keystore", "bks", "p12", "pfx", "kdbx", "keystore-properties"}))
        return kKeyStore;
    if (equalsLower(extension, "token")) return kTokenFile;
    return nullptr;
}

bool pemHoldsPrivateKey(const QByteArray& head) { return head.contains("PRIVATE KEY-----"); }

bool pemAtHoldsPrivateKey(const QByteArray& path) {
    const auto head = platform::files::readOutsideFileHead(QFile::decodeName(path), kPemHeadBytes);
    return !head || pemHoldsPrivateKey(*head);
}

bool namedBefore(const HeldCredential& a, const HeldCredential& b) {
    const int rankA = rankOf(a.kind), rankB = rankOf(b.kind);
    return rankA != rankB ? rankA < rankB : a.relative < b.relative;
}

void Spotter::look(const platform::files::WalkedEntry& entry) {
    if (entry.kind != platform::files::EntryKind::RegularFile || !entry.name || !entry.folder) return;
    bool pem = false;
    const char* kind = kindOfName(entry.name, &pem);
    if (!kind) return;
    // Rare from here on: a name the rules look at.
    if (liesInToolTree(entry.folder)) return;
    if (pem) {
        std::string path = entry.folder->path();
        if (path.empty() || path.back() != '/') path += '/';
        path += entry.name;
        if (!pemAtHoldsPrivateKey(QByteArray::fromStdString(path))) return;
    }
    HeldCredential held{QString::fromLatin1(kind), relativePath(entry.folder, entry.name)};
    const std::lock_guard lock(m_lock);
    if (!m_found || namedBefore(held, *m_found)) m_found = std::move(held);
    m_any = true;
}

std::optional<HeldCredential> Spotter::found() const {
    if (!m_any) return std::nullopt;
    const std::lock_guard lock(m_lock);
    return m_found;
}

}  // namespace held_credential
