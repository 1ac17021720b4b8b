// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/HeldCredential.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <system_error>
#include <thread>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "core/holdings/HeldUserData.h"
#include "core/PathText.h"
#include "core/holdings/SecretNames.h"
#include "core/holdings/SecretPlaces.h"
#include "core/holdings/SecretSignatures.h"
#include "core/holdings/SqliteSchema.h"
#include "core/holdings/StorePages.h"
#include "platform/files/EntryFacts.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/HeadsAhead.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/ResolvingWalk.h"
#include "platform/files/TreeTrail.h"
#include "platform/files/TreeWalk.h"

namespace {

constexpr const char* kPrivateKey = "a private key";
constexpr const char* kEnvFile = "a .env file";
constexpr const char* kKeyStore = "a key store";
constexpr const char* kTokenFile = "a token file";
// A file the name left undecided whose content the check could not read, or a folder whose
// entries it could not read: it may be or hold any of the above, so it keeps its folder as one
// does, said with why it was not read.
struct UnreadKinds {
    const char* noPermission;
    const char* noDescriptor;
    const char* readError;

    const char* of(platform::files::HeadFailure why) const {
        switch (why) {
        case platform::files::HeadFailure::notAFile: return nullptr;
        case platform::files::HeadFailure::noPermission: return noPermission;
        case platform::files::HeadFailure::noDescriptor: return noDescriptor;
        case platform::files::HeadFailure::readError: break;
        }
        return readError;
    }
    bool says(const QString& kind) const {
        return kind == QLatin1String(noPermission) || kind == QLatin1String(noDescriptor) ||
               kind == QLatin1String(readError);
    }
};
constexpr UnreadKinds kUnreadFile{"a file that could not be read (no permission)",
                                  "a file that could not be read (no file descriptor left)",
                                  "a file that could not be read (read error)"};
constexpr UnreadKinds kUnreadFolder{"a folder that could not be read (no permission)",
                                    "a folder that could not be read (no file descriptor left)",
                                    "a folder that could not be read (read error)"};

// How many files a walk thread asks of the disk before reading the first of them: enough to keep
// a disk busy, few enough that a wide walk's eight threads stay far below the descriptor limit.
constexpr size_t kReadsAhead = 64;
// How many opened files the spotter's reader holds before it asks for them; when it has this many,
// a walk thread asks for and reads the next ones itself, so descriptors stay bounded.
constexpr size_t kHandedAhead = 256;

// Whether an extension says the file is something no key or credential file is written as: a
// picture, a sound, a film, an archive, compiled or source code, a font, a web page. (A database
// is read: its schema says whether it keeps sign-ins.)
// Caches hold these by the thousand; their heads are not read. Kept sorted.
// An extension of at most eight bytes as one number, its first byte highest: numbers so made sort
// as the extensions do, so the list is searched a number at a time.
constexpr quint64 packedExtension(std::string_view extension) {
    quint64 packed = 0;
    for (size_t i = 0; i < 8; ++i) packed = packed << 8 | (i < extension.size() ? quint8(extension[i]) : 0);
    return packed;
}

bool saysOtherContent(std::string_view lowerExtension) {
    static constexpr std::string_view kOther[] = {
        "7z",   "a",     "avi",  "avif", "bmp",  "bz2",   "c",    "cc",   "class", "cpp",  "css",
        "deb",  "dll",   "eot",  "flac", "gif",  "go",    "gz",   "h",    "heic",  "hpp",  "htm",  "html",
        "ico",  "jar",   "java", "jpeg", "jpg",  "js",    "m4a",  "map",   "mjs",  "mkv",  "mov",
        "mp3",  "mp4",   "o",    "ogg",  "opus", "otf",   "pack", "pdf",  "php",   "plist", "png", "py",
        "pyc",  "pyo",   "rar",  "rb",   "rpm",  "rs",    "so",   "svg", "tar",  "tgz",  "tif",
        "tiff", "ts",    "ttf",  "wasm", "wav",  "webm",  "webp", "whl",  "woff",  "woff2", "xz",  "zip",
        "zst",
    };
    static_assert(std::is_sorted(std::begin(kOther), std::end(kOther)));
    static constexpr auto kPacked = [] {
        std::array<quint64, std::size(kOther)> packed{};
        for (size_t i = 0; i < packed.size(); ++i) packed[i] = packedExtension(kOther[i]);
        return packed;
    }();
    static_assert(std::is_sorted(kPacked.begin(), kPacked.end()));
    static_assert(std::all_of(std::begin(kOther), std::end(kOther), [](std::string_view e) { return e.size() <= 8; }));
    return lowerExtension.size() <= 8 &&
           std::binary_search(kPacked.begin(), kPacked.end(), packedExtension(lowerExtension));
}

bool nameSaysOtherContent(const char* name) {
    char lower[8];
    std::string_view extension;
    return secret_names::lowerExtensionOf(name, lower, sizeof lower, &extension) && saysOtherContent(extension);
}

// Whether a name says the file is a LevelDB table, read whole (its index is at its end).
bool nameSaysLevelDbTable(const char* name) {
    char lower[4];
    std::string_view extension;
    return secret_names::lowerExtensionOf(name, lower, sizeof lower, &extension) && extension == "ldb";
}

// Whether a name says the file is a SQLite database.
bool nameSaysDatabase(const char* name) {
    char lower[8];
    std::string_view extension;
    if (!secret_names::lowerExtensionOf(name, lower, sizeof lower, &extension)) return false;
    return extension == "db" || extension == "sqlite" || extension == "sqlite3" || extension == "db3";
}

// The walk's folders as the tool-tree trail names them.
struct WalkedFolders {
    using Folder = const platform::files::WalkedFolder*;
    Folder parent(Folder folder) const { return folder->parent; }
    QByteArray nameOf(Folder folder) const { return QByteArray::fromStdString(folder->name); }
    int depthOf(Folder folder) const { return folder->depth; }
    std::optional<std::pair<quint64, quint64>> identityOf(Folder) const { return std::nullopt; }  // not read by this walk
};

// Which of several credentials a folder holds is named: a private key first, a database's sign-ins
// and a .env file last of those known, then the user's data (mail first, any database last), then
// a file that could not be read.
constexpr int kUserDataRanks = 5;
constexpr int kUnreadRank = 1000;
int rankOf(std::string_view kind) {
    for (int rank = 0; const char* k : {kPrivateKey, kKeyStore, kTokenFile, held_user_data::kSignIns, kEnvFile}) {
        if (kind == k) return rank;
        ++rank;
    }
    if (const int userData = held_user_data::rankOf(kind); userData >= 0) return kUserDataRanks + userData;
    return kUnreadFile.says(QString::fromLatin1(kind.data(), qsizetype(kind.size()))) ? kUnreadRank : kUnreadRank + 1;
}
int rankOf(const QString& kind) { return rankOf(std::string_view(kind.toLatin1().constData())); }

// How long, at most, an open waits for a descriptor when none is left; past this the file is
// taken as not read.
constexpr std::chrono::milliseconds kDescriptorWait{3000};
constexpr std::chrono::milliseconds kLongestPause{100};

// Tries `attempt` (which sets `failure` when it gives nothing) again while no descriptor is left,
// as waitOutDescriptorShortage waits.
template <typename Attempt>
auto retriedWhileDescriptorsShort(platform::files::HeadFailure& failure, Attempt attempt) {
    auto result = attempt();
    if (!result && failure == platform::files::HeadFailure::noDescriptor)
        held_credential::waitOutDescriptorShortage([&] {
            result = attempt();
            return !result && failure == platform::files::HeadFailure::noDescriptor;
        });
    return result;
}

// The folder's whole path: the walk's root's (its name) and the names below it.
QByteArray folderPath(const platform::files::WalkedFolder* folder) {
    std::vector<const std::string*> names;
    for (const platform::files::WalkedFolder* at = folder; at; at = at->parent) names.push_back(&at->name);
    QByteArray path;
    for (auto at = names.rbegin(); at != names.rend(); ++at) {
        if (at != names.rbegin() && !path.endsWith('/')) path.append('/');
        path.append(QByteArray::fromStdString(**at));
    }
    return path;
}

// The entry's path below the walk's root, its names joined once.
QByteArray relativePath(const platform::files::WalkedFolder* folder, const char* name) {
    std::vector<const std::string*> names;
    for (const platform::files::WalkedFolder* at = folder; at && at->parent; at = at->parent) names.push_back(&at->name);
    QByteArray relative;
    for (auto at = names.rbegin(); at != names.rend(); ++at) relative.append(QByteArray::fromStdString(**at)).append('/');
    return relative.append(name);
}

}  // namespace

