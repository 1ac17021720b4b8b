// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's opener as a test plays it: a PATH holding only an `xdg-open` that writes its
// arguments to a file and exits with `code`, after `takes` as a loaded desktop's opener does;
// without a code, a PATH with no opener at all.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <optional>

namespace testenv {

struct FakeOpener {
    QTemporaryDir bin;
    QByteArray savedPath = qgetenv("PATH");
    explicit FakeOpener(std::optional<int> code, std::chrono::milliseconds takes = {}) {
        if (code) {
            QFile script(bin.filePath("xdg-open"));
            EXPECT_TRUE(script.open(QIODevice::WriteOnly));
            // `sleep` is found now: the opener's PATH holds only the opener.
            const QByteArray pause = takes.count() > 0
                                         ? QFile::encodeName(QStandardPaths::findExecutable("sleep")) + ' ' +
                                               QByteArray::number(double(takes.count()) / 1000.0) + '\n'
                                         : QByteArray();
            script.write("#!/bin/sh\nprintf '%s' \"$*\" > \"" + bin.filePath("asked").toUtf8() + "\"\n" + pause + "exit " +
                         QByteArray::number(*code) + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(bin.path()));
    }
    ~FakeOpener() { qputenv("PATH", savedPath); }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;
    // What the opener was asked to open; empty when it was not started.
    QByteArray asked() const {
        QFile f(bin.filePath("asked"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace testenv
