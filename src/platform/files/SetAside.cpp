// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/SetAside.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/NameText.h"

namespace platform::files {

QString asideName(const QString& path, const QString& label, const QDate& today) {
    const QString base = path + QLatin1Char('.') + label + QLatin1Char('-') + today.toString(Qt::ISODate);
    QString candidate = base;
    const auto taken = [](const QString& name) {
        struct stat st {};
        return ::lstat(names::exactBytes(name).constData(), &st) == 0;
    };
    for (int n = 2; taken(candidate); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    return candidate;
}

std::optional<QString> setAside(const QString& path, const QString& label) {
    // A rename never opens the entry (a FIFO would block an open) and never copies it.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString aside = asideName(path, label, QDate::currentDate());
        if (::renameat2(AT_FDCWD, names::exactBytes(path).constData(), AT_FDCWD, names::exactBytes(aside).constData(),
                        RENAME_NOREPLACE) == 0)
            return aside;
        if (errno != EEXIST) return std::nullopt;  // taken meanwhile: the next free name
    }
    return std::nullopt;
}

}  // namespace platform::files
