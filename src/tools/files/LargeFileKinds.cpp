// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/LargeFileKinds.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>

#include "core/DiskFileType.h"
#include "platform/files/OutsideFile.h"

namespace large_file_kinds {

namespace {

// Extensions (lower case) that say what the file is.
const QHash<QString, Kind>& extensionKinds() {
    static const QHash<QString, Kind> kinds{
        {"db", Kind::database},        {"sqlite", Kind::database},   {"sqlite3", Kind::database},
        {"db3", Kind::database},       {"mdb", Kind::database},      {"accdb", Kind::database},
        {"realm", Kind::database},     {"odb", Kind::database},      {"img", Kind::diskImage},
        {"qcow2", Kind::diskImage},    {"qcow", Kind::diskImage},    {"vdi", Kind::diskImage},
        {"vmdk", Kind::diskImage},     {"vhd", Kind::diskImage},     {"vhdx", Kind::diskImage},
        {"iso", Kind::diskImage},      {"hdd", Kind::diskImage},     {"qed", Kind::diskImage},
        {"mbox", Kind::mailbox},       {"mbx", Kind::mailbox},
    };
    return kinds;
}

bool startsWith(const QByteArray& head, qsizetype at, const char* signature, qsizetype length) {
    return head.size() >= at + length && std::memcmp(head.constData() + at, signature, size_t(length)) == 0;
}

bool isHex(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

bool isFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

bool isFolder(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

}  // namespace

ByName ofName(const QString& name) {
    const QString lower = name.toLower();
    if (lower == QLatin1String("mbox") || lower == QLatin1String("data.mdb")) {
        return {lower == QLatin1String("mbox") ? Kind::mailbox : Kind::database, false};
    }
    const qsizetype dot = lower.lastIndexOf(u'.');
    const QString extension = dot > 0 ? lower.mid(dot + 1) : QString();
    if (const auto known = extensionKinds().constFind(extension); known != extensionKinds().constEnd())
        return {*known, false};
    // A video, a photo, an archive, a document: its extension has said what it is.
    return {Kind::none, DiskFileTypes::classify(name, false) == DiskFileType::other};
}

Kind ofHead(const QByteArray& head) {
    if (startsWith(head, 0, "SQLite format 3\0", 16)) return Kind::database;
    if (startsWith(head, 0, "QFI\xfb", 4) || startsWith(head, 0, "KDMV", 4) || startsWith(head, 0, "vhdxfile", 8) ||
        startsWith(head, 0, "conectix", 8) || startsWith(head, 0x40, "\x7f\x10\xda\xbe", 4))
        return Kind::diskImage;
    if (startsWith(head, 0, "BORG_SEG", 8)) return Kind::backupPack;
    // An mbox starts with its first message's "From " line ("From someone@example.org Tue Mar ...")
    // and that message's first header; a text that merely starts with the word has none.
    if (startsWith(head, 0, "From ", 5)) {
        static const QRegularExpression header(QStringLiteral("^[A-Za-z][A-Za-z0-9-]*: "));
        const qsizetype end = head.indexOf('\n');
        if (end > 5 && header.match(QString::fromLatin1(head.mid(end + 1))).hasMatch()) return Kind::mailbox;
    }
    return Kind::none;
}

bool isPackShaped(const QString& name) {
    // restic names a pack by its 64-hex-digit hash; kopia its blobs "p<hex>…" or "q<hex>…", ".f" at
    // the end in a repository on a file system.
    if (name.size() == 64 && isHex(name)) return true;
    if (name.size() < 17 || (name[0] != u'p' && name[0] != u'q')) return false;
    const QString rest = name.endsWith(QLatin1String(".f")) ? name.mid(1).chopped(2) : name.mid(1);
    return isHex(rest.section(u'-', 0, 0));
}

bool liesInBackupRepository(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const QStringList parts = path.split(u'/');
    if (name.size() == 64 && parts.size() >= 4) {
        // <repo>/data/<first two hex digits>/<hash>
        const QString shard = parts[parts.size() - 2];
        const QString data = parts[parts.size() - 3];
        const QString repository = parts.mid(0, parts.size() - 3).join(u'/');
        if (data == QLatin1String("data") && shard.size() == 2 && name.startsWith(shard) &&
            isFile(repository + QStringLiteral("/config")) && isFolder(repository + QStringLiteral("/keys")))
            return true;
    }
    // kopia keeps its blobs at the repository's top or sharded a level or two below it.
    for (qsizetype up = 1; up <= 3 && up < parts.size(); ++up)
        if (isFile(parts.mid(0, parts.size() - up).join(u'/') + QStringLiteral("/kopia.repository.f"))) return true;
    return false;
}

Kind ofFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const ByName byName = ofName(name);
    if (byName.kind != Kind::none || !byName.readHead) return byName.kind;
    if (const auto head = platform::files::readOutsideFileHead(path, kHeadBytes)) {
        if (const Kind kind = ofHead(*head); kind != Kind::none) return kind;
    }
    if (isPackShaped(name) && liesInBackupRepository(path)) return Kind::backupPack;
    return Kind::none;
}

QString sentence(Kind kind) {
    switch (kind) {
        case Kind::none: return {};
        case Kind::database: return QStringLiteral("A database");
        case Kind::backupPack: return QStringLiteral("A backup repository's pack");
        case Kind::diskImage: return QStringLiteral("A disk image");
        case Kind::mailbox: return QStringLiteral("A mailbox");
    }
    return {};
}

}  // namespace large_file_kinds
