// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds a small copy of /proc and /sys files in a scratch folder for the machine readers.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "support/TestEnvironment.h"

class FixtureTree {
public:
    QString root() const { return m_dir.path(); }
    // Writes `content` to `absolute` below the root, creating folders.
    void put(const QString& absolute, const QByteArray& content) const {
        const QString path = m_dir.path() + absolute;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
    }
    void mkdir(const QString& absolute) const { QDir().mkpath(m_dir.path() + absolute); }
    // A symbolic link at `absolute` pointing at `target` (used as given, may dangle).
    void link(const QString& absolute, const QString& target) const {
        const QString path = m_dir.path() + absolute;
        QDir().mkpath(QFileInfo(path).path());
        QFile::link(target, path);
    }
    void remove(const QString& absolute) const { QFile::remove(m_dir.path() + absolute); }

private:
    testenv::ScratchDir m_dir;
};
