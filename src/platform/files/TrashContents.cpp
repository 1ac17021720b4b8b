// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/TrashContents.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/FileAttributes.h"
#include "platform/files/FreedesktopTrash.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/TreeWalk.h"

namespace platform {
namespace {

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Decodes "%xx" escapes; none when an escape is malformed.
std::optional<QByteArray> percentDecoded(const QByteArray& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) return std::nullopt;
    return QByteArray::fromPercentEncoding(text);
}

// The record of the entry `name` in the info/ folder `infoFd`, read without following a link.
QByteArray recordOf(int infoFd, const QByteArray& name) {
    return files::readOutsideFileAt(infoFd, name + ".trashinfo", files::OutsideKind::trashRecord).value_or(QByteArray());
}

}  // namespace

QByteArray countedBytesLine(qint64 bytes) {
    return QByteArray(kCountedBytesKey) + '=' + QByteArray::number(std::max<qint64>(0, bytes)) + '\n';
}

std::optional<qint64> countedBytesOfRecord(const QByteArray& record) {
    bool inGroup = false;
    const QByteArray key = QByteArray(kCountedBytesKey) + '=';
    for (QByteArray line : record.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.startsWith('[')) {
            inGroup = line == "[Trash Info]";
            continue;
        }
        if (!inGroup || !line.startsWith(key)) continue;
        bool ok = false;
        const qint64 bytes = line.mid(key.size()).toLongLong(&ok);
        if (!ok || bytes < 0) return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}

std::optional<qint64> countedBytesAt(int infoFd, const QByteArray& name) {
    if (infoFd < 0) return std::nullopt;
    return countedBytesOfRecord(recordOf(infoFd, name));
}

