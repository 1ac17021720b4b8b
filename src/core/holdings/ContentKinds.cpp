// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/ContentKinds.h"

#include <QStringList>
#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "core/PathText.h"
#include "platform/files/TreeWalk.h"
#include "style/Formatters.h"

namespace content_kinds {

namespace {

// One row of the tables below; its key is matched against a name lowered the same way by lookUp,
// so a table's keys must be written in lower case.
struct Row {
    const char* key;  // lower case
    Kind kind;
};

// A file's extension (lower case, after the last dot) and the kind it says. A new kind of file is
// a row here.
constexpr Row kExtensions[] = {
    // Databases and their companions: SQLite's journal files, LMDB, LevelDB, Berkeley DB, Realm.
    {"db", Kind::database}, {"sqlite", Kind::database}, {"sqlite3", Kind::database}, {"db3", Kind::database},
    {"sdb", Kind::database}, {"db-wal", Kind::database}, {"db-shm", Kind::database}, {"db-journal", Kind::database},
    {"sqlite-wal", Kind::database}, {"sqlite-shm", Kind::database}, {"sqlite-journal", Kind::database},
    {"sqlite3-wal", Kind::database}, {"sqlite3-shm", Kind::database}, {"mdb", Kind::database},
    {"ldb", Kind::database}, {"realm", Kind::database}, {"anki2", Kind::database}, {"kdbx", Kind::database},
    // Notes, documents, e-books and their annotations.
    {"txt", Kind::document}, {"md", Kind::document}, {"markdown", Kind::document}, {"org", Kind::document},
    {"note", Kind::document}, {"rst", Kind::document}, {"tex", Kind::document}, {"bib", Kind::document},
    {"pdf", Kind::document}, {"epub", Kind::document}, {"mobi", Kind::document}, {"azw", Kind::document},
    {"azw3", Kind::document}, {"fb2", Kind::document}, {"djvu", Kind::document}, {"cbz", Kind::document},
    {"cbr", Kind::document}, {"odt", Kind::document}, {"ods", Kind::document}, {"odp", Kind::document},
    {"doc", Kind::document}, {"docx", Kind::document}, {"xls", Kind::document}, {"xlsx", Kind::document},
    {"ppt", Kind::document}, {"pptx", Kind::document}, {"rtf", Kind::document}, {"enex", Kind::document},
    {"csv", Kind::document},
    // Pictures.
    {"png", Kind::picture}, {"jpg", Kind::picture}, {"jpeg", Kind::picture}, {"gif", Kind::picture},
    {"webp", Kind::picture}, {"svg", Kind::picture}, {"bmp", Kind::picture}, {"tif", Kind::picture},
    {"tiff", Kind::picture}, {"heic", Kind::picture}, {"heif", Kind::picture}, {"avif", Kind::picture},
    {"ico", Kind::picture}, {"xcf", Kind::picture}, {"dng", Kind::picture}, {"cr2", Kind::picture},
    {"nef", Kind::picture},
    // Settings.
    {"conf", Kind::settings}, {"cfg", Kind::settings}, {"ini", Kind::settings}, {"json", Kind::settings},
    {"toml", Kind::settings}, {"yaml", Kind::settings}, {"yml", Kind::settings}, {"xml", Kind::settings},
    {"plist", Kind::settings}, {"rc", Kind::settings}, {"desktop", Kind::settings}, {"properties", Kind::settings},
    {"prefs", Kind::settings}, {"settings", Kind::settings}, {"config", Kind::settings}, {"kdl", Kind::settings},
    {"dconf", Kind::settings},
    // Caches and logs.
    {"cache", Kind::cache}, {"tmp", Kind::cache}, {"temp", Kind::cache},
    {"log", Kind::log},
};

// Whole names (lower case) that say what a file is where its extension does not.
constexpr Row kNames[] = {
    {"config", Kind::settings}, {"settings", Kind::settings}, {"preferences", Kind::settings},
    {"local state", Kind::settings}, {"prefs.js", Kind::settings}, {"user.js", Kind::settings},
    {"user-dirs.dirs", Kind::settings}, {"mimeapps.list", Kind::settings},
    {"data.mdb", Kind::database}, {"lock.mdb", Kind::database}, {"current", Kind::database},
    {"cookies", Kind::database}, {"history", Kind::database}, {"web data", Kind::database},
    {"log", Kind::log}, {"nohup.out", Kind::log},
};

// Folder names (lower case) whose every file is of one kind.
constexpr Row kFolders[] = {
    {"cache", Kind::cache}, {".cache", Kind::cache}, {"caches", Kind::cache}, {"cache2", Kind::cache},
    {"gpucache", Kind::cache}, {"code cache", Kind::cache}, {"shadercache", Kind::cache},
    {"grshadercache", Kind::cache}, {"dawncache", Kind::cache}, {"cacheddata", Kind::cache},
    {"cachedextensionvsixs", Kind::cache}, {"thumbnails", Kind::cache}, {"tmp", Kind::cache},
    {"log", Kind::log}, {"logs", Kind::log}, {".logs", Kind::log}, {"crash reports", Kind::log},
    {"crashpad", Kind::log},
};

using Table = std::unordered_map<std::string, Kind>;

// Builds a hash table from a row array once, on the first call of each lookup; emplace keeps the
// first row if a key ever repeats.
template <size_t N>
Table tableOf(const Row (&rows)[N]) {
    Table table;
    for (const Row& row : rows) table.emplace(row.key, row.kind);
    return table;
}

// Each byte goes through unsigned char before std::tolower, since a byte above 127 (part of a
// UTF-8 name) would otherwise reach it as a negative value. Bytes that tolower does not change are
// kept as they are.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Makes matching case-blind: "GPUCache" is lowered to "gpucache" before it is looked up.
std::optional<Kind> lookUp(const Table& table, std::string_view key) {
    const auto found = table.find(lowered(key));
    if (found == table.end()) return std::nullopt;
    return found->second;
}

// False for an empty text, so a name ending in a bare dot ("app.log.") is not taken for a rotated
// log's number.
bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The singular and plural phrase each kind is said by; settings and cached data are counted by
// neither.
struct Phrase {
    const char* one;
    const char* many;
};
// Indexed by size_t(kind), so the rows must follow the enum's order. Settings and cached data read
// the same in the singular and the plural.
constexpr Phrase kPhrases[kKinds] = {
    {"a database", "databases"}, {"a note or document", "notes and documents"}, {"a picture", "pictures"},
    {"settings", "settings"},    {"cached data", "cached data"},                {"a log", "logs"},
    {"another file", "other files"},
};

// How many kinds a sentence names before it says "and N more".
constexpr qsizetype kKindsNamed = 3;

// "a", "a and b", "a, b and c", "a, b, c and 2 more".
QString listed(const QStringList& kinds) {
    // More than three kinds: for five it gives "a, b, c and 2 more".
    if (kinds.size() > kKindsNamed)
        return kinds.mid(0, kKindsNamed).join(QStringLiteral(", ")) +
               QStringLiteral(" and %1 more").arg(kinds.size() - kKindsNamed);
    // No kinds gives an empty string; one kind gives that kind alone.
    if (kinds.size() < 2) return kinds.join(QString());
    return kinds.mid(0, kinds.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + kinds.last();
}

}  // namespace

// The whole name is tried first, so "nohup.out" is a log before ".out" is looked at. Then up to
// three extensions are peeled from the right. For "app.log.2.gz": "gz" is not in the table but is
// allowed, leaving "app.log.2"; "2" is all digits, leaving "app.log"; "log" is a log. Any other
// unknown extension ends the search with `other`.
Kind kindOfName(std::string_view name) {
    static const Table names = tableOf(kNames);
    static const Table extensions = tableOf(kExtensions);
    if (const std::optional<Kind> kind = lookUp(names, name)) return *kind;
    // "x.db-wal" is one extension; "app.log.1" and "app.log.2.gz" are a log turned over.
    std::string_view rest = name;
    for (int turns = 0; turns < 3; ++turns) {
        const size_t dot = rest.rfind('.');
        // A dot at position 0 starts a hidden name (".bashrc"), not an extension.
        if (dot == std::string_view::npos || dot == 0) return Kind::other;
        const std::string_view extension = rest.substr(dot + 1);
        if (const std::optional<Kind> kind = lookUp(extensions, extension)) return *kind;
        if (!allDigits(extension) && lowered(extension) != "gz") return Kind::other;
        rest = rest.substr(0, dot);
    }
    // Three peelings used up, as in "a.log.1.2.gz", which ends as `other`.
    return Kind::other;
}

std::optional<Kind> kindOfFolder(std::string_view name) {
    static const Table folders = tableOf(kFolders);
    return lookUp(folders, name);
}

// A tie in size goes to the name with the smaller bytes. The largest file then does not depend on
// the order the files came in. The first file is always taken, even at zero bytes.
void Summary::addFile(Kind kind, std::string_view name, qint64 allocatedBytes) {
    ++files[size_t(kind)];
    ++totalFiles;
    const QByteArray bytes(name.data(), qsizetype(name.size()));
    if (totalFiles == 1 || allocatedBytes > largestBytes || (allocatedBytes == largestBytes && bytes < largest)) {
        largest = bytes;
        largestBytes = allocatedBytes;
    }
}

// The comparison is made before the totals change, because totalFiles == 0 must be read as it was.
// An empty part returns early so its empty name cannot become the largest. The tie rule matches
// addFile's, so merging gives the same result in any order.
void Summary::add(const Summary& other) {
    if (other.totalFiles == 0) return;
    const bool larger = totalFiles == 0 || other.largestBytes > largestBytes ||
                        (other.largestBytes == largestBytes && other.largest < largest);
    for (size_t i = 0; i < kKinds; ++i) files[i] += other.files[i];
    totalFiles += other.totalFiles;
    if (larger) {
        largest = other.largest;
        largestBytes = other.largestBytes;
    }
}

// Every counted file raises one kind's count, and each kind has a phrase. `kinds` is therefore
// never empty here, and what[0] exists. Example: one database and one settings file give "A
// database and settings: 2 files, largest …".
QString Summary::sentence() const {
    if (totalFiles == 0) return QStringLiteral("No files");
    QStringList kinds;
    for (size_t i = 0; i < kKinds; ++i)
        if (files[i] > 0) kinds << QString::fromLatin1(files[i] == 1 ? kPhrases[i].one : kPhrases[i].many);
    QString what = listed(kinds);
    what[0] = what[0].toUpper();
    const QString file = PathText::visibleName(largest) + QStringLiteral(" (") + Formatters::formatBytes(largestBytes) + u')';
    if (totalFiles == 1) return what + QStringLiteral(": ") + file;
    return what + QStringLiteral(": ") + Formatters::counted(totalFiles, QStringLiteral("file"), QStringLiteral("files")) +
           QStringLiteral(", largest ") + file;
}

// Only the folder directly holding the file counts, and it overrides the name. For "/a/Cache/x.db"
// the folder name is "Cache", which makes the file cache. For "x.db" or "/x.db" the folder name is
// empty, matches nothing, and the name decides.
Summary ofFile(const QByteArray& path, qint64 allocatedBytes) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray name = slash < 0 ? path : path.mid(slash + 1);
    const QByteArray folder = slash <= 0 ? QByteArray() : path.left(slash);
    const QByteArray folderName = folder.mid(folder.lastIndexOf('/') + 1);
    Summary summary;
    const std::optional<Kind> placed = kindOfFolder(std::string_view(folderName.constData(), size_t(folderName.size())));
    summary.addFile(placed.value_or(kindOfName(std::string_view(name.constData(), size_t(name.size())))),
                    std::string_view(name.constData(), size_t(name.size())), allocatedBytes);
    return summary;
}

// At least one part, so the modulo in look never divides by zero.
Tally::Tally() : m_parts(size_t(std::max(1, platform::files::treeWalkThreads()))) {}

namespace {

// The kind the folders from `folder` up to the walked root give their files: the nearest folder
// named for one. The root's name is its whole path: its own name and the folder it lies in count
// (a leftover in ~/.cache is cached data).
std::optional<Kind> kindAbove(const platform::files::WalkedFolder* folder) {
    // Walks up from the nearest folder, so the closest folder naming a kind wins. Folders below
    // the root are judged by their own name alone.
    for (const platform::files::WalkedFolder* at = folder; at; at = at->parent) {
        if (at->parent) {
            if (const std::optional<Kind> kind = kindOfFolder(at->name)) return kind;
            continue;
        }
        // The root carries its whole path. Its last component is tried, then the one above it: for
        // "/home/u/.cache/app" that is "app", then ".cache", which makes everything cached data.
        // For "/" the component is empty and the loop stops.
        std::string_view path = at->name;
        for (int level = 0; level < 2 && !path.empty(); ++level) {
            const size_t slash = path.rfind('/');
            if (const std::optional<Kind> kind =
                    kindOfFolder(slash == std::string_view::npos ? path : path.substr(slash + 1)))
                return kind;
            if (slash == std::string_view::npos) break;
            path = path.substr(0, slash);
        }
    }
    return std::nullopt;
}

}  // namespace

// Entries other than named regular files are skipped. The kind from above is worked out again only
// when the folder pointer changes. It then holds for every file that follows from the same folder
// on that part.
void Tally::look(const platform::files::WalkedEntry& entry) {
    if (entry.kind != platform::files::EntryKind::RegularFile || !entry.name) return;
    Part& part = m_parts[size_t(entry.worker) % m_parts.size()];
    if (part.folder != entry.folder) {
        part.folder = entry.folder;
        part.folderKind = kindAbove(entry.folder);
    }
    const std::string_view name(entry.name);
    part.summary.addFile(part.folderKind.value_or(kindOfName(name)), name, entry.allocatedBytes);
}

// Merges the per-thread parts. Because add breaks ties by name, the result does not depend on the
// order of the parts.
Summary Tally::summary() const {
    Summary all;
    for (const Part& part : m_parts) all.add(part.summary);
    return all;
}

}  // namespace content_kinds
