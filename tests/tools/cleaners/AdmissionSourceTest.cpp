// SPDX-License-Identifier: GPL-3.0-or-later
// Each catalogue scan asks for its admission once per run: with the safety guard that means one
// snapshot of the guard's context per run, so an ignore-list change made while a scan runs applies
// from the next scan, and the next scan honours it.

#include <gtest/gtest.h>

#include <QFile>

#include "core/SafetyGuard.h"
#include "platform/SettingsStore.h"
#include "tools/cleaners/AIAppsEngine.h"
#include "toolkit/AdmissionSource.h"
#include "tools/cleaners/BrowserCleanerService.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"
#include "FixtureHome.h"

using cleanertest::FixtureHome;

namespace {

// Counts the runs begun; each run's rule is the fixture's.
catalogue::AdmissionSource countingRuns(const FixtureHome& fx, int* runs) {
    return catalogue::AdmissionSource::perRun([&fx, runs] {
        ++*runs;
        return fx.admission();
    });
}

QStringList developerPaths(const DeveloperCleanerEngine& engine) {
    QStringList paths;
    for (const DeveloperCacheGroup& group : engine.scanFullDeveloperEnvironment().toolchainGroups)
        for (const ScannedItem& item : group.items) paths << item.path;
    return paths;
}

// Points HOME at a fresh fixture home for one test, so the shared guard judges paths inside it.
class HomeOverride {
public:
    HomeOverride() : m_previous(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(m_dir.path())); }
    ~HomeOverride() { qputenv("HOME", m_previous); }
    QString makeDir(const QString& relative) const { return m_dir.makeDir(relative); }
    QString home() const { return m_dir.path(); }

private:
    testenv::ScratchDir m_dir;
    QByteArray m_previous;
};

}  // namespace

TEST(AdmissionSource, EachCatalogueScanBeginsExactlyOneRun) {
    FixtureHome fx;
    for (const char* name : {"a", "b", "c"}) fx.folder(QString("Library/Developer/Xcode/DerivedData/") + name, 500'000);
    fx.folder(".cache/huggingface/hub", 9'000'000);
    fx.folder(".cache/mozilla/firefox/x.default/cache2", 9'000'000);
    fx.folder(".cache/google-chrome", 9'000'000);

    int runs = 0;
    const DeveloperCleanerEngine developer(fx.home(), countingRuns(fx, &runs), fx.measure());
    EXPECT_EQ(developerPaths(developer).size(), 3);
    EXPECT_EQ(runs, 1);
    EXPECT_GE(fx.guardCalls(), 3);  // many paths, one run

    runs = 0;
    const AIAppsEngine ai(fx.home(), countingRuns(fx, &runs), fx.sizes());
    EXPECT_FALSE(ai.scanAllAIStorage().isEmpty());
    EXPECT_EQ(runs, 1);

    runs = 0;
    const BrowserCleanerService browsers(fx.home(), countingRuns(fx, &runs), fx.sizes());
    EXPECT_FALSE(browsers.scanBrowserCaches().isEmpty());
    EXPECT_EQ(runs, 1);

    // Each later scan is a run of its own.
    developerPaths(developer);
    developerPaths(developer);
    runs = 0;
    developerPaths(developer);
    EXPECT_EQ(runs, 1);
}

TEST(AdmissionSource, AnIgnoreListChangeDuringAScanAppliesFromTheNextScan) {
    const HomeOverride fx;
    const QString a = fx.makeDir("Library/Developer/Xcode/DerivedData/a");
    const QString b = fx.makeDir("Library/Developer/Xcode/DerivedData/b");
    const QString c = fx.makeDir("Library/Developer/Xcode/DerivedData/c");
    platform::SettingsStore& store = platform::SettingsStore::shared();
    const QStringList before = store.stringListValue(SafetyGuard::ignorePathsKey).value_or(QStringList{});

    // The first entry measured stands for the moment the user adds b and c to the ignore list.
    bool ignoredDuringScan = false;
    const auto measure = [&](const QString&) -> qint64 {
        if (!ignoredDuringScan) {
            ignoredDuringScan = true;
            store.setStringList(SafetyGuard::ignorePathsKey, before + QStringList{b, c});
        }
        return 500'000;
    };
    const DeveloperCleanerEngine engine(fx.home(), catalogue::AdmissionSource::catalogueRemoval(), measure);

    QStringList first = developerPaths(engine);
    QStringList second = developerPaths(engine);
    first.sort();
    second.sort();
    store.setStringList(SafetyGuard::ignorePathsKey, before);

    ASSERT_TRUE(ignoredDuringScan);
    EXPECT_EQ(first, (QStringList{a, b, c}));  // the run judges against the list it began with
    EXPECT_EQ(second, QStringList{a});          // the next run honours the change
}

TEST(AdmissionSource, AFixedRuleAndNoRule) {
    const catalogue::AdmissionSource fixed = [](const QString& path) { return path.startsWith("/keep"); };
    EXPECT_TRUE(fixed.hasRule());
    EXPECT_TRUE(fixed.beginRun()("/keep/x"));
    EXPECT_FALSE(fixed.beginRun()("/other"));

    const catalogue::AdmissionSource none;
    EXPECT_FALSE(none.hasRule());
    EXPECT_TRUE(none.beginRun()("/anything"));
}
