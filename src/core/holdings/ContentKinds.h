// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a folder holds by kind (databases, notes and documents, pictures, settings, caches, logs),
// told from each file's name and the folders it lies in by tables of data, and tallied from the
// walk that sizes the folder: the one line a leftover's row says before anyone ticks it.

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {
struct WalkedEntry;
struct WalkedFolder;
}

namespace content_kinds {

// In the order a summary names them: what the user would miss first comes first.
enum class Kind { database, document, picture, settings, cache, log, other };
inline constexpr size_t kKinds = 7;

// The kind a file is by its name alone (its extension, or the whole name); `other` when no row of
// the table names it. A rotated log ("app.log.1", "app.log.2.gz") is a log.
Kind kindOfName(std::string_view name);
// The kind a folder's name gives everything below it ("Cache", "GPUCache", "logs"), or none.
std::optional<Kind> kindOfFolder(std::string_view name);

// What a walk found, by kind.
struct Summary {
    std::array<qint64, kKinds> files{};  // how many files of each kind
    qint64 totalFiles = 0;
    QByteArray largest;       // the largest file's name, exact bytes
    qint64 largestBytes = 0;  // its allocated bytes

    // "A database and settings: 2 files, largest notes.db (1.2 MB)"; "Settings: app.conf (4 KB)" for
    // one file; "No files" for a folder holding none.
    QString sentence() const;
    // Takes another part's count in.
    void add(const Summary& other);
    void addFile(Kind kind, std::string_view name, qint64 allocatedBytes);
};

// The summary of a file at `path` (exact bytes) measured alone: its kind by its name and the folder
// it lies in.
Summary ofFile(const QByteArray& path, qint64 allocatedBytes);

// Tallies the regular files a walk hands over, on any of its threads; read once the walk is over.
class Tally {
public:
    Tally();
    void look(const platform::files::WalkedEntry& entry);
    Summary summary() const;

private:
    // One per walk thread, touched by that thread only. Entries of one folder come together, so the
    // kind the folders above give is worked out once per folder met.
    struct Part {
        Summary summary;
        const platform::files::WalkedFolder* folder = nullptr;
        std::optional<Kind> folderKind;
    };
    std::vector<Part> m_parts;
};

}  // namespace content_kinds
