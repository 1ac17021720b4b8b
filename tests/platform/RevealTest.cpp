// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a folder with the desktop's opener says whether it showed it: an opener that fails (no
// application for folders) or none at all is a "no", never a silent nothing.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <optional>

#include "platform/RevealInFileManager.h"
#include "support/FakeOpener.h"

namespace {

using testenv::FakeOpener;

std::optional<bool> openAndWait(const QString& folder) {
    QObject context;
    std::optional<bool> shown;
    platform::openFolderWithDesktop(folder, &context, [&](bool s) { shown = s; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.has_value(); }, 20000));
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

// A loaded desktop's opener takes seconds to find that nothing opens folders: its failure is the
// answer however late it comes, and the caller's loop runs on meanwhile.
TEST(Reveal, ASlowOpenersFailureIsStillTheAnswer) {
    QTemporaryDir folder;
    FakeOpener opener(3, std::chrono::milliseconds(4500));
    QObject context;
    std::optional<bool> shown;
    QElapsedTimer took;
    took.start();
    platform::openFolderWithDesktop(folder.path(), &context, [&](bool s) { shown = s; });
    EXPECT_LT(took.elapsed(), 1000);
    QTest::qWait(3500);
    EXPECT_FALSE(shown.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.has_value(); }, 20000));
    EXPECT_EQ(shown, false);
    EXPECT_GE(took.elapsed(), 4500);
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
