// SPDX-License-Identifier: GPL-3.0-or-later
// Work started ahead of the first window never keeps it away: a side thread is waited for up to its
// limit only, and the user's font configuration is looked at before fontconfig would open a FIFO
// or read a device there.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <atomic>
#include <chrono>
#include <sys/stat.h>
#include <thread>

#include "platform/FontConfiguration.h"
#include "platform/SideThread.h"
#include "support/HostileFiles.h"
#include "support/TestEnvironment.h"

namespace {

using namespace std::chrono_literals;

TEST(SideThread, WaitsForItsWorkNoLongerThanItsLimit) {
    auto release = std::make_shared<std::atomic<bool>>(false);
    QElapsedTimer clock;
    clock.start();
    {
        platform::SideThread stuck(
            [release] {
                while (!release->load()) std::this_thread::sleep_for(5ms);
            },
            200ms);
        EXPECT_FALSE(stuck.wait());
        EXPECT_FALSE(stuck.wait()) << "and says so again without waiting";
    }  // nor does its end wait
    EXPECT_LT(clock.elapsed(), 2000);
    release->store(true);

    std::atomic<bool> ran{false};
    platform::SideThread quick([&ran] { ran = true; }, 5000ms);
    EXPECT_TRUE(quick.wait());
    EXPECT_TRUE(ran.load());
}

TEST(FontConfiguration, AUserFileFontconfigWouldWaitOnOrReadWithoutEndIsFound) {
    struct Case {
        const char* name;
        QString relative;
        std::function<bool(const QString&)> make;
        bool bad;
    };
    const auto regular = [](const QString& p) { return testenv::writeBytes(p, "<fontconfig/>\n"); };
    const auto large = [](const QString& p) { return testenv::writeBytes(p, testenv::longLine(5 << 20)); };
    const auto dangling = [](const QString& p) { return QFile::link(p + ".missing", p); };
    const QList<Case> cases{
        {"nothing there", "", nullptr, false},
        {"a regular fonts.conf", "config/fontconfig/fonts.conf", regular, false},
        {"a dangling link", "config/fontconfig/fonts.conf", dangling, false},
        {"a FIFO fonts.conf", "config/fontconfig/fonts.conf", testenv::makeFifo, true},
        {"fonts.conf linked to /dev/zero", "config/fontconfig/fonts.conf", testenv::makeLinkToZero, true},
        {"a fonts.conf of 5 MB", "config/fontconfig/fonts.conf", large, true},
        {"a FIFO in conf.d", "config/fontconfig/conf.d/10-mine.conf", testenv::makeFifo, true},
        {"a FIFO in conf.d not named .conf", "config/fontconfig/conf.d/README", testenv::makeFifo, false},
        {"conf.d itself a FIFO", "config/fontconfig/conf.d", testenv::makeFifo, true},
        {"the old ~/.fonts.conf as a FIFO", "home/.fonts.conf", testenv::makeFifo, true},
    };
    for (const Case& c : cases) {
        testenv::ScratchDir dir;
        dir.makeDir("home");
        dir.makeDir("config");
        if (c.make) {
            dir.makeDir(QFileInfo(c.relative).path());
            ASSERT_TRUE(c.make(dir / c.relative)) << c.name;
        }
        const auto found = platform::unreadableFontConfiguration(dir / "config", dir / "home");
        EXPECT_EQ(found.has_value(), c.bad) << c.name;
        if (c.bad && found) {
            EXPECT_EQ(*found, dir / c.relative) << c.name;
        }
    }
}

// What fontconfig would open is judged by the name's bytes: a FIFO whose name is not UTF-8 is
// found too, and folders of configuration nested without end are no one's configuration.
TEST(FontConfiguration, AFifoWhoseNameIsNotUtf8AndFoldersNestedTooDeepAreFound) {
    testenv::ScratchDir dir;
    dir.makeDir("home");
    const QByteArray confd = QFile::encodeName(dir.makeDir("config/fontconfig/conf.d"));
    ASSERT_EQ(::mkfifo((confd + "/\xff.conf").constData(), 0644), 0);
    const auto found = platform::unreadableFontConfiguration(dir / "config", dir / "home");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, QFile::decodeName(confd + "/\xff.conf"));

    // Folders named ".conf" inside one another, a regular file at the bottom.
    for (const auto& [levels, bad] : {std::pair{3, false}, std::pair{40, true}}) {
        testenv::ScratchDir nested;
        nested.makeDir("home");
        QString folder = nested.makeDir("config/fontconfig/conf.d");
        for (int level = 0; level < levels; ++level) folder = nested.makeDir(folder.mid(nested.path().size() + 1) + "/in.conf");
        ASSERT_TRUE(testenv::writeBytes(folder + "/10-mine.conf", "<fontconfig/>\n"));
        EXPECT_EQ(platform::unreadableFontConfiguration(nested / "config", nested / "home").has_value(), bad) << levels;
    }
}

}  // namespace
