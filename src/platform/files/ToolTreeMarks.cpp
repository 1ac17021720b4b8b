// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/ToolTreeMarks.h"

#include <QList>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/OutsideFile.h"
#include "platform/files/OwnedFd.h"

namespace platform::files {
namespace {

// The marks as their tools write them. A mark names what only that tool leaves: a folder of the
// user's that happens to hold a `licenses` folder of their own is not an SDK.
constexpr ToolTreeMark kMarks[] = {
    // The cache directory tagging convention (Cargo's target/, ccache, many caches): the file
    // counts only with its standard signature at the start.
    {MarkShape::signedFile, "CACHEDIR.TAG", "Signature: 8a477f597d28d172789f06886806bc55"},
    // Every conda installation root and every environment, with its package cache below the root.
    {MarkShape::folder, "conda-meta"},
    // A Python virtual environment's top folder.
    {MarkShape::file, "pyvenv.cfg"},
    // An SDK whose licences its manager recorded as accepted (Android's sdkmanager), and each
    // package such a manager unpacked.
    {MarkShape::file, "licenses/android-sdk-license"},
    {MarkShape::file, "source.properties"},
    // A Go module cache (GOMODCACHE, ~/go/pkg/mod by default) keeps the downloads it unpacked.
    {MarkShape::folder, "cache/download"},
    // Folders a tool names itself: a JavaScript package manager's, Git's and Python's.
    {MarkShape::ownName, "node_modules"},
    {MarkShape::ownName, ".git"},
    {MarkShape::ownName, "__pycache__"},
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The entry at `relative` below the open folder, reached without following any link: its mode,
// or 0 when nothing is there.
mode_t modeAt(int folderFd, const QByteArray& relative, QByteArray* lastName, OwnedFd* holder) {
    const QList<QByteArray> parts = relative.split('/');
    int at = folderFd;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        OwnedFd next(::openat(at, parts[i].constData(), kFolderFlags));
        if (!next.isOpen()) return 0;
        *holder = std::move(next);
        at = holder->get();
    }
    struct stat st {};
    if (::fstatat(at, parts.last().constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return 0;
    *lastName = parts.last();
    return st.st_mode;
}

bool carries(const ToolTreeMark& mark, int folderFd, const QByteArray& name) {
    if (mark.shape == MarkShape::ownName) return name == mark.entry;
    QByteArray last;
    OwnedFd holder;
    const mode_t mode = modeAt(folderFd, mark.entry, &last, &holder);
    switch (mark.shape) {
        case MarkShape::ownName: return false;
        case MarkShape::file: return S_ISREG(mode);
        case MarkShape::folder: return S_ISDIR(mode);
        case MarkShape::signedFile: {
            if (!S_ISREG(mode)) return false;
            const QByteArray signature(mark.signature);
            const auto head = readOutsideFileHeadAt(holder.isOpen() ? holder.get() : folderFd, last, signature.size());
            return head && *head == signature;
        }
    }
    return false;
}

}  // namespace

const ToolTreeMark* toolTreeMarkOf(int folderFd, const QByteArray& name) {
    if (folderFd < 0) return nullptr;
    for (const ToolTreeMark& mark : kMarks)
        if (carries(mark, folderFd, name)) return &mark;
    return nullptr;
}

}  // namespace platform::files

namespace platform::files {

const ToolTreeMark* toolTreeMarkAt(const QByteArray& path) {
    if (path.isEmpty() || path.contains('\0')) return nullptr;
    const OwnedFd folder(::open(path.constData(), kFolderFlags));
    return toolTreeMarkOf(folder.get(), path.mid(path.lastIndexOf('/') + 1));
}

}  // namespace platform::files
