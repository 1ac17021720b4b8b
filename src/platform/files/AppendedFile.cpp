// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/AppendedFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/NameText.h"

namespace platform::files {

namespace {

// Read and write, so a file found at the name is judged through the very descriptor written to.
constexpr int kAppendFlags = O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The whole text of the open file `fd` of `size` bytes; nothing when it cannot all be read.
std::optional<QByteArray> textOf(int fd, qint64 size) {
    QByteArray text(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, text.data() + done, size_t(size - done), done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        done += n;
    }
    return text;
}

}  // namespace

AppendedFile::AppendedFile(const QString& path, const OwnText& isOwnText, qint64 readLimit) {
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), kAppendFlags | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        m_created = true;
    } else if (errno == EEXIST) {
        fd = ::open(native.constData(), kAppendFlags);
        if (fd < 0 && errno == ELOOP) {
            // A link at the name is the user's, as is what it leads to: neither is written.
            QByteArray target(PATH_MAX, '\0');
            const ssize_t length = ::readlink(native.constData(), target.data(), size_t(target.size()));
            m_refusal = QStringLiteral("is a link to ") + names::inSentence(target.left(std::max<ssize_t>(length, 0)));
        }
    }
    if (fd < 0) return;
    OwnedFd opened(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_created = false;
        return;
    }
    if (!m_created) {
        // Found there: the program's own only while nothing else reaches it and it holds only what
        // the program writes (a hard link to a document made at the name is the user's document).
        if (st.st_nlink != 1) m_refusal = QStringLiteral("has other names too (hard links)");
        else if (st.st_uid != ::geteuid()) m_refusal = QStringLiteral("is another user's file");
        else if (qint64(st.st_size) > readLimit) m_refusal = QStringLiteral("is longer than any record this program writes");
        else if (const auto text = textOf(fd, qint64(st.st_size)); !text) m_refusal = QStringLiteral("cannot be read");
        else if (!isOwnText(*text)) m_refusal = QStringLiteral("holds other text");
        if (!m_refusal.isEmpty()) return;
    }
    m_fd = std::move(opened);
}

bool AppendedFile::append(const QByteArray& line) {
    if (!m_fd.isOpen()) return false;
    const QByteArray whole = '\n' + line;
    for (;;) {
        const ssize_t wrote = ::write(m_fd.get(), whole.constData(), size_t(whole.size()));
        if (wrote < 0 && errno == EINTR) continue;
        return wrote == ssize_t(whole.size());
    }
}

qint64 AppendedFile::size() const {
    struct stat st {};
    if (!m_fd.isOpen() || ::fstat(m_fd.get(), &st) != 0) return -1;
    return qint64(st.st_size);
}

bool removeOwnFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    return ::unlink(native.constData()) == 0 || errno == ENOENT;
}

}  // namespace platform::files
