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
#include "support/FakeOpener.h"

namespace {

using testenv::FakeOpener;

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