namespace {
constexpr const char* kMountedFolder = "a mounted folder";
constexpr const char* kMarkedKinds[] = {"a file marked immutable", "a file marked append-only",
                                        "a folder marked immutable", "a folder marked append-only"};
}

bool HeldCredential::isMountedFolder() const { return kind == QLatin1String(kMountedFolder); }

bool HeldCredential::isRemovalMark() const {
    return std::any_of(std::begin(kMarkedKinds), std::end(kMarkedKinds),
                       [&](const char* marked) { return kind == QLatin1String(marked); });
}

HeldCredential HeldCredential::removalMark(platform::files::RemovalMark mark, bool folder, const QByteArray& relative) {
    const bool appendOnly = mark == platform::files::RemovalMark::appendOnly;
    return {QString::fromLatin1(kMarkedKinds[(folder ? 2 : 0) + (appendOnly ? 1 : 0)]), relative};
}

std::optional<HeldCredential> HeldCredential::ownRemovalMark(platform::files::RemovalMark mark, bool folder) {
    // The removal takes the entry's own mark off first where this user may.
    if (mark == platform::files::RemovalMark::none || platform::mayTakeOffRemovalMarks()) return std::nullopt;
    return removalMark(mark, folder);
}

bool HeldCredential::isUnread() const { return kUnreadFile.says(kind) || kUnreadFolder.says(kind); }

bool HeldCredential::isUserData() const { return held_user_data::isUserData(kind); }

std::optional<HeldCredential> HeldCredential::unreadFolder(platform::files::HeadFailure why, const QByteArray& relative) {
    const char* kind = kUnreadFolder.of(why);
    if (!kind) return std::nullopt;
    return HeldCredential{QString::fromLatin1(kind), relative};
}

