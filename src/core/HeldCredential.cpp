// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HeldCredential.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "core/PathText.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/ResolvingWalk.h"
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
// The files whose name cannot decide that are read: none of the heads the rules look for fits in
// fewer bytes, and a key or a credential file is a few kilobytes (a kubeconfig with several
// clusters' certificates, a VPN profile with its own, some tens); a cache's larger entries are
// left unread.
constexpr qint64 kSmallestCredentialBytes = 32;
constexpr qint64 kLargestReadCredentialBytes = 64 * 1024;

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

// Whether an extension says the file is something no key or credential file is written as: a
// picture, a sound, a film, an archive, compiled or source code, a font, a web page, a database.
// Caches hold these by the thousand; their heads are not read. Kept sorted.
bool saysOtherContent(const char* extension) {
    static constexpr std::string_view kOther[] = {
        "7z",   "a",     "avi",  "avif", "bmp",  "bz2",   "c",    "cc",   "class", "cpp",  "css",  "db",
        "deb",  "dll",   "eot",  "flac", "gif",  "go",    "gz",   "h",    "heic",  "hpp",  "htm",  "html",
        "ico",  "jar",   "java", "jpeg", "jpg",  "js",    "ldb",  "m4a",  "map",   "mjs",  "mkv",  "mov",
        "mp3",  "mp4",   "o",    "ogg",  "opus", "otf",   "pack", "pdf",  "php",   "plist", "png", "py",
        "pyc",  "pyo",   "rar",  "rb",   "rpm",  "rs",    "so",   "sqlite", "svg", "tar",  "tgz",  "tif",
        "tiff", "ts",    "ttf",  "wasm", "wav",  "webm",  "webp", "whl",  "woff",  "woff2", "xz",  "zip",
        "zst",
    };
    static_assert(std::is_sorted(std::begin(kOther), std::end(kOther)));
    char lower[8];
    size_t length = 0;
    for (; extension[length]; ++length) {
        if (length == sizeof lower) return false;
        const char c = extension[length];
        lower[length] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return std::binary_search(std::begin(kOther), std::end(kOther), std::string_view(lower, length));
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
    if (isTheEntryItself()) return QStringLiteral("is %1").arg(kind);
    // Named by its bytes as the lists show them: a name that is not UTF-8 shows "\xE9", not "\uFFFD".
    return QStringLiteral("holds %1: %2").arg(kind, PathText::visibleName(relative));
}

namespace held_credential {

NameVerdict judgeName(const char* name, qint64 logicalBytes) {
    if (name[0] == '.') {
        // A .env file and its variants (".env.local", ".env.production") carry the API keys of the
        // program beside them.
        if (std::strncmp(name, ".env", 4) == 0 && (name[4] == '\0' || name[4] == '.')) return {kEnvFile};
        // Stored passwords and tokens: Git's, the network's, PyPI's and PostgreSQL's.
        if (isOneOf(name, {".git-credentials", ".netrc", ".pypirc", ".pgpass"})) return {kTokenFile};
    }
    // SSH's own names for a private key; the ".pub" half is public.
    if (name[0] == 'i' && isOneOf(name, {"id_rsa", "id_dsa", "id_ecdsa", "id_ed25519", "id_ecdsa_sk", "id_ed25519_sk"}))
        return {kPrivateKey};
    if (isOneOf(name, {"token", "stored_tokens", "credentials", "credentials.json"})) return {kTokenFile};
    const char* dot = std::strrchr(name, '.');
    const char* extension = dot && dot != name && dot[1] != '\0' ? dot + 1 : nullptr;
    if (extension) {
        if (extensionIsOneOf(extension, {"key", "ppk"})) return {kPrivateKey};
        // Most ".pem" files are public certificates; a bundle carries its key after them.
        if (equalsLower(extension, "pem")) return {nullptr, kPemHeadBytes, true};
        // The guard's signing and key-store extensions, less the public halves (certificates,
        // signatures), which caches hold by the hundred.
        if (extensionIsOneOf(extension, {"jks", "keystore", "bks", "p12", "pfx", "kdbx", "keystore-properties"}))
            return {kKeyStore};
        if (equalsLower(extension, "token")) return {kTokenFile};
        if (saysOtherContent(extension)) return {};
    }
    // A name that cannot decide: a key or a credential file is small, and its first bytes tell.
    if (logicalBytes < kSmallestCredentialBytes || logicalBytes > kLargestReadCredentialBytes) return {};
    return {nullptr, logicalBytes};
}

const char* kindOfHead(const QByteArray& head) {
    const std::string_view text(head.constData(), size_t(head.size()));
    const auto has = [&](std::string_view marker) { return text.find(marker) != std::string_view::npos; };
    // A private key's own head: PEM ("-----BEGIN RSA PRIVATE KEY-----", "... EC ...", PKCS#8's
    // plain and encrypted forms), OpenSSH's, PGP's armoured secret key block, PuTTY's key file. A
    // VPN profile's embedded <key> and a service account's "private_key" hold a PEM key too.
    if (has("PRIVATE KEY-----") || has("PRIVATE KEY BLOCK-----") || text.starts_with("PuTTY-User-Key-File-") ||
        has("-----BEGIN OpenVPN Static key"))
        return kPrivateKey;
    if (const size_t at = text.find("\"private_key\""); at != std::string_view::npos) {
        const size_t colon = text.find_first_not_of(" \t\r\n", at + 13);
        if (colon != std::string_view::npos && text[colon] == ':') return kPrivateKey;
    }
    // A kubeconfig: its user's client key, or a token that signs in.
    const bool kubeconfig = has("clusters:") && has("users:");
    if (kubeconfig && has("client-key-data:")) return kPrivateKey;
    if (kubeconfig && has("token:")) return kTokenFile;
    // An .npmrc's token or password line (a reference to the environment holds none).
    for (std::string_view marker : {"_authToken=", "_auth=", "_password="}) {
        for (size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at + 1)) {
            const size_t value = at + marker.size();
            if (value < text.size() && text[value] != '$' && text[value] != '\n' && text[value] != '\r') return kTokenFile;
        }
    }
    return nullptr;
}

namespace {

const char* kindOfFile(const NameVerdict& verdict, const std::optional<QByteArray>& head) {
    if (verdict.kind || verdict.headBytes <= 0) return verdict.kind;
    if (!head) return verdict.unreadableIsKey ? kPrivateKey : nullptr;
    return kindOfHead(*head);
}

}  // namespace

const char* kindOfFileAt(int folderFd, const char* name, qint64 logicalBytes) {
    const NameVerdict verdict = judgeName(name, logicalBytes);
    if (verdict.kind || verdict.headBytes <= 0) return verdict.kind;
    const QByteArray named = QByteArray::fromRawData(name, qsizetype(std::strlen(name)));
    return kindOfFile(verdict, platform::files::readOutsideFileHeadAt(folderFd, named, verdict.headBytes));
}

const char* kindOfFileAtPath(const QByteArray& path, qint64 logicalBytes) {
    const qsizetype slash = path.lastIndexOf('/');
    // The path's bytes end with a NUL, so its last name is read where it is.
    const char* name = path.constData() + slash + 1;
    const NameVerdict verdict = judgeName(name, logicalBytes);
    if (verdict.kind || verdict.headBytes <= 0) return verdict.kind;
    // Read in its folder, reached a name at a time through open folders, by the name's exact bytes:
    // a name that is not UTF-8 and a path longer than one system call takes are read as any other.
    platform::ResolvingWalk folder;
    std::optional<QByteArray> head;
    if (slash >= 0 && folder.startAt(slash == 0 ? QByteArray("/") : path.left(slash), false))
        head = platform::files::readOutsideFileHeadAt(folder.placeFd(), QByteArray(name), verdict.headBytes);
    return kindOfFile(verdict, head);
}

bool namedBefore(const HeldCredential& a, const HeldCredential& b) {
    const int rankA = rankOf(a.kind), rankB = rankOf(b.kind);
    return rankA != rankB ? rankA < rankB : a.relative < b.relative;
}

void Spotter::look(const platform::files::WalkedEntry& entry) {
    if (entry.kind != platform::files::EntryKind::RegularFile || !entry.name || !entry.folder) return;
    const char* kind = kindOfFileAt(entry.folderFd, entry.name, entry.logicalBytes);
    if (!kind) return;
    // Rare from here on: a file the rules call a credential.
    if (liesInToolTree(entry.folder)) return;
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
