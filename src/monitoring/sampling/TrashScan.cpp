#include "monitoring/sampling/TrashScan.h"

#include <QFile>
#include <sys/stat.h>

#include "platform/files/TrashContents.h"
#include "platform/files/TrashFolders.h"
#include "platform/files/TreeWalk.h"

namespace TrashScan {

qint64 calculatePathSize(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(bytes.constData(), &st) != 0) return 0;
    if (!S_ISDIR(st.st_mode)) return qint64(st.st_blocks) * 512;
    const auto tree = platform::files::walkTree(bytes);
    return tree ? tree->totalBytes() : 0;
}

TrashTotals measureTrashFolders(const QStringList& trashFolders) {
    TrashTotals totals;
    for (const QString& trash : trashFolders) {
        const platform::TrashContents contents = platform::readTrash(trash, QString(), false);
        totals.bytes += contents.bytes;
        totals.count += contents.count;
    }
    return totals;
}

QStringList userTrashFolders() {
    QStringList folders;
    for (const platform::TrashFolder& trash : platform::trashFolders()) folders << trash.path;
    return folders;
}

}  // namespace TrashScan