bool hasTrashRecordAt(int infoFd, const QByteArray& name) {
    if (infoFd < 0) return false;
    struct stat st {};
    const QByteArray record = name + ".trashinfo";
    return ::fstatat(infoFd, record.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

std::optional<QByteArray> originalPathOfRecord(const QByteArray& record, const QString& volumeTop) {
    bool inGroup = false;
    bool sawGroup = false;
    std::optional<QByteArray> value;
    for (QByteArray line : record.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.startsWith('[')) {
            inGroup = line == "[Trash Info]";
            sawGroup |= inGroup;
            continue;
        }
        if (inGroup && !value && line.startsWith("Path=")) value = line.mid(5);
    }
    if (!sawGroup || !value || value->isEmpty()) return std::nullopt;
    const std::optional<QByteArray> decoded = percentDecoded(*value);
    if (!decoded || decoded->isEmpty() || decoded->contains('\0')) return std::nullopt;
    for (const QByteArray& component : decoded->split('/'))
        if (component == "." || component == "..") return std::nullopt;
    QByteArray path = *decoded;
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    if (path == "/") return std::nullopt;
    if (path.startsWith('/')) return path;
    QByteArray top = QFile::encodeName(volumeTop);
    while (top.endsWith('/')) top.chop(1);
    return top + "/" + path;
}

QString TrashEntry::displayName() const {
    if (!originalPath.isEmpty()) return QFile::decodeName(originalPath.mid(originalPath.lastIndexOf('/') + 1));
    return QFile::decodeName(internalName);
}

std::vector<QByteArray> unrecordedTrashEntries(const QString& trash) {
    std::vector<QByteArray> names;
    const QByteArray trashBytes = QFile::encodeName(trash);
    const auto entries = files::readFolder(trashBytes + "/files");
    if (!entries) return names;
    const int infoFd = ::open((trashBytes + "/info").constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    for (const files::FolderEntry& entry : *entries) {
        const QByteArray name = QByteArray::fromStdString(entry.name);
        if (!hasTrashRecordAt(infoFd, name)) names.push_back(name);
    }
    if (infoFd >= 0) ::close(infoFd);
    return names;
}

namespace {

// An entry with a removal mark, by the entry of files/ it lies in and its path below that entry
// (empty: the entry itself).
struct MarkedName {
    std::string entry;
    QByteArray relative;
    files::RemovalMark mark = files::RemovalMark::none;
    bool folder = false;
};

// The entry `name` of the walked `folder` (the root being files/ itself) as a marked name.
MarkedName markedNameOf(const files::WalkedFolder* folder, const char* name, files::RemovalMark mark, bool isFolder) {
    MarkedName marked{{}, {}, mark, isFolder};
    if (!folder || !folder->parent) {
        marked.entry = name;  // an entry of files/ itself
        return marked;
    }
    QByteArray below = name;
    const files::WalkedFolder* top = folder;
    for (; top->parent && top->parent->parent; top = top->parent) below.prepend(QByteArray::fromStdString(top->name) + '/');
    marked.entry = top->name;
    marked.relative = below;
    return marked;
}

}  // namespace

TrashContents readTrash(const QString& trash, const QString& volumeTop, bool listEntries) {
    TrashContents contents;
    const QByteArray trashBytes = QFile::encodeName(trash);
    files::TreeWalkOptions options;
    options.keepFilesAboveDepth = 1;  // the entries of files/ itself
    // Names of files with several names, each with the entry of files/ it lies in: such a file
    // frees its blocks only when every one of its names is in this Trash.
    struct LinkedName {
        const files::WalkedFolder* folder;
        std::string name;
        std::string entry;
        dev_t device;
        ino_t inode;
        nlink_t links;
        qint64 bytes;
    };
    std::vector<std::vector<LinkedName>> linkedNames(static_cast<size_t>(files::treeWalkThreads()));
    // Entries that carry a removal mark, each with the entry of files/ it lies in.
    std::vector<std::vector<MarkedName>> markedNames(static_cast<size_t>(files::treeWalkThreads()));
    options.onEntry = [&linkedNames, &markedNames](const files::WalkedEntry& e) {
        if (e.mark != files::RemovalMark::none) markedNames[size_t(e.worker)].push_back(markedNameOf(e.folder, e.name, e.mark, false));
        if (e.links <= 1) return;
        const files::WalkedFolder* top = e.folder;
        while (top->parent && top->parent->parent) top = top->parent;
        const std::string entry = top->parent ? top->name : std::string(e.name);
        linkedNames[size_t(e.worker)].push_back({e.folder, e.name, entry, e.device, e.inode, e.links, e.allocatedBytes});
    };
    const auto tree = files::walkTree(trashBytes + "/files", options);
    if (!tree) return contents;
    const files::WalkedFolder* root = tree->root();
    contents.readable = true;
    contents.partial = tree->partial();

    // The bytes that stay, by the entry of files/ whose name the walk counted them at.
    std::map<std::pair<dev_t, ino_t>, nlink_t> namesInTrash;
    for (const auto& perWorker : linkedNames)
        for (const LinkedName& n : perWorker) ++namesInTrash[{n.device, n.inode}];
    std::map<std::string, qint64> keptByEntry;
    for (const auto& perWorker : linkedNames)
        for (const LinkedName& n : perWorker) {
            if (namesInTrash[{n.device, n.inode}] >= n.links) continue;
            if (!tree->countsName(n.folder, n.name, n.device, n.inode, n.links)) continue;
            keptByEntry[n.entry] += n.bytes;
        }

    // By the entry of files/ it lies in, the first marked entry below it by path (marked folders
    // too), else the entry's own mark: one below decides, as the emptying never takes it off.
    std::map<std::string, MarkedName> markedByEntry;
    const auto noteMarked = [&markedByEntry](MarkedName marked) {
        const auto found = markedByEntry.find(marked.entry);
        const auto rank = [](const MarkedName& m) { return std::pair(m.relative.isEmpty(), m.relative); };
        if (found == markedByEntry.end() || rank(marked) < rank(found->second)) markedByEntry[marked.entry] = std::move(marked);
    };
    for (const auto& perWorker : markedNames)
        for (const MarkedName& marked : perWorker) noteMarked(marked);
    std::vector<const files::WalkedFolder*> folders(root->folders.begin(), root->folders.end());
    while (!folders.empty()) {
        const files::WalkedFolder* folder = folders.back();
        folders.pop_back();
        if (folder->mark != files::RemovalMark::none)
            noteMarked(markedNameOf(folder->parent, folder->name.c_str(), folder->mark, true));
        folders.insert(folders.end(), folder->folders.begin(), folder->folders.end());
    }

    // What an emptying would leave, as its removal meets it: every entry when the Trash keeps its
    // entries, else those a mark keeps.
    const bool keepsAll = trashKeepsEntries(trash) != 0;
    const bool unmarksOwn = mayTakeOffRemovalMarks();
    const auto keptByMark = [&](const std::string& name) {
        const auto marked = markedByEntry.find(name);
        return marked != markedByEntry.end() && (!marked->second.relative.isEmpty() || !unmarksOwn);
    };

    const int infoFd = ::open((trashBytes + "/info").constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const auto take = [&](const std::string& name, qint64 bytes, bool folder, qint64 modifiedMs) {
        const QByteArray internalName = QByteArray::fromStdString(name);
        if (!hasTrashRecordAt(infoFd, internalName)) {
            contents.unrecorded.push_back(internalName);
            return;
        }
        const auto stays = keptByEntry.find(name);
        const qint64 freeable = std::max<qint64>(0, bytes - (stays == keptByEntry.end() ? 0 : stays->second));
        ++contents.count;
        if (keepsAll || keptByMark(name)) ++contents.keptCount;
        contents.bytes += bytes;
        contents.freeableBytes += freeable;
        if (!listEntries) return;
        TrashEntry entry;
        entry.internalName = internalName;
        entry.nativePath = trashBytes + "/files/" + entry.internalName;
        entry.originalPath = originalPathOfRecord(recordOf(infoFd, entry.internalName), volumeTop).value_or(QByteArray());
        entry.allocatedBytes = bytes;
        entry.freeableBytes = freeable;
        entry.isFolder = folder;
        entry.modifiedMs = modifiedMs;
        if (const auto marked = markedByEntry.find(name); marked != markedByEntry.end()) {
            entry.mark = marked->second.mark;
            entry.markedPath = marked->second.relative;
            entry.markedIsFolder = marked->second.folder;
        }
        contents.entries.push_back(std::move(entry));
    };
    for (const files::WalkedFile& file : root->files) take(file.name, file.countedBytes, false, file.modifiedMs);
    for (const files::WalkedFolder* folder : root->folders)
        take(folder->name, folder->totalBytes, true, files::modifiedMsecsOf(*folder).value_or(0));
    if (infoFd >= 0) ::close(infoFd);
    return contents;
}

}  // namespace platform
