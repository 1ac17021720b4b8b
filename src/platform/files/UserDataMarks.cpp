// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/UserDataMarks.h"

#include <QFile>
#include <QLocale>
#include <chrono>
#include <mutex>
#include <string_view>

#include "platform/files/PathResolution.h"
#include "platform/files/TreeWalk.h"

namespace platform::files {
namespace {

enum class Shape {
    fileName,    // a regular file of this name
    folderName,  // a sub-folder of this name
    extension,   // a regular file whose name ends ".<this>", in any case
};

struct UserDataMark {
    const char* what;
    Shape shape;
    const char* name;
};

// The marks as the programs holding such data leave them. Each names what a program writes only
// beside the user's own data, never in a cache it can fill again: a profile's settings and
// passwords, a machine's disk images, a world's saves, a document's or a camera's own format
// (never a PNG, which thumbnails and icon caches are made of).
constexpr UserDataMark kMarks[] = {
    // Gecko (Firefox, Thunderbird) keeps its profiles list at the top and each profile's settings,
    // history and passwords inside it; Chromium's user-data folder carries "Local State".
    {"a mail or browser profile", Shape::fileName, "profiles.ini"},
    {"a mail or browser profile", Shape::fileName, "prefs.js"},
    {"a mail or browser profile", Shape::fileName, "places.sqlite"},
    {"a mail or browser profile", Shape::fileName, "key4.db"},
    {"a mail or browser profile", Shape::fileName, "logins.json"},
    {"a mail or browser profile", Shape::fileName, "Local State"},
    // VirtualBox's machine settings, and the disk images of every common hypervisor.
    {"a virtual machine's disks", Shape::extension, "vbox"},
    {"a virtual machine's disks", Shape::extension, "vdi"},
    {"a virtual machine's disks", Shape::extension, "vmdk"},
    {"a virtual machine's disks", Shape::extension, "vhd"},
    {"a virtual machine's disks", Shape::extension, "vhdx"},
    {"a virtual machine's disks", Shape::extension, "qcow2"},
    {"a virtual machine's disks", Shape::extension, "ova"},
    // Minecraft's worlds and launcher, and a world's own level file.
    {"game saves", Shape::folderName, "saves"},
    {"game saves", Shape::fileName, "launcher_profiles.json"},
    {"game saves", Shape::fileName, "level.dat"},
    // Office documents and a camera's photos.
    {"documents or photos", Shape::extension, "pdf"},
    {"documents or photos", Shape::extension, "odt"},
    {"documents or photos", Shape::extension, "ods"},
    {"documents or photos", Shape::extension, "odp"},
    {"documents or photos", Shape::extension, "doc"},
    {"documents or photos", Shape::extension, "docx"},
    {"documents or photos", Shape::extension, "xls"},
    {"documents or photos", Shape::extension, "xlsx"},
    {"documents or photos", Shape::extension, "ppt"},
    {"documents or photos", Shape::extension, "pptx"},
    {"documents or photos", Shape::extension, "jpg"},
    {"documents or photos", Shape::extension, "jpeg"},
    {"documents or photos", Shape::extension, "heic"},
    {"documents or photos", Shape::extension, "heif"},
    {"documents or photos", Shape::extension, "dng"},
    {"documents or photos", Shape::extension, "cr2"},
    {"documents or photos", Shape::extension, "cr3"},
    {"documents or photos", Shape::extension, "nef"},
    {"documents or photos", Shape::extension, "arw"},
    {"documents or photos", Shape::extension, "raf"},
    {"documents or photos", Shape::extension, "orf"},
    {"documents or photos", Shape::extension, "rw2"},
};
constexpr int kMarkCount = int(std::size(kMarks));

// How far a judgement reads, at any depth: a camera's photos sit at Pictures/2024/06/15/, a
// hypervisor's disks at machine/Snapshots/. A walk past either bound stops, and a folder it did
// not read through with no mark met is undecided, never clean: the marks may lie in what was left.
std::mutex readingLock;
UserDataReading currentReading;

UserDataReading reading() {
    const std::lock_guard guard(readingLock);
    return currentReading;
}

// The bound a walk stopped at, as a sentence names it: "200,000 entries", "2 seconds".
QString countText(qint64 count, const char* one, const char* many) {
    return QLocale(QLocale::English).toString(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

QString boundText(const UserDataReading& bound, bool timedOut) {
    if (!timedOut) return countText(qint64(bound.maxEntries), "entry", "entries");
    const qint64 ms = qint64(bound.maxTime.count());
    if (ms >= 1000 && ms % 1000 == 0) return countText(ms / 1000, "second", "seconds");
    return countText(ms, "millisecond", "milliseconds");
}

bool endsWithExtension(std::string_view name, std::string_view extension) {
    if (name.size() <= extension.size() + 1 || name[name.size() - extension.size() - 1] != '.') return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? char(tail[i] - 'A' + 'a') : tail[i];
        if (c != extension[i]) return false;
    }
    return true;
}

constexpr std::string_view kDocuments = "documents or photos";

// The first row of the table an entry of this shape and name carries; kMarkCount for none.
// `documents` false passes over the rows of documents and photos.
int markOf(Shape shape, std::string_view name, bool documents = true) {
    for (int row = 0; row < kMarkCount; ++row) {
        const UserDataMark& mark = kMarks[row];
        const bool folder = mark.shape == Shape::folderName;
        if (folder != (shape == Shape::folderName)) continue;
        if (!documents && mark.what == kDocuments) continue;
        if (mark.shape == Shape::extension ? endsWithExtension(name, mark.name) : name == mark.name) return row;
    }
    return kMarkCount;
}

// The entry's path below the walked root, exact bytes.
QByteArray relativeOf(const WalkedFolder* folder, std::string_view name) {
    QByteArray relative(name.data(), qsizetype(name.size()));
    for (const WalkedFolder* at = folder; at && at->parent; at = at->parent)
        relative.prepend('/').prepend(QByteArray::fromStdString(at->name));
    return relative;
}

}  // namespace

const char* userDataMarkOfFile(std::string_view name, bool documents) {
    const int row = markOf(Shape::fileName, name, documents);
    return row == kMarkCount ? nullptr : kMarks[row].what;
}

const char* userDataMarkOfFolder(std::string_view name) {
    const int row = markOf(Shape::folderName, name);
    return row == kMarkCount ? nullptr : kMarks[row].what;
}

int userDataMarkRank(std::string_view what) {
    for (int row = 0; row < kMarkCount; ++row)
        if (what == kMarks[row].what) return row;
    return -1;
}

UserDataReading setUserDataReading(UserDataReading bound) {
    const std::lock_guard guard(readingLock);
    std::swap(currentReading, bound);
    return bound;
}

UserDataJudgement userDataIn(const QString& path) {
    // The folder a variable names may be a link to it: the walk starts where it leads.
    const QString resolved = path.startsWith(u'/') ? resolvedPath(path) : QString();
    if (resolved.isEmpty()) return {};
    const QByteArray real = QFile::encodeName(resolved);
    std::mutex lock;
    int bestRow = kMarkCount;
    QByteArray bestEntry;
    const auto take = [&](int row, const WalkedFolder* folder, std::string_view name) {
        if (row == kMarkCount) return;
        QByteArray entry = relativeOf(folder, name);
        const std::lock_guard guard(lock);
        if (row < bestRow || (row == bestRow && entry < bestEntry)) {
            bestRow = row;
            bestEntry = std::move(entry);
        }
    };
    const UserDataReading bound = reading();
    TreeWalkOptions options;
    options.maxEntries = bound.maxEntries;
    const auto deadline = std::chrono::steady_clock::now() + bound.maxTime;
    options.deadline = deadline;
    options.onFolder = [&](WalkedFolder& folder, int) {
        if (folder.depth >= 1) take(markOf(Shape::folderName, folder.name), folder.parent, folder.name);
    };
    options.onEntry = [&](const WalkedEntry& entry) {
        if (entry.kind == EntryKind::RegularFile) take(markOf(Shape::fileName, entry.name), entry.folder, entry.name);
    };
    const std::shared_ptr<const WalkedTree> tree = walkTree(real, options);
    if (!tree) return {};
    // A mark met is a verdict, wherever the walk stopped.
    if (bestRow != kMarkCount) return {UserDataFound{QString::fromLatin1(kMarks[bestRow].what), bestEntry}, {}};
    if (!tree->stopped()) return {};
    return {std::nullopt, boundText(bound, tree->entries() <= bound.maxEntries && std::chrono::steady_clock::now() >= deadline)};
}

}  // namespace platform::files
