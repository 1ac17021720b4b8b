// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/OwnFile.h"

#include "platform/NameText.h"

#include <QDir>
#include <QFile>
#include <climits>
#include <cerrno>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/PathResolution.h"

namespace platform::files {

namespace {

// Names the type bits of `mode` for a refusal or a kind. A regular file would also get "not a
// regular file", so this is called only once S_ISREG has failed. Only the default text lacks the
// leading "a ", and the refusal built for a link relies on that difference.
QString kindOf(mode_t mode) {
    switch (mode & S_IFMT) {
    case S_IFIFO: return QStringLiteral("a FIFO");
    case S_IFSOCK: return QStringLiteral("a socket");
    case S_IFCHR:
    case S_IFBLK: return QStringLiteral("a device");
    case S_IFDIR: return QStringLiteral("a folder");
    default: return QStringLiteral("not a regular file");
    }
}

}  // namespace

// The final component is examined with lstat, so a link is seen as itself and takes its own
// branch. A regular file and any other non-link keep the link-free path of their parent. A link is
// resolved whole, and the path becomes the file it leads to.
OwnFilePlace ownFilePlace(const QString& path) {
    OwnFilePlace place;
    // The path is an exact text (names::exactText): a folder named in Latin-1 keeps its bytes.
    const QByteArray native = names::exactBytes(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        const int error = errno;
        // pathWithResolvedParent gives an empty text for a relative path; the path then stays as
        // given.
        place.path = pathWithResolvedParent(path);
        if (place.path.isEmpty()) place.path = path;
        // Missing, or a file where a folder above should be (the open fails and says so).
        if (error != ENOENT && error != ENOTDIR) place.refusal = QString::fromLocal8Bit(std::strerror(error));
        return place;
    }
    if (!S_ISLNK(st.st_mode)) {
        place.path = pathWithResolvedParent(path);
        if (place.path.isEmpty()) place.path = path;
        place.exists = true;
        place.names = st.st_nlink;
        // For anything but a regular file, the refusal and the kind share one text; for a regular
        // file both stay empty.
        if (!S_ISREG(st.st_mode)) place.refusal = place.kind = kindOf(st.st_mode);
        return place;
    }
    place.linked = true;
    place.path = path;
    // realpath allocates its result when given nullptr, so each branch below frees it.
    char* real = ::realpath(native.constData(), nullptr);
    struct stat target {};
    // A dangling link or a loop: nothing stands at the end, so `exists` stays false and `kind`
    // stays empty.
    if (!real || ::stat(real, &target) != 0) {
        std::free(real);
        place.refusal = QStringLiteral("a link that leads nowhere");
        // The place it names, so that a notice can say where that is.
        char named[PATH_MAX];
        // readlink writes no terminating NUL; the text is bounded by `length`, and a failed read
        // leaves `path` as the link itself.
        const ssize_t length = ::readlink(native.constData(), named, sizeof named);
        if (length > 0) {
            const QByteArray text(named, length);
            // A relative target is joined to the link's folder as written and cleaned lexically:
            // "/h/.config/a.conf" naming "../dots/a.conf" gives "/h/dots/a.conf".
            const QByteArray folder = native.left(native.lastIndexOf('/') + 1);
            place.path = names::exactText(text.startsWith('/') ? text : folder + text);
            place.path = QDir::cleanPath(place.path);
        }
        return place;
    }
    place.path = names::exactText(real);
    std::free(real);
    place.exists = true;
    // The names counted are the target's, so a hard-linked target makes `reachedFromElsewhere`
    // true twice over.
    place.names = target.st_nlink;
    if (!S_ISREG(target.st_mode)) {
        place.kind = kindOf(target.st_mode);
        // A FIFO target gives "a link to a FIFO"; a target whose kind is "not a regular file" gets
        // the second phrasing.
        place.refusal = place.kind.startsWith(QLatin1String("a ")) ? QStringLiteral("a link to ") + place.kind
                                                                   : QStringLiteral("a link to a file that is not a regular file");
    } else if (target.st_uid != ::geteuid() && ::geteuid() != 0) {
        place.kind = QStringLiteral("another user's file");
        place.refusal = QStringLiteral("a link to another user's file");
    }
    return place;
}

QString howReached(const QString& path, const OwnFilePlace& place, Naming naming) {
    const QString others = QStringLiteral("other names too (hard links)");
    // Said inside sentences: each name is set apart so that none can turn the sentence around.
    const bool isolate = naming == Naming::inSentence;
    const QString named = isolate ? names::inSentence(path) : path;
    const QString target = isolate ? names::inSentence(place.path) : place.path;
    // With `place.path` at "/d/a" and three names: "<path> is a link to /d/a, a file with other
    // names too (hard links)".
    if (place.linked && place.names > 1) return QStringLiteral("%1 is a link to %2, a file with %3").arg(named, target, others);
    if (place.linked) return QStringLiteral("%1 is a link to %2").arg(named, target);
    if (place.names > 1) return QStringLiteral("%1 has %2").arg(named, others);
    return named;
}

QString whereLinkLeads(const QString& path, const QString& target, const QString& what, Naming naming) {
    const bool isolate = naming == Naming::inSentence;
    const QString named = isolate ? names::inSentence(path) : path;
    const QString there = isolate ? names::inSentence(target) : target;
    if (what.isEmpty()) return QStringLiteral("%1 is a link to %2, where nothing is").arg(named, there);
    return QStringLiteral("%1 is a link to %2, which is %3").arg(named, there, what);
}

// `folder` is cleared first, so a descriptor held from an earlier call is closed and none is held
// when the path itself is returned.
std::optional<QString> nameQtCanOpen(const QString& exactPath, OwnedFd& folder) {
    const QByteArray native = names::exactBytes(exactPath);
    folder.reset();
    // The path is usable as is only when decoding and re-encoding it gives back the same bytes.
    if (QFile::encodeName(QFile::decodeName(native)) == native) return QFile::decodeName(native);
    const qsizetype slash = native.lastIndexOf('/');
    // A path with no slash has no folder to hold open.
    if (slash < 0) return std::nullopt;
    const QByteArray name = native.mid(slash + 1);
    if (name.isEmpty() || QFile::encodeName(QFile::decodeName(name)) != name) return std::nullopt;
    // O_PATH opens the folder only as a place to name from; a slash at position 0 means the folder
    // is "/".
    const int fd = ::open(slash == 0 ? "/" : native.left(slash).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    folder.reset(fd);
    // Through the folder held open: a text Qt encodes back to the same file, whatever its folders are named.
    return QStringLiteral("/proc/self/fd/%1/").arg(fd) + QFile::decodeName(name);
}

std::optional<FileIdentity> fileIdentity(const QString& path) {
    struct stat st {};
    if (::lstat(names::exactBytes(path).constData(), &st) != 0) return std::nullopt;
    // The change time becomes one count of nanoseconds: 12 s and 5 ns give 12000000005.
    return FileIdentity{st.st_dev,  st.st_ino, st.st_nlink, st.st_size,
                        qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec, S_ISREG(st.st_mode)};
}

}  // namespace platform::files
