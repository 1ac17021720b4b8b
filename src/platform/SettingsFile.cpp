// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUtf8StringView>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/NameText.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/OwnFile.h"

namespace platform::settings_file {

namespace {

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

std::optional<Unreadable> unreadableReason(const QString& path, QByteArray* bytes) {
    bytes->clear();
    // A link from a dotfiles repository is followed to the file it leads to, and that is judged.
    const files::OwnFilePlace place = files::ownFilePlace(path);
    const auto unreadable = [&](const QString& why, const QString& what) {
        return Unreadable{why, place.linked, place.path, what};
    };
    if (!place.refusal.isEmpty()) return unreadable(place.refusal, place.kind);
    if (!place.exists) return std::nullopt;
    struct stat st {};
    if (::stat(names::exactBytes(place.path).constData(), &st) != 0) {
        const QString why = errorText(errno);
        return unreadable(why, QStringLiteral("a file that cannot be read (%1)").arg(why));
    }
    const qint64 limit = files::outsideFileLimit(files::OutsideKind::ownSettings);
    if (qint64(st.st_size) > limit) {
        const QString why = QStringLiteral("larger than %1 MB").arg(limit >> 20);
        return unreadable(why, QStringLiteral("a file ") + why);
    }
    if (auto read = files::readOutsideFile(place.path, files::OutsideKind::ownSettings)) {
        *bytes = std::move(*read);
        return std::nullopt;
    }
    // Changed since it was looked at, grown past the limit, or unreadable.
    return unreadable(QStringLiteral("unreadable"), QStringLiteral("a file that cannot be read"));
}

namespace {

bool isOwnKey(const QByteArray& key) { return key.startsWith("harborstead.") || key.startsWith("vellomar."); }

bool carriesTag(QByteArray value) {
    if (value.startsWith('"')) value.remove(0, 1);
    return std::any_of(tags::all.begin(), tags::all.end(), [&](const char* tag) { return value.startsWith(tag); });
}

}  // namespace

std::optional<QString> whyNotItsSettings(const QByteArray& text) {
    if (text.contains('\0') || !QUtf8StringView(text).isValidUtf8()) return QStringLiteral("binary data");
    const QString foreign = QStringLiteral("other text");
    bool anyValue = false;
    bool anyLine = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty()) continue;
        anyLine = true;
        if (line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            // The store's keys hold no "/", so Qt writes them all in the one group it calls General.
            if (line != "[General]") return foreign;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0) return foreign;
        if (!isOwnKey(line.left(equals).trimmed()) && !carriesTag(line.mid(equals + 1).trimmed())) return foreign;
        anyValue = true;
    }
    if (anyLine && !anyValue) return foreign;  // comments and groups alone are somebody's notes
    return std::nullopt;
}

bool leavesQuoteOpen(const QByteArray& text) {
    bool open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            if (open) return true;
        } else if (c == '\\') {
            ++i;  // an escaped character, a quote among them
        } else if (c == '"') {
            open = !open;
        }
    }
    return open;
}

std::optional<QString> whyWritesFail(const QString& folder) {
    // An exact text: a folder that is there is never made again under a name Qt re-encoded.
    struct stat there {};
    const bool exists = ::stat(names::exactBytes(folder).constData(), &there) == 0;
    if (!exists && !QDir().mkpath(folder)) {
        // The nearest folder that exists says why the rest could not be made.
        QString existing = folder;
        while (!QFile::exists(existing) && existing.size() > 1) existing = QFileInfo(existing).path();
        if (::access(QFile::encodeName(existing).constData(), W_OK) != 0) return errorText(errno);
        return QStringLiteral("%1 could not be made").arg(folder);
    }
    const QByteArray probe = names::exactBytes(folder + QStringLiteral("/.harborstead-write-probe"));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errorText(errno);
    // Some kilobytes, as a save writes: a file system with room for a name but not for data fails here.
    const QByteArray block(16 << 10, ' ');
    int error = 0;
    if (::write(fd, block.constData(), size_t(block.size())) != block.size()) error = errno ? errno : ENOSPC;
    if (!error && ::fsync(fd) != 0) error = errno;
    ::close(fd);
    ::unlink(probe.constData());
    if (error) return errorText(error);
    return std::nullopt;
}

}  // namespace platform::settings_file
