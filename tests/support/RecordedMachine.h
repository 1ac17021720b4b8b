// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A machine's mount table (/proc/self/mountinfo), its file systems' sizes (df) and, where recorded,
// its memory report (<name>/proc/meminfo) as recorded (tests/platform/fixtures/machines), for the
// readers that work out what its disks hold.

#include <QFile>
#include <QHash>
#include <QString>

#include "platform/machine/Volumes.h"

namespace testenv {

struct RecordedMachine {
    QByteArray mountinfo;
    QHash<QString, qint64> sizes;  // mount point -> total bytes
    QString root;                  // the folder holding its proc/meminfo

    explicit RecordedMachine(const QString& name) {
        const QString base = QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/platform/fixtures/machines/") + name;
        root = base;
        QFile table(base + ".mountinfo");
        if (table.open(QIODevice::ReadOnly)) mountinfo = table.readAll();
        QFile df(base + ".df");
        if (!df.open(QIODevice::ReadOnly)) return;
        for (const QByteArray& line : df.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 2 && !line.startsWith('#')) sizes.insert(QString::fromUtf8(fields[0]), fields[1].toLongLong());
        }
    }
    // The size of the recorded file system holding `path`: the one with the longest mount point above it.
    platform::machine::CapacityAt capacityAt() const {
        return [sizes = sizes](const QString& path) -> std::optional<platform::machine::VolumeCapacity> {
            QString best;
            for (auto it = sizes.begin(); it != sizes.end(); ++it) {
                const QString& mount = it.key();
                const bool above = mount == "/" || path == mount || path.startsWith(mount + '/');
                if (above && mount.size() > best.size()) best = mount;
            }
            if (best.isEmpty()) return std::nullopt;
            return platform::machine::VolumeCapacity{sizes.value(best), 0, 0};
        };
    }
    // Its memory and swap as its recorded memory report says; nothing where none was recorded.
    std::optional<qint64> memoryAndSwap() const { return platform::machine::memoryAndSwapBytes(root); }
};

}  // namespace testenv
