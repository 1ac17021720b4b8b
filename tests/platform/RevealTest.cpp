// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a folder with the desktop's opener says whether it showed it: an opener that fails (no
// application for folders) or none at all is a "no", never a silent nothing.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "platform/RevealInFileManager.h"

namespace {

// A PATH holding only an `xdg-open` that writes its arguments to a file and exits with `code`;
// without a code, a PATH with no opener.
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
    QByteArray asked() const {
        QFile f(bin.filePath("asked"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

std::optional<bool> openAndWait(const QString& folder) {
    QObject context;
    std::optional<bool> shown;
    platform::openFolderWithDesktop(folder, &context, [&](bool s) { shown = s; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.has_value(); }, 5000));
    return shown;
}

TEST(Reveal, TheOpenersAnswerIsWhetherTheFolderWasShown) {
    QTemporaryDir folder;
    {
        FakeOpener opener(0);
        EXPECT_EQ(openAndWait(folder.path()), true);
        EXPECT_EQ(opener.asked(), "file://" + QFile::encodeName(folder.path()));
    }
    {
        FakeOpener opener(3);  // xdg-open: no application for this kind
        EXPECT_EQ(openAndWait(folder.path()), false);
    }
    {
        FakeOpener none(std::nullopt);
        EXPECT_EQ(openAndWait(folder.path()), false);
    }
    EXPECT_TRUE(platform::openerShowed(true, 0));
    EXPECT_FALSE(platform::openerShowed(true, 4));
    EXPECT_FALSE(platform::openerShowed(false, 0));
}

// An answer never reaches a caller that has gone.
TEST(Reveal, NoAnswerAfterTheCallerIsGone) {
    QTemporaryDir folder;
    FakeOpener opener(3);
    bool called = false;
    {
        QObject context;
        platform::openFolderWithDesktop(folder.path(), &context, [&](bool) { called = true; });
    }
    QTest::qWait(300);
    EXPECT_FALSE(called);
}

}  // namespace
