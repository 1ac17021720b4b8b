// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/SoftwareInventory.h"

#include "platform/CheckedArithmetic.h"
#include "platform/apps/LauncherPackages.h"
#include "platform/files/OutsideFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

namespace platform::apps {

// Walks the status text line by line, collecting the Package, Status and Installed-Size fields of
// the current stanza. A blank line, or the end of the text, hands the stanza to flush, which
// records it only when all three fields qualify. A later stanza with the same package name
// replaces the earlier size, since insert overwrites.
QHash<QString, qint64> parseDpkgStatusInstalledSizes(const QByteArray& status) {
    QHash<QString, qint64> sizes;
    QString package;
    // -1 stands for no usable size. Because flush needs kib above zero, a missing size or a size
    // of 0 leaves the package out.
    qint64 kib = -1;
    bool installed = false;
    auto flush = [&] {
        if (!package.isEmpty() && installed && kib > 0) {
            // A size too large for a byte count leaves the package out rather than wrapped.
            if (const auto bytes = checkedMultiply<qint64>(kib, 1024)) sizes.insert(package, *bytes);
        }
        package.clear();
        kib = -1;
        installed = false;
    };
    for (const QByteArray& raw : status.split('\n')) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        // A line holding only whitespace (or a lone carriage return) ends the stanza just as an
        // empty line does.
        if (line.trimmed().isEmpty()) {
            flush();
            continue;
        }
        // Fields are matched case-sensitively at the start of the line, so indented continuation
        // lines of other fields are passed over; "Package: vim" gives "vim".
        if (line.startsWith("Package:")) package = QString::fromUtf8(line.mid(8).trimmed());
        else if (line.startsWith("Status:")) installed = line.mid(7).trimmed() == "install ok installed";
        else if (line.startsWith("Installed-Size:")) {
            bool ok = false;
            // "Installed-Size: 3456" gives 3456 KiB, which flush turns into 3538944 bytes; text
            // that is not a number resets to -1, so the package is dropped.
            kib = line.mid(15).trimmed().toLongLong(&ok);
            if (!ok) kib = -1;
        }
    }
    // Closes the last stanza when the text does not end with a blank line.
    flush();
    return sizes;
}

// Adds the dpkg size of each package that shownLauncherPackages names; a package absent from the
// sizes (not installed, or with no size) adds 0. One process-wide entry, guarded by the mutex,
// holds the last answer.
qint64 debianApplicationsBytes(const QString& machineRoot, const QString& dpkgFolder, const QStringList& launcherFolders,
                               const QStringList& programFolders) {
    // dpkg rewrites its status file on every change: until it does, and while no launcher is
    // added or taken away, the last answer stands and the file lists are not read again.
    struct Cached {
        QStringList key;
        QList<QDateTime> times;
        qint64 bytes = 0;
    };
    static QMutex mutex;
    static Cached cached;
    // The key covers every argument, so one set of folders never gets another's answer. The cache
    // holds a single entry, so calls that alternate between argument sets read the files again
    // each time.
    const QStringList key = QStringList{machineRoot, dpkgFolder} + launcherFolders + programFolders;
    QList<QDateTime> times{QFileInfo(dpkgFolder + "/status").lastModified(), QFileInfo(dpkgFolder + "/info").lastModified()};
    for (const QString& folder : launcherFolders) times << QFileInfo(folder).lastModified();
    {
        QMutexLocker locker(&mutex);
        // A missing status file gives an invalid time. The cached answer is then never used, and
        // the function goes on to return 0 below.
        if (cached.key == key && cached.times == times && times.first().isValid()) return cached.bytes;
    }
    // When the status file cannot be read, 0 is returned and the cache is left as it was.
    const auto status = files::readOutsideFile(dpkgFolder + "/status", files::OutsideKind::packageRecords);
    if (!status) return 0;
    const QHash<QString, qint64> sizes = parseDpkgStatusInstalledSizes(*status);
    qint64 total = 0;
    for (const QString& package : shownLauncherPackages(machineRoot, dpkgFolder, launcherFolders, programFolders))
        total += sizes.value(package);
    // The lock is not held while reading, so two callers may both compute; whichever stores last
    // stays.
    QMutexLocker locker(&mutex);
    cached = Cached{key, times, total};
    return total;
}

qint64 snapPackagesBytes(const QString& snapsFolder) {
    qint64 total = 0;
    // Only regular *.snap files directly in the folder count; links to them are left out.
    for (const QFileInfo& info : QDir(snapsFolder).entryInfoList({QStringLiteral("*.snap")}, QDir::Files))
        if (!info.isSymLink()) total += info.size();
    return total;
}

// Each app's active deployment is measured once per resolved folder for the life of the process;
// nothing empties the cache.
qint64 flatpakApplicationsBytes(const QString& appFolder, const std::function<qint64(const QString&)>& measure) {
    static QMutex mutex;
    static QHash<QString, qint64> measured;  // resolved deployment folder -> bytes
    qint64 total = 0;
    for (const QFileInfo& app : QDir(appFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // "current" and "active" are links to the deployment in use; resolve only below the app.
        const QString files = QFileInfo(app.filePath() + "/current/active/files").canonicalFilePath();
        // canonicalFilePath is empty when the path does not resolve. The prefix check keeps only
        // deployments whose links end inside the app's own folder: one leading to /tmp is skipped,
        // while one resolving to <app>/x86_64/stable/<id>/files is kept.
        if (files.isEmpty() || !files.startsWith(app.canonicalFilePath() + '/')) continue;
        {
            QMutexLocker locker(&mutex);
            if (const auto known = measured.constFind(files); known != measured.constEnd()) {
                total += *known;
                continue;
            }
        }
        // measure runs outside the lock so a slow measurement does not block other callers. Two
        // callers may measure the same folder at once, and the later insert stands.
        const qint64 bytes = measure(files);
        QMutexLocker locker(&mutex);
        measured.insert(files, bytes);
        total += bytes;
    }
    return total;
}

}  // namespace platform::apps
