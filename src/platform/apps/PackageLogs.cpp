// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/PackageLogs.h"

#include <QList>
#include <optional>

#include "platform/files/CompressedFile.h"
#include "platform/files/OutsideFile.h"

namespace platform::apps {

namespace {

// The rotated log numbered `n`, plain or compressed (logrotate compresses all but the newest).
std::optional<QByteArray> rotatedLog(const QString& currentLog, int n) {
    // With currentLog "/var/log/dpkg.log" and n 3 this is "/var/log/dpkg.log.3"; the ".gz" name is
    // tried only when this plain one is absent.
    const QString plain = currentLog + QLatin1Char('.') + QString::number(n);
    if (!files::isAbsent(plain)) return files::readOutsideFile(plain, files::OutsideKind::packageRecords);
    const QString packed = plain + QStringLiteral(".gz");
    if (!files::isAbsent(packed)) return files::readOutsideGzipFile(packed, files::OutsideKind::packageRecords);
    return std::nullopt;
}

}  // namespace

QByteArray readPackageLogs(const QString& currentLog) {
    QList<QByteArray> newestFirst;
    qint64 total = 0;
    const auto add = [&](std::optional<QByteArray> log) {
        // Empty logs are skipped, and so is any log that would carry the sum past
        // kPackageLogBytesLimit. The loop below keeps going while the sum is under the limit, so a
        // smaller older log can still be added after a large one was dropped.
        if (!log || log->isEmpty() || total + log->size() > kPackageLogBytesLimit) return;
        total += log->size();
        if (!log->endsWith('\n')) log->append('\n');
        newestFirst.append(std::move(*log));
    };
    add(files::readOutsideFile(currentLog, files::OutsideKind::packageRecords));
    for (int n = 1; n <= kOlderPackageLogs && total < kPackageLogBytesLimit; ++n) add(rotatedLog(currentLog, n));
    QByteArray all;
    // One byte per log on top of total covers the newline the lambda may have appended.
    all.reserve(qsizetype(total + newestFirst.size()));
    // Reverse iteration puts the oldest rotated log first and the current one last.
    for (auto log = newestFirst.crbegin(); log != newestFirst.crend(); ++log) all.append(*log);
    return all;
}

}  // namespace platform::apps