HeldCredential HeldCredential::mountedFolder(const QByteArray& relative) {
    return {QString::fromLatin1(kMountedFolder), relative};
}

QString HeldCredential::reason() const {
    if (isTheEntryItself()) return QStringLiteral("is %1").arg(kind);
    // Named by its bytes as the lists show them: a name that is not UTF-8 shows "\xE9", not "\uFFFD".
    return QStringLiteral("holds %1: %2").arg(kind, PathText::visibleName(relative));
}

namespace held_credential {

namespace {

// The kind of credential a name's verdict says.
const char* kindNamed(secret_names::Says says) {
    switch (says) {
    case secret_names::Says::privateKey: return kPrivateKey;
    case secret_names::Says::keyStore: return kKeyStore;
    case secret_names::Says::tokenFile: return kTokenFile;
    case secret_names::Says::envFile: return kEnvFile;
    case secret_names::Says::readIt:
    case secret_names::Says::credentialInSettings:
    case secret_names::Says::publicHalf: break;
    }
    return nullptr;
}

}  // namespace

NameVerdict judgeName(const char* name, qint64 logicalBytes) {
    if (const std::optional<secret_names::Says> says = secret_names::saysOf(name)) {
        switch (*says) {
        case secret_names::Says::privateKey:
        case secret_names::Says::keyStore:
        case secret_names::Says::tokenFile: return {kindNamed(*says)};
        case secret_names::Says::envFile: return {kindNamed(*says)};
        // What it holds decides, whatever its size.
        case secret_names::Says::readIt: return {nullptr, secret_signatures::firstRead(logicalBytes), true};
        case secret_names::Says::credentialInSettings: {
            NameVerdict verdict{nullptr, std::max<qint64>(secret_signatures::firstRead(logicalBytes), 0)};
            verdict.inSettings = kTokenFile;
            return verdict;
        }
        case secret_names::Says::publicHalf: break;
        }
    } else if (nameSaysOtherContent(name)) {
        return {};
    }
    // A name that cannot decide: the file's first bytes tell, however few (a password's line is
    // often shorter than any key). How much of it is read is the signatures' rule (its whole when
    // small, else its head).
    if (logicalBytes <= 0) return {};
    if (const std::optional<secret_names::NamedStructure> named = secret_names::structureNamed(name)) {
        NameVerdict verdict{nullptr, secret_signatures::firstRead(logicalBytes)};
        verdict.structureKind = kindNamed(named->says);
        verdict.structure = named->holds;
        return verdict;
    }
    if (nameSaysLevelDbTable(name) && logicalBytes <= secret_signatures::kLateBytes) return {nullptr, logicalBytes};
    if (nameSaysDatabase(name)) {
        NameVerdict verdict{nullptr, secret_signatures::firstRead(logicalBytes)};
        verdict.unreadKeepsNothing = true;
        return verdict;
    }
    return {nullptr, secret_signatures::firstRead(logicalBytes)};
}

bool unreadKeepsNothing(const char* name) { return nameSaysDatabase(name); }

const char* kindOfHead(const QByteArray& head) { return kindsOfHead(head).anywhere; }

secret_signatures::Kinds kindsOfHead(const QByteArray& head, qint64 fileBytes) {
    return secret_signatures::kindsOf(std::string_view(head.constData(), size_t(head.size())),
                                      fileBytes < 0 ? qint64(head.size()) : fileBytes);
}

namespace {

// What a file the name left undecided is taken for when its content was not read: nothing when
// there was no file to read (it went, or is a link or no regular file now); else a private key
// where its name says it may be one, and otherwise a file that could not be read, with why.
const char* kindOfUnread(const NameVerdict& verdict, platform::files::HeadFailure failure) {
    if (verdict.unreadKeepsNothing) return nullptr;
    return verdict.unreadableIsKey ? kPrivateKey : kUnreadFile.of(failure);
}

// Reads and judges a file the name left undecided, `logicalBytes` long, through `readHead`
// (its first bytes, at most as many as asked; none with why in its failure): first as much as the
// name's verdict asks, then, when those show a file that may carry its secret further on, on to the
// signatures' bound. A file whose bytes could not be read is judged by kindOfUnread. What it is
// wherever it lies, and what it is in a program's settings or data folder.
template <typename ReadHead>
secret_signatures::Kinds kindsOfBytes(const NameVerdict& verdict, qint64 logicalBytes, ReadHead readHead) {
    const auto both = [](const char* kind) { return secret_signatures::Kinds{kind, kind}; };
    if (verdict.kind || verdict.headBytes <= 0) return both(verdict.kind);
    platform::files::HeadFailure failure = platform::files::HeadFailure::readError;
    std::optional<QByteArray> head = readHead(verdict.headBytes, failure);
    if (!head) return both(kindOfUnread(verdict, failure));
    // The file's first bytes are judged against its length: a structure they start that declares
    // more than the file holds is none.
    const secret_signatures::Kinds kinds = kindsOfHead(*head, logicalBytes);
    if (kinds.anywhere) return kinds;
    const std::string_view first(head->constData(), size_t(head->size()));
    // A file named for its credential is that credential where its bytes hold its structure.
    if (verdict.structure && verdict.structure(first, logicalBytes)) return both(verdict.structureKind);
    if (head->size() < verdict.headBytes || logicalBytes <= verdict.headBytes ||
        !secret_signatures::mayCarryLater(first))
        return kinds;
    head = readHead(std::min(logicalBytes, secret_signatures::kLateBytes), failure);
    if (!head) return both(kindOfUnread(verdict, failure));
    return kindsOfHead(*head, logicalBytes);
}

// The same, with what the name says where a program keeps its settings.
template <typename ReadHead>
secret_signatures::Kinds kindsOfFile(const NameVerdict& verdict, qint64 logicalBytes, ReadHead readHead) {
    secret_signatures::Kinds kinds = kindsOfBytes(verdict, logicalBytes, readHead);
    if (!kinds.inSettings) kinds.inSettings = verdict.inSettings;
    return kinds;
}

// The kind that counts where the file lies: its folder's place is asked only when it decides.
template <typename KeepsSettings>
const char* kindWhere(const secret_signatures::Kinds& kinds, KeepsSettings keepsSettings) {
    if (kinds.anywhere || !kinds.inSettings) return kinds.anywhere;
    return keepsSettings() ? kinds.inSettings : nullptr;
}

// The head of `name` in the open folder `folderFd`, waiting for a descriptor when none is left.
std::optional<QByteArray> headAt(int folderFd, const QByteArray& name, qint64 bytes,
                                 platform::files::HeadFailure& failure) {
    return retriedWhileDescriptorsShort(
        failure, [&] { return platform::files::readOutsideFileHeadAt(folderFd, name, bytes, &failure); });
}

// The kind of the file at `path`, `logicalBytes` long, judged from `inHand`, the first bytes of it
// a reader already holds (all of it when it is no longer), and the bytes past them: when
// `readPast`, read from the file in its folder, reached a name at a time through open folders by
// the name's exact bytes (a name that is not UTF-8 and a path longer than one system call takes are
// read as any other); else none, the judgement left undecided where it needs them.
std::optional<const char*> kindOfFileFrom(const QByteArray& path, qint64 logicalBytes, const QByteArray& inHand,
                                          bool readPast) {
    const qsizetype slash = path.lastIndexOf('/');
    // The path's bytes end with a NUL, so its last name is read where it is.
    const char* name = path.constData() + slash + 1;
    const NameVerdict verdict = judgeName(name, logicalBytes);
    if (verdict.kind || (verdict.headBytes <= 0 && !verdict.inSettings)) return verdict.kind;
    std::optional<platform::ResolvingWalk> folder;
    if (readPast) {
        const QByteArray holder = slash <= 0 ? QByteArray("/") : path.left(slash);
        if (slash < 0 || !folder.emplace().startAt(holder, false)) {
            // A folder that went holds nothing; one that is there but could not be opened (no
            // descriptor left, no permission) leaves the file unread, taken for what it may be.
            const std::optional<platform::files::HeadFailure> why = platform::files::folderOpenFailure(holder);
            return slash < 0 ? (verdict.unreadableIsKey ? kPrivateKey : nullptr)
                             : kindOfUnread(verdict, why.value_or(platform::files::HeadFailure::readError));
        }
    }
    const QByteArray named(name);
    bool pastInHand = false;
    const secret_signatures::Kinds kinds = kindsOfFile(
        verdict, logicalBytes, [&](qint64 bytes, platform::files::HeadFailure& failure) -> std::optional<QByteArray> {
            if (inHand.size() >= std::min(bytes, logicalBytes)) return inHand.left(bytes);
            if (!folder) {
                pastInHand = true;
                return std::nullopt;
            }
            return headAt(folder->placeFd(), named, bytes, failure);
        });
    if (pastInHand) return std::nullopt;
    return kindWhere(kinds, [&] {
        return secret_places::keepsSettings(std::string_view(path.constData(), size_t(std::max<qsizetype>(slash, 1))));
    });
}

}  // namespace

const char* kindOfFileAtPath(const QByteArray& path, qint64 logicalBytes) {
    return *kindOfFileFrom(path, logicalBytes, {}, true);
}

std::optional<const char*> kindOfFileAtPathFromHead(const QByteArray& path, qint64 logicalBytes, const QByteArray& head) {
    return kindOfFileFrom(path, logicalBytes, head, false);
}

const char* kindOfUnreadFolder(platform::files::HeadFailure why) { return kUnreadFolder.of(why); }

bool isUnreadFolderKind(const char* kind) { return kind && kUnreadFolder.says(QLatin1String(kind)); }

bool waitOutDescriptorShortage(const std::function<bool()>& attemptStillShort) {
    std::chrono::milliseconds pause{1}, waited{0};
    while (waited < kDescriptorWait) {
        std::this_thread::sleep_for(pause);
        waited += pause;
        pause = std::min(pause * 2, kLongestPause);
        if (!attemptStillShort()) return true;
    }
    return false;
}

bool namedBefore(const HeldCredential& a, const HeldCredential& b) {
    const int rankA = rankOf(a.kind), rankB = rankOf(b.kind);
    return rankA != rankB ? rankA < rankB : a.relative < b.relative;
}

// The spotter's reader: takes the files the walk threads opened, asks for each and reads it some
// files later, and keeps what it found for `found` to note on the caller's thread (where the walk's
// folders are still held).
struct Spotter::Reader {
    struct Found {
        secret_signatures::Kinds kinds;
        const platform::files::WalkedFolder* folder;
        std::string name;
    };

