// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Linux desktop's home for the smart scan tests, built in the test process's private home (the
// safety guard judges against that home): junk of every kind, and the decoys beside it that must
// survive every scan and clean. A private machine root holds /var/crash and a mounted volume's Trash.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <unistd.h>

#include "platform/Locations.h"
#include "support/TestEnvironment.h"

namespace smartscantest {

class FixtureDesktop {
public:
    FixtureDesktop() { clear(); }
    ~FixtureDesktop() { clear(); }

    static QString home() { return testenv::home(); }
    QString root() const { return m_root.path(); }
    static QString uid() { return QString::number(::getuid()); }
    static QString trashFiles() { return platform::userTrashFilesDirectory(); }
    QString volumeTrash() const { return root() + "/media/usb/.Trash-" + uid(); }

    // A file of `bytes` bytes at a path relative to the home folder (or absolute); returns its path.
    QString write(const QString& where, qint64 bytes, const QByteArray& content = {}) {
        const QString path = where.startsWith('/') ? where : home() + "/" + where;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(content.isEmpty() ? QByteArray(bytes, 'j') : content);
        if (!content.isEmpty()) m_decoys[path] = content;
        return path;
    }
    // A decoy: a small file that must keep its content.
    QString decoy(const QString& where) { return write(where, 0, "keep me: " + where.toUtf8()); }
    // An item in a Trash (files/ and info/).
    QString trashed(const QString& trash, const QString& name, qint64 bytes) {
        write(trash + "/info/" + name + ".trashinfo", 0, "[Trash Info]\nPath=/x/" + name.toUtf8() + "\n");
        m_decoys.remove(trash + "/info/" + name + ".trashinfo");
        return write(trash + "/files/" + name, bytes);
    }

    // Every decoy still there with its content.
    QStringList damagedDecoys() const {
        QStringList damaged;
        for (auto it = m_decoys.begin(); it != m_decoys.end(); ++it) {
            QFile file(it.key());
            if (!file.open(QIODevice::ReadOnly) || file.readAll() != it.value()) damaged << it.key();
        }
        return damaged;
    }

    // The standard desktop: junk of every kind with the decoys around it.
    void fill() {
        write(".cache/app-cache/blob.bin", 600'000);
        write(".cache/app-cache/debug.log", 20'000);
        write(".cache/pip/http/blob.bin", 700'000);
        write(".cache/GoneApp/blob.bin", 600'000);
        write(".cache/thumbnails/normal/a.png", 200'000);
        write(".cache/huggingface/hub/model.bin", 600'000);
        write(".local/state/nvim/lsp.log", 30'000);
        write(".config/GoneApp/settings.ini", 4'000);  // the settings of an application that is gone
        write(".npm/_cacache/content/blob", 700'000);
        write(root() + "/var/crash/_usr_bin_foo.1000.crash", 40'000);
        trashed(QFileInfo(trashFiles()).absolutePath(), "old.iso", 5'000);
        trashed(volumeTrash(), "photo.jpg", 3'000);

        decoy(".config/app/settings.conf");
        decoy(".local/state/bash/history");
        decoy(".local/state/nvim/shada/main.shada");
        decoy(".local/state/app/state.json");
        decoy(".ssh/id_ed25519");
        decoy(".cache/huggingface/token");
        decoy("Projects/app/src/main.rs");
        decoy(".npmrc");
    }

private:
    static void clear() {
        for (const QString folder : {".cache", ".local/state", ".local/share/Trash", ".npm", ".config/app", ".config/GoneApp", ".ssh", "Projects",
                                     "Documents", "Pictures"})
            QDir(home() + "/" + folder).removeRecursively();
        QFile::remove(home() + "/.npmrc");
    }
    testenv::ScratchDir m_root;
    QHash<QString, QByteArray> m_decoys;
};

}  // namespace smartscantest
