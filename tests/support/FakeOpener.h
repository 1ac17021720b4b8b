// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's opener as a test plays it: a PATH holding only an `xdg-open` that writes its
// arguments to a file and exits with `code`; without a code, a PATH with no opener at all.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

namespace testenv {

struct FakeOpener {
    QTemporaryDir bin;
    QByteArray savedPath = qgetenv("PATH");
    explicit FakeOpener(std::optional<int> code) {
        if (code) {
            QFile script(bin.filePath("xdg-open"));
            EXPECT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nprintf '%s' \"$*\" > \"" + bin.filePath("asked").toUtf8() + "\"\nexit " +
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