    std::mutex lock;
    std::condition_variable handedSome;
    std::deque<Waiting> handed;  // opened by a walk thread, not yet asked for
    bool walkOver = false;
    std::atomic<bool> abandoned{false};
    std::vector<Found> found;  // written by the reader's thread until it ends
    std::thread thread;

    // Lets the reader end once it has read what it holds (or, `abandoning`, at once) and waits for it.
    void finish(bool abandoning) {
        if (!thread.joinable()) return;
        if (abandoning) abandoned = true;
        {
            const std::lock_guard held(lock);
            walkOver = true;
        }
        handedSome.notify_one();
        thread.join();
    }

    // Takes `item` when there is room (it is then moved from); false leaves it to the walk thread.
    bool take(Waiting& item) {
        {
            const std::lock_guard held(lock);
            if (walkOver || handed.size() >= kHandedAhead) return false;
            handed.push_back(std::move(item));
        }
        handedSome.notify_one();
        return true;
    }

    void run() {
        std::deque<Waiting> asked;
        auto readFirst = [&] {
            const Waiting& first = asked.front();
            const secret_signatures::Kinds kinds = kindsOfWaiting(first);
            if (kinds.anywhere || kinds.inSettings) found.push_back(Found{kinds, first.folder, first.name});
            asked.pop_front();
        };
        for (;;) {
            std::deque<Waiting> taken;
            bool over = false;
            {
                std::unique_lock held(lock);
                // With files asked for, the first of them is read rather than waited beside.
                if (asked.empty()) handedSome.wait(held, [&] { return !handed.empty() || walkOver; });
                taken.swap(handed);
                over = walkOver;
            }
            if (abandoned.load(std::memory_order_relaxed)) return;
            for (Waiting& item : taken) {
                item.file.askFor(item.askedBytes());
                asked.push_back(std::move(item));
                if (asked.size() > kReadsAhead) readFirst();
            }
            if (taken.empty() && !asked.empty()) readFirst();
            if (over && taken.empty() && asked.empty()) return;
        }
    }
};

Spotter::Spotter(bool documentsCount)
    : m_waiting(size_t(std::max(1, platform::files::treeWalkThreads()))), m_documentsCount(documentsCount) {}

Spotter::~Spotter() {
    // A walk that ended without `found` (it failed): what the reader holds is dropped unread.
    if (Reader* reader = m_reader.load()) reader->finish(true);
}

void Spotter::startReader() {
    std::call_once(m_readerOnce, [this] {
        auto reader = std::make_unique<Reader>();
        try {
            reader->thread = std::thread([r = reader.get()] { r->run(); });
        } catch (const std::system_error&) {
            return;  // no thread to be had: the walk threads go on reading for themselves
        }
        m_readerHeld = std::move(reader);
        m_reader.store(m_readerHeld.get(), std::memory_order_release);
    });
}

void Spotter::noteMark(platform::files::RemovalMark mark, bool folder, const platform::files::WalkedFolder* in,
                       const char* name) {
    HeldCredential held = HeldCredential::removalMark(mark, folder, relativePath(in, name));
    const std::lock_guard lock(m_lock);
    m_any = true;
    if (!m_marked || held.relative < m_marked->relative) m_marked = std::move(held);
}

bool Spotter::reads(const char* name) {
    // A name that leaves a file of some length to its bytes; one that is short after all is closed
    // unread by the walk.
    return judgeName(name, secret_signatures::kLateBytes).headBytes > 0;
}

void Spotter::lookAtFolder(const platform::files::WalkedFolder& folder) {
    if (folder.mark != platform::files::RemovalMark::none && folder.parent)
        noteMark(folder.mark, true, folder.parent, folder.name.c_str());
}

void Spotter::look(const platform::files::WalkedEntry& entry) {
    if (entry.mark != platform::files::RemovalMark::none && entry.folder && entry.name)
        noteMark(entry.mark, entry.kind == platform::files::EntryKind::Directory, entry.folder, entry.name);
    if (entry.kind != platform::files::EntryKind::RegularFile || !entry.name || !entry.folder) return;
    const NameVerdict verdict = judgeName(entry.name, entry.logicalBytes);
    if (verdict.kind) {
        note(verdict.kind, entry.folder, entry.name);
        return;
    }
    // The user's data it is, by its name and place, or how much of it tells.
    const held_user_data::NameVerdict userData =
        held_user_data::judgeName(entry.folder, entry.name, entry.logicalBytes, m_documentsCount);
    if (userData.kind) note(userData.kind, entry.folder, entry.name);
    if (verdict.headBytes <= 0 && verdict.inSettings) noteKinds({nullptr, verdict.inSettings}, entry.folder, entry.name);
    if (userData.packageTop) m_placeHoldings.notePackageTop(entry.folder);
    if (userData.inSettings) {
        m_placeHoldings.note(userData.inSettings, entry.folder, entry.name);
        m_any = true;
    }
    if (verdict.headBytes <= 0 && userData.headBytes <= 0) return;
    // The file's bytes decide: asked of the disk now, read once a few more are asked, so the
    // reads of a folder of small files overlap instead of waiting one after another.
    const QByteArray name = QByteArray::fromRawData(entry.name, qsizetype(std::strlen(entry.name)));
    std::deque<Waiting>& waiting = m_waiting[size_t(entry.worker) % m_waiting.size()];
    platform::files::HeadFailure failure = platform::files::HeadFailure::readError;
    const auto open = [&] { return platform::files::HeadAhead::open(entry.folderFd, name, &failure, &m_fileSystems); };
    // Opened by the walk to be described, it is read as it is; else opened now.
    std::optional<platform::files::HeadAhead> file =
        entry.openFd >= 0
            ? platform::files::HeadAhead::adopt(entry.takeOpenFd(), entry.logicalBytes, entry.device, m_fileSystems, &failure)
            : open();
    if (!file && failure == platform::files::HeadFailure::noDescriptor) {
        // Out of descriptors: those this thread holds are read and closed first, then this one is
        // opened again, waiting while the reader and the other walk threads close theirs. Once a
        // wait ran out the folder is kept whatever else it holds, so no later file waits again.
        while (!waiting.empty()) judgeFirst(waiting);
        file = m_descriptorsRanOut.load(std::memory_order_relaxed) ? open()
                                                                   : retriedWhileDescriptorsShort(failure, open);
        if (!file && failure == platform::files::HeadFailure::noDescriptor) m_descriptorsRanOut = true;
    }
    if (!file) {
        // Not read, for whatever reason: taken for what it may be, where it may be a credential (a
        // file read only for the user's data it may be is not: a cache's databases stay cleanable).
        if (verdict.headBytes > 0)
            if (const char* kind = kindOfUnread(verdict, failure)) note(kind, entry.folder, entry.name);
        return;
    }
    // Bytes the page cache holds are judged at once: nothing to wait for, nothing held open.
    if (file->takeFromCache(std::max(verdict.headBytes, userData.headBytes))) {
        const Waiting item{std::move(*file), entry.folder, entry.name, entry.logicalBytes, verdict, userData, {}};
        noteKinds(kindsOfWaiting(item), item.folder, item.name.c_str());
        return;
    }
    Waiting item{std::move(*file), entry.folder, entry.name, entry.logicalBytes, verdict, userData,
                 platform::KeptDescriptors::take(platform::DescriptorBudget::shared())};
    if (!item.kept.held()) {
        // No descriptor left to keep it waiting: read now and closed, without the disk's overlap.
        noteKinds(kindsOfWaiting(item), item.folder, item.name.c_str());
        return;
    }
    if (Reader* reader = m_reader.load(std::memory_order_acquire); reader && reader->take(item)) return;
    item.file.askFor(item.askedBytes());
    waiting.push_back(std::move(item));
    if (waiting.size() > kReadsAhead) {
        judgeFirst(waiting);
        startReader();  // a wide run of such files: from now on the reader asks for them
    }
}

namespace {

// What a file the walk met is, a credential or the user's data, wherever it lies and in a program's
// settings or data folder, its bytes read through `readHead` (at most as many as asked, each read
// from its start; none with why in its failure): the same bytes tell both, read further only where
// the user's data asks for more, and a store's pages past them through `readAt` (at most as many
// as asked from an offset), where its tree leads. `userData` is what its name and place said while
// the walk held its folder: the bytes may be read later, once the folder is let go.
template <typename ReadHead, typename ReadAt>
secret_signatures::Kinds kindsOfWalkedFile(const NameVerdict& verdict, const held_user_data::NameVerdict& userData,
                                           std::string_view name, qint64 logicalBytes, ReadHead readHead,
                                           ReadAt readAt) {
    std::optional<QByteArray> head;
    const secret_signatures::Kinds kinds =
        kindsOfFile(verdict, logicalBytes, [&](qint64 bytes, platform::files::HeadFailure& failure) {
            head = readHead(bytes, failure);
            return head;
        });
    // A database that keeps sign-ins may be a message store as well: that is what it is named by.
    const bool database = head && sqlite_schema::isSqlite(std::string_view(head->constData(), size_t(head->size())));
    if (kinds.anywhere && !database) return kinds;
    // Not a credential wherever it lies: the same bytes (read further where the user's data asks for
    // more) tell what of the user's data it is, which counts wherever it lies.
    platform::files::HeadFailure ignored = platform::files::HeadFailure::readError;
    const qint64 wanted = std::min(userData.headBytes, logicalBytes);
    if (wanted > 0 && (!head || head->size() < wanted)) head = readHead(wanted, ignored);
    if (!head) return kinds;
    // A database's schema may go on past the bytes read for a credential: read on, within bounds.
    if (const qint64 judged = held_user_data::bytesToJudge(std::string_view(head->constData(), size_t(head->size())),
                                                            logicalBytes);
        judged > head->size())
        if (std::optional<QByteArray> more = readHead(judged, ignored)) head = std::move(more);
    StorePages file(std::string_view(head->constData(), size_t(head->size())), quint64(std::max<qint64>(logicalBytes, 0)),
                    [&](uint64_t offset, size_t bytes) -> std::optional<std::string> {
                        const std::optional<QByteArray> read = readAt(qint64(offset), qint64(bytes));
                        if (!read) return std::nullopt;
                        return read->toStdString();
                    });
    const held_user_data::Kinds data = held_user_data::kindsOfFile(userData, name, file, logicalBytes);
    // A schema that only says sign-ins names nothing more exact than the credential its bytes are,
    // which the lens's tree and a file's own verdict name it by too.
    const bool onlySignIns = data.anywhere && std::string_view(data.anywhere) == held_user_data::kSignIns;
    if (data.anywhere && !(onlySignIns && kinds.anywhere))
        return {data.anywhere, kinds.inSettings ? kinds.inSettings : data.inSettings};
    if (data.inSettings && !kinds.inSettings) return {nullptr, data.inSettings};
    return kinds;
}

}  // namespace

const char* kindOfWalkedFileAt(int folderFd, const char* name, qint64 logicalBytes,
                               const held_user_data::NameVerdict& userData,
                               const std::function<bool()>& folderKeepsSettings, const char** storeHalf) {
    if (storeHalf) *storeHalf = nullptr;
    const NameVerdict verdict = judgeName(name, logicalBytes);
    if (verdict.kind) return verdict.kind;
    const QByteArray named = QByteArray::fromRawData(name, qsizetype(std::strlen(name)));
    // A store's pages past its head are read through one open of the file.
    std::optional<platform::files::HeadAhead> opened;
    secret_signatures::Kinds kinds = kindsOfWalkedFile(
        verdict, userData, std::string_view(name), logicalBytes,
        [&](qint64 bytes, platform::files::HeadFailure& failure) { return headAt(folderFd, named, bytes, failure); },
        [&](qint64 offset, qint64 bytes) -> std::optional<QByteArray> {
            if (!opened) opened = platform::files::HeadAhead::open(folderFd, named);
            return opened ? opened->readAt(offset, bytes) : std::nullopt;
        });
    // Half of an encrypted message store is the user's data only with its other half, which a
    // file alone does not show: alone it counts only for what it is in a settings or data place.
    const auto half = [](const char* kind) {
        return kind && (std::string_view(kind) == held_user_data::kEncryptedDatabase ||
                        std::string_view(kind) == held_user_data::kDatabaseKey);
    };
    if (half(kinds.anywhere)) {
        if (storeHalf) *storeHalf = kinds.anywhere;
        kinds = {nullptr, half(kinds.inSettings) ? nullptr : kinds.inSettings};
    }
    return kindWhere(kinds, [&] { return folderKeepsSettings && folderKeepsSettings(); });
}

secret_signatures::Kinds Spotter::kindsOfWaiting(const Waiting& waiting) {
    // The reader's thread may read it after the walk let its folder go: only what the walk drew
    // from the folder while it held it is asked.
    return kindsOfWalkedFile(
        waiting.verdict, waiting.userData, waiting.name, waiting.logicalBytes,
        [&](qint64 bytes, platform::files::HeadFailure& failure) { return waiting.file.read(bytes, &failure); },
        [&](qint64 offset, qint64 bytes) { return waiting.file.readAt(offset, bytes); });
}

void Spotter::judgeFirst(std::deque<Waiting>& waiting) {
    const Waiting& first = waiting.front();
    noteKinds(kindsOfWaiting(first), first.folder, first.name.c_str());
    waiting.pop_front();
}

void Spotter::noteKinds(const secret_signatures::Kinds& kinds, const platform::files::WalkedFolder* folder,
                        const char* name) {
    if (kinds.anywhere) {
        note(kinds.anywhere, folder, name);
        // Half of a message store (its key) may still be a secret on its own where a program keeps
        // its settings, whether or not its database is found beside it.
        const std::string_view said(kinds.anywhere);
        const bool half = said == held_user_data::kEncryptedDatabase || said == held_user_data::kDatabaseKey;
        if (!half || !kinds.inSettings || kinds.inSettings == kinds.anywhere) return;
        // Said only where no store is paired from it: the messages are then what the folder holds.
        const std::lock_guard lock(m_lock);
        m_halfSecrets.push_back(Noted{kinds.inSettings, folder, name});
        return;
    }
    if (kinds.inSettings) {
        // A secret only where a program keeps its settings: the folder's place is read once the
        // walk is over, and only for these rare files.
        const std::lock_guard lock(m_lock);
        m_inSettings.push_back(Noted{kinds.inSettings, folder, name});
        m_any = true;
    }
}

void Spotter::note(const char* kind, const platform::files::WalkedFolder* folder, const char* name) {
    // Rare from here on: a file the rules call a credential. Whether it lies in a tree a tool keeps
    // is read once the walk is over, through one trail of open folders (namedFrom).
    // Of those in one folder, only the one it would be named by is kept.
    const std::lock_guard lock(m_lock);
    m_any = true;
    if (const std::string_view said(kind); said == held_user_data::kEncryptedDatabase || said == held_user_data::kDatabaseKey) {
        m_halves.push_back(Noted{kind, folder, name});
        return;
    }
    const auto [at, added] = m_noted.try_emplace(folder, Noted{kind, folder, name});
    const auto before = [](const Noted& a, const Noted& b) {
        const int rankA = rankOf(std::string_view(a.kind)), rankB = rankOf(std::string_view(b.kind));
        return rankA != rankB ? rankA < rankB : a.name < b.name;
    };
    if (!added && before(Noted{kind, folder, name}, at->second)) at->second = Noted{kind, folder, name};
}

std::optional<HeldCredential> Spotter::pairedFrom(const std::vector<Noted>& halves) {
    std::optional<HeldCredential> found;
    for (const Noted& database : halves) {
        if (std::string_view(database.kind) != held_user_data::kEncryptedDatabase) continue;
        for (const Noted& key : halves) {
            if (std::string_view(key.kind) != held_user_data::kDatabaseKey) continue;
            const platform::files::WalkedFolder* at = database.folder;
            while (at && at != key.folder) at = at->parent;
            if (!at) continue;
            HeldCredential held{QString::fromLatin1(held_user_data::kMessages),
                                relativePath(database.folder, database.name.c_str())};
            if (!found || namedBefore(held, *found)) found = std::move(held);
        }
    }
    return found;
}

std::optional<HeldCredential> Spotter::namedFrom(std::vector<Noted> noted) {
    if (noted.empty()) return std::nullopt;
    // The deepest first: the trail goes up from one to the next, each folder on the way read once.
    std::sort(noted.begin(), noted.end(), [](const Noted& a, const Noted& b) { return a.folder->depth > b.folder->depth; });
    const platform::files::WalkedFolder* root = noted.front().folder;
    while (root->parent) root = root->parent;
    platform::ResolvingWalk rootWalk;
    const QByteArray rootPath = QByteArray::fromStdString(root->name);
    rootWalk.startAt(rootPath, false);
    const WalkedFolders folders;
    platform::files::TreeTrail<WalkedFolders::Folder, WalkedFolders> tools(rootWalk.placeFd(), rootPath, root, folders);
    std::optional<HeldCredential> found;
    for (const Noted& each : noted) {
        // Inside a tree a tool made and keeps for itself, it is that tool's content.
        if (tools.liesInToolTree(each.folder)) continue;
        HeldCredential held{QString::fromLatin1(each.kind), relativePath(each.folder, each.name.c_str())};
        if (!found || namedBefore(held, *found)) found = std::move(held);
    }
    return found;
}

std::optional<HeldCredential> Spotter::found() {
    // The walk is over: the reader reads what it holds and ends, and what it found is noted here,
    // where the walk's folders are still held.
    if (Reader* reader = m_reader.load()) {
        reader->finish(false);
        for (const Reader::Found& f : reader->found) noteKinds(f.kinds, f.folder, f.name.c_str());
        reader->found.clear();
    }
    // What is still waiting on the walk threads' side is read now, on this thread.
    for (std::deque<Waiting>& waiting : m_waiting)
        while (!waiting.empty()) judgeFirst(waiting);
    if (!m_any) return std::nullopt;
    std::vector<Noted> noted, halves;
    {
        const std::lock_guard lock(m_lock);
        for (auto& [folder, each] : m_noted) noted.push_back(std::move(each));
        m_noted.clear();
        halves.swap(m_halves);
        // Those that count only in a program's settings or data folder, where their folder is one;
        // a message store's key among them only where it pairs with no database.
        if (!halves.empty() && !pairedFrom(halves))
            m_inSettings.insert(m_inSettings.end(), m_halfSecrets.begin(), m_halfSecrets.end());
        m_halfSecrets.clear();
        std::unordered_map<const platform::files::WalkedFolder*, bool> keeps;
        const auto keepsSettings = [&](const platform::files::WalkedFolder* folder) {
            auto known = keeps.find(folder);
            if (known == keeps.end())
                known = keeps.emplace(folder, secret_places::keepsSettings(folderPath(folder).toStdString())).first;
            return known->second;
        };
        for (Noted& each : m_inSettings)
            if (keepsSettings(each.folder)) noted.push_back(std::move(each));
        m_inSettings.clear();
        // A file its bytes already name keeps that name: its place only adds files nothing else named.
        const auto namedAlready = [&](const held_stores::PlaceHoldings::Held& each) {
            return std::any_of(noted.begin(), noted.end(),
                               [&](const Noted& n) { return n.folder == each.folder && n.name == each.name; });
        };
        for (held_stores::PlaceHoldings::Held& each : m_placeHoldings.found(keepsSettings))
            if (!namedAlready(each)) noted.push_back(Noted{each.kind, each.folder, std::move(each.name)});
    }
    std::optional<HeldCredential> found = namedFrom(std::move(noted));
    if (std::optional<HeldCredential> store = pairedFrom(halves); store && (!found || namedBefore(*store, *found)))
        found = std::move(store);
    if (!found) found = std::move(m_marked);
    return found;
}

}  // namespace held_credential
