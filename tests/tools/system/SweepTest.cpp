// SPDX-License-Identifier: GPL-3.0-or-later
// The empty-folder and broken-link sweep on real temporary trees: what goes, what stays, and that
// links are never followed and the roots and home folder never removed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <QDir>
#include <QTest>
#include <QSemaphore>
#include <QThreadPool>

#include "core/SafetyGuard.h"
#include "core/StatsTrackerService.h"
#include "core/TrashEngine.h"
#include "core/WorkerPool.h"
#include "platform/Locations.h"
#include "support/NoticeRecorder.h"
#include "support/OpenCount.h"
#include "tools/system/MaintenanceViewModel.h"
#include "platform/SettingsStore.h"
#include "support/CrowdedTree.h"
#include "support/DeepChain.h"
#include "support/DotHome.h"
#include "support/GateAnswers.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"
#include "tools/system/MaintenanceService.h"
#include "tools/system/MaintenanceView.h"
#include "tools/system/SystemScreenRules.h"
#include "support/SentenceNames.h"
#include "support/StoppedRemoval.h"
#include "support/FileChecks.h"
#include "style/Formatters.h"

namespace {

// Lists, then removes for good with the user's yes what was listed.
SweepResult forGood(const MaintenanceService& service) {
    return service.sweepForGood(service.planSweep(), yesTo(platform::IrreversibleAct::permanentDelete));
}

struct SweepFixture {
    testenv::ScratchDir home;
    std::function<bool(const QString&)> admit = [](const QString&) { return true; };
    QStringList roots;

    SweepFixture() { roots = {home / "Downloads", home / "Documents"}; }

    // The service's surroundings: this home, its sweep roots and the fixture's admission.
    MaintenanceService::Environment environment() const {
        MaintenanceService::Environment env;
        env.home = home.path();
        env.sweepRoots = roots;
        env.admitSweepCandidate = admit;
        return env;
    }
    SweepResult sweep() { return forGood(MaintenanceService(environment())); }
    bool exists(const QString& relative) const { return QFileInfo(home / relative).exists() || QFileInfo(home / relative).isSymLink(); }
    // Whether the link was made; the test asserts it.
    [[nodiscard]] bool link(const QString& target, const QString& relative) {
        QDir().mkpath(QFileInfo(home / relative).absolutePath());
        return QFile::link(target, home / relative);
    }
};

// The sweep over a fixture's roots through the real guard and deletion engine, into the fixture's
// own Trash.
struct TrashingSweep {
    platform::SettingsStore store;
    SafetyGuard guard;
    TrashEngine engine;
    MaintenanceService service;

    explicit TrashingSweep(const SweepFixture& fx)
        : store(fx.home / "settings.conf"),
          guard(fx.home.path(), &store),
          engine(guard, fx.home / ".local/share/Trash"),
          service(environment(fx)) {}

private:
    MaintenanceService::Environment environment(const SweepFixture& fx) {
        MaintenanceService::Environment env;
        env.home = fx.home.path();
        env.sweepRoots = fx.roots;
        MaintenanceService::judgeSweepBy(env, guard);
        env.trashSweepEntries = [this](const QList<ScannedItem>& items) {
            return engine.cleanItems(items, DeletionMode::moveToTrash, true, false);
        };
        return env;
    }
};

}  // namespace

TEST(Sweep, NestedEmptyFoldersGoInOneRunButTheRootsStay) {
    SweepFixture fx;
    fx.home.makeDir("Downloads/A/B/C");
    fx.home.makeDir("Documents");
    fx.home.writeFile("Downloads/keep/file.txt", 3);
    fx.home.writeFile("Downloads/hiddenOnly/.directory", 3);
    const SweepResult result = fx.sweep();
    EXPECT_EQ(result.folders, 3);
    EXPECT_EQ(result.symlinks, 0);
    EXPECT_FALSE(fx.exists("Downloads/A"));
    EXPECT_TRUE(fx.exists("Downloads/keep/file.txt"));
    EXPECT_TRUE(fx.exists("Downloads/hiddenOnly"));  // a hidden file is still content
    EXPECT_TRUE(fx.exists("Downloads"));
    EXPECT_TRUE(fx.exists("Documents"));
}

// One chain of folders named "d", `levels` deep below `top`, each made relative to its parent (the
// deepest paths are longer than PATH_MAX); the folder at `fileAt` (1 is the first below `top`)
// holds a file, and the folders at the depths `brokenAt` a link to nothing.
bool makeChain(const QString& top, int levels, int fileAt, const QList<int>& brokenAt) {
    if (!QDir().mkpath(top)) return false;
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int depth = 1; depth <= levels && fd >= 0; ++depth) {
        if (::mkdirat(fd, "d", 0700) != 0) break;
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        if (fd < 0) return false;
        if (depth == fileAt) {
            const int file = ::openat(fd, "keep.txt", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (file < 0) return false;
            ::close(file);
        }
        if (brokenAt.contains(depth) && ::symlinkat("nowhere", fd, "broken") != 0) return false;
    }
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// How many "d" levels there are below `top`, and whether the deepest holds `name`.
std::pair<int, bool> chainDepth(const QString& top, const char* name) {
    int depth = 0;
    const int fd = deepchain::deepest(top, "d", &depth);
    struct stat st {};
    const bool holds = fd >= 0 && ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (fd >= 0) ::close(fd);
    return {depth, holds};
}

// Takes the chain down from its deepest folder, climbing by "..": a scratch folder's own removal
// goes by whole paths, which a chain this deep outgrows.
void removeChain(const QString& top) {
    int depth = 0;
    int fd = deepchain::deepest(top, "d", &depth);
    for (; fd >= 0 && depth >= 0; --depth) {
        for (const char* name : {"keep.txt", "broken"}) (void)::unlinkat(fd, name, 0);
        const int parent = depth > 0 ? ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(fd);
        if (parent >= 0) (void)::unlinkat(parent, "d", AT_REMOVEDIR);
        fd = parent;
    }
}

// A tree far deeper than the folders the sweep holds open at once, with paths past PATH_MAX: it
// is read whole (each folder further up taken again by ".." when the sweep climbs back), the empty levels below the last file go from the deepest up, the broken links at the top
// and the bottom go, and every level with the file above stays.
TEST(Sweep, ATreeOfAnyDepthIsSweptWhole) {
    SweepFixture fx;
    constexpr int kLevels = 2200, kFileAt = 1100;
    const QString top = fx.home / "Downloads";
    ASSERT_TRUE(makeChain(top, kLevels, kFileAt, {2, kLevels}));
    fx.home.makeDir("Documents");
    const SweepResult result = fx.sweep();
    const auto [depth, holdsFile] = chainDepth(top, "keep.txt");
    removeChain(top);
    EXPECT_EQ(result.folders, kLevels - kFileAt);
    EXPECT_EQ(result.symlinks, 2);
    EXPECT_EQ(depth, kFileAt);
    EXPECT_TRUE(holdsFile);
    // Named below the root as given, each as the user was shown it: the link above the file on
    // its own, and the empty levels below the file as one entry, their top, with what went with it.
    const auto below = [&top](int levels) {
        QString path = top;
        for (int i = 0; i < levels; ++i) path += "/d";
        return path;
    };
    const platform::SweptEntry link{below(2) + "/broken", false, QFile::encodeName(below(2) + "/broken")};
    const platform::SweptEntry chain{below(kFileAt + 1), true, QFile::encodeName(below(kFileAt + 1)),
                                     kLevels - kFileAt - 1, 1};
    EXPECT_EQ(result.removed, (QList<platform::SweptEntry>{chain, link}));
    EXPECT_GT(QFile::encodeName(below(kLevels)).size(), 4096);
}

// Runs `work` on a thread of its own and gives its answer if it comes within `ms`; otherwise the
// thread is let go (it holds what it uses itself), so a test of work that never ends stays bounded.
template <typename T>
std::optional<T> answeredWithin(std::function<T()> work, int ms) {
    struct Shared {
        QMutex mutex;
        std::optional<T> answer;
    };
    const auto shared = std::make_shared<Shared>();
    std::thread([shared, work = std::move(work)] {
        T answer = work();
        QMutexLocker lock(&shared->mutex);
        shared->answer = std::move(answer);
    }).detach();
    const auto came = [&shared] {
        QMutexLocker lock(&shared->mutex);
        return shared->answer.has_value();
    };
    if (!QTest::qWaitFor(came, ms)) return std::nullopt;
    QMutexLocker lock(&shared->mutex);
    return std::move(shared->answer);
}

// A chain past PATH_MAX whose deepest folder is empty, below a build's intermediates, and the
// user's own chain as deep in Downloads: each candidate is judged by the real guard at the cost of
// its path's length, so the first chain is listed whole, from its deepest folder up to the marker,
// and swept whole in both modes, while the user's chain and the build's own file stay. A judgement
// that costs the square of the depth lists the longer chain in minutes, past the bound.
TEST(Sweep, ADeepChainWithItsDeepestFolderEmptyIsListedAndSweptWholeBelowAMarkerOnly) {
    constexpr int kBound = 240000;  // only that the work ends at all: a sanitized build runs it far slower
    const struct {
        bool toTrash;
        int levels;
        const char* name;  // long enough to take the chain past PATH_MAX
    } cases[] = {{false, 2100, "d"}, {true, 300, "trash-mode-level"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toTrash ? "to the Trash" : "for good");
        // Held by the work too, which may outlive a test that gave up on it.
        const auto fx = std::make_shared<SweepFixture>();
        const QString built = fx->home / "Documents/app/build/intermediates";
        const QString mine = fx->home / "Downloads/mine";
        for (const QString& top : {built, mine}) {
            const int bottom = deepchain::make(top, c.name, c.levels);
            ASSERT_GE(bottom, 0);
            ::close(bottom);
        }
        ASSERT_GT(QFile::encodeName(deepchain::below(built, c.name, c.levels)).size(), 4096);
        fx->home.writeFile("Documents/app/build/keep.o", 3);
        const auto trashing = std::make_shared<TrashingSweep>(*fx);
        const std::optional<SweepPlan> plan =
            answeredWithin<SweepPlan>([fx, trashing] { return trashing->service.planSweep(); }, kBound);
        ASSERT_TRUE(plan.has_value()) << "the listing did not finish";
        // One entry to the user, the chain's top, with every level below it counted; the card
        // and the question name its top only.
        ASSERT_EQ(plan->entries.size(), 1);
        EXPECT_EQ(plan->entries[0].path, built);
        EXPECT_TRUE(plan->entries[0].isFolder);
        EXPECT_EQ(plan->entries[0].foldersBelow, c.levels);
        EXPECT_EQ(plan->entries[0].linksBelow, 0);
        for (const QString& text : {MaintenanceService::planText(*plan), MaintenanceService::questionText(*plan)}) {
            EXPECT_TRUE(text.contains(Formatters::counted(c.levels + 1, "empty folder", "empty folders") + ": ")) << text.toStdString();
            EXPECT_TRUE(text.contains(Formatters::counted(c.levels, "empty folder", "empty folders") + " in it")) << text.toStdString();
            EXPECT_LT(text.size(), 400) << "no path per level";
        }
        const std::optional<SweepResult> result = answeredWithin<SweepResult>(
            [fx, trashing, plan = *plan, toTrash = c.toTrash] {
                return toTrash ? trashing->service.sweepToTrash(plan)
                               : trashing->service.sweepForGood(plan, yesTo(platform::IrreversibleAct::permanentDelete));
            },
            kBound);
        ASSERT_TRUE(result.has_value()) << "the sweep did not finish";
        EXPECT_EQ(result->folders, c.levels + 1);
        EXPECT_EQ(result->left, 0);
        EXPECT_EQ(result->removed, plan->entries);
        EXPECT_FALSE(QFileInfo::exists(built));
        EXPECT_TRUE(QFileInfo::exists(fx->home / "Documents/app/build/keep.o"));
        // In the Trash, the chain went whole with the marker's folder that held it.
        const QString trash = fx->home / ".local/share/Trash/files";
        EXPECT_EQ(QDir(trash).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  c.toTrash ? QStringList{"intermediates"} : QStringList{});
        const auto depthOf = [&c](const QString& top) {
            int depth = 0;
            const int bottom = deepchain::deepest(top, c.name, &depth);
            if (bottom >= 0) ::close(bottom);
            return depth;
        };
        if (c.toTrash) {
            EXPECT_EQ(depthOf(trash + "/intermediates"), c.levels);
        }
        EXPECT_EQ(depthOf(mine), c.levels);
        deepchain::clear(fx->home.path());
    }
}

// Every verdict the sweep asks through the real guard reaches its entry from the folder the sweep
// holds open, not from "/" again: a chain past PATH_MAX, refused level by level in the user's own
// folder and listed whole below a marker, costs a few opens a level to list and to remove, and the
// entries stay where they were judged to stay.
TEST(Sweep, EveryVerdictOfADeepChainStartsFromTheFolderTheSweepHoldsOpen) {
    constexpr int kLevels = 400;
    constexpr long long kOpensPerLevel = 12;
    const std::string name(120, 'n');  // past PATH_MAX within the first forty levels
    SweepFixture fx;
    const QString built = fx.home / "Documents/app/build/intermediates";
    const QString mine = fx.home / "Downloads/mine";
    for (const QString& top : {built, mine}) {
        const int bottom = deepchain::make(top, name.c_str(), kLevels);
        ASSERT_GE(bottom, 0);
        ::close(bottom);
    }
    fx.home.writeFile("Documents/app/build/keep.o", 3);
    TrashingSweep trashing(fx);
    std::optional<SweepPlan> plan;
    {
        const opencount::Counting listing;
        plan = trashing.service.planSweep();
        EXPECT_LE(listing.opens(), 2 * kLevels * kOpensPerLevel) << "listing";
    }
    ASSERT_EQ(plan->entries.size(), 1);
    EXPECT_EQ(plan->entries[0].path, built);
    EXPECT_EQ(plan->entries[0].foldersBelow, kLevels);
    {
        const opencount::Counting removing;
        const SweepResult result = trashing.service.sweepForGood(*plan, yesTo(platform::IrreversibleAct::permanentDelete));
        EXPECT_LE(removing.opens(), 2 * kLevels * kOpensPerLevel) << "removing";
        EXPECT_EQ(result.folders, kLevels + 1);
    }
    EXPECT_FALSE(QFileInfo::exists(built));
    int depth = 0;
    const int bottom = deepchain::deepest(mine, name.c_str(), &depth);
    if (bottom >= 0) ::close(bottom);
    EXPECT_EQ(depth, kLevels);
    deepchain::clear(fx.home.path());
}

// Below a folder the guard refused, the sweep asks again only where a name the cleaning rules read
// leads: a chain of the user's own folders costs a few verdicts however deep it is, and a build's
// intermediates deep inside it are found and listed whole exactly as asking at every level lists them.
TEST(Sweep, ARefusedTreeIsAskedAgainOnlyWhereANameTheRulesReadLeads) {
    constexpr int kLevels = 600;
    SweepFixture fx;
    const QString mine = fx.home / "Downloads/mine";
    const int bottom = deepchain::make(mine, "n", kLevels);
    ASSERT_GE(bottom, 0);
    ::close(bottom);
    const QString built = deepchain::below(mine, "n", 200) + "/build/intermediates";
    ASSERT_TRUE(QDir().mkpath(built + "/x/y"));
    platform::SettingsStore store(fx.home / "settings.conf");
    SafetyGuard guard(fx.home.path(), &store);
    // The sweep's listing through the real guard, counting its verdicts; `everyLevel` asks below
    // a refused folder at every level.
    const auto listing = [&](bool everyLevel, int* asked) {
        MaintenanceService::Environment env;
        env.home = fx.home.path();
        env.sweepRoots = fx.roots;
        MaintenanceService::judgeSweepBy(env, guard);
        if (everyLevel) env.beginRefusesUnreadBelow = nullptr;
        const catalogue::AdmissionSource real = env.admitSweepCandidate;
        env.admitSweepCandidate = catalogue::AdmissionSource::perRun([real, asked]() -> catalogue::Admission {
            return [admits = real.beginRun(), asked](const QString& path) {
                ++*asked;
                return admits(path);
            };
        });
        return MaintenanceService(env).planSweep().entries;
    };
    int askedEveryLevel = 0;
    int asked = 0;
    const QList<platform::SweptEntry> everyLevelAsked = listing(true, &askedEveryLevel);
    const QList<platform::SweptEntry> entries = listing(false, &asked);
    EXPECT_EQ(entries, everyLevelAsked);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].path, built);
    EXPECT_EQ(entries[0].foldersBelow, 2);
    EXPECT_GT(askedEveryLevel, kLevels);
    EXPECT_LE(asked, 3) << "the chain's top, then build and intermediates only";
    deepchain::clear(fx.home.path());
}

TEST(Sweep, EachListingAndRemovalBeginsOneAdmissionRunAndNoRuleRemovesNothing) {
    SweepFixture fx;
    fx.home.makeDir("Downloads/A/B");
    fx.home.makeDir("Documents/C");
    int runs = 0;
    MaintenanceService::Environment env;
    env.home = fx.home.path();
    env.sweepRoots = fx.roots;
    env.admitSweepCandidate = catalogue::AdmissionSource::perRun([&] {
        ++runs;
        return [](const QString&) { return true; };
    });
    EXPECT_EQ(forGood(MaintenanceService(env)).folders, 3);
    EXPECT_EQ(runs, 2) << "one for the listing, one for the removal";

    // Without a guard verdict nothing is removed.
    fx.home.makeDir("Downloads/D");
    env.admitSweepCandidate = {};
    EXPECT_EQ(forGood(MaintenanceService(env)).folders, 0);
    EXPECT_TRUE(fx.exists("Downloads/D"));
}

TEST(Sweep, BrokenLinksGoWorkingLinksStay) {
    SweepFixture fx;
    fx.home.writeFile("Documents/real.txt", 1);
    ASSERT_TRUE(fx.link("real.txt", "Documents/relativeOk"));          // relative to the link's own folder
    ASSERT_TRUE(fx.link("../real.txt", "Documents/sub/relativeUp"));    // ../ from the link's folder
    ASSERT_TRUE(fx.link("real.txt", "Documents/sub/relativeMissing"));  // there is no sub/real.txt
    ASSERT_TRUE(fx.link(fx.home / "Documents/gone.txt", "Documents/absoluteMissing"));
    ASSERT_TRUE(fx.link(fx.home / "Documents/absoluteMissing", "Documents/linkToBroken"));
    const SweepResult result = fx.sweep();
    EXPECT_EQ(result.symlinks, 3);
    EXPECT_TRUE(fx.exists("Documents/relativeOk"));
    EXPECT_TRUE(fx.exists("Documents/sub/relativeUp"));
    EXPECT_FALSE(fx.exists("Documents/sub/relativeMissing"));
    EXPECT_FALSE(fx.exists("Documents/absoluteMissing"));
    EXPECT_FALSE(fx.exists("Documents/linkToBroken"));
    EXPECT_TRUE(fx.exists("Documents/real.txt"));
}

TEST(Sweep, LinksToFoldersAreNeverFollowed) {
    SweepFixture fx;
    fx.home.makeDir("elsewhere/emptyInside");
    ASSERT_TRUE(fx.link(fx.home / "elsewhere", "Downloads/shortcut"));
    const SweepResult result = fx.sweep();
    EXPECT_EQ(result.folders, 0);
    EXPECT_TRUE(fx.exists("elsewhere/emptyInside"));
    EXPECT_TRUE(fx.exists("Downloads/shortcut"));
}

TEST(Sweep, ExcludedHiddenAndRefusedPlacesStay) {
    SweepFixture fx;
    fx.home.makeDir("Documents/project/node_modules/pkg/empty");
    fx.home.makeDir("Documents/node_modules_old/empty");  // a substring match excludes it too
    fx.home.makeDir("Documents/repo/.git/refs");
    fx.home.makeDir("Documents/.hidden/empty");
    fx.home.makeDir("Documents/refused");
    fx.home.makeDir("Documents/fine");
    fx.admit = [&](const QString& path) { return !path.endsWith("/refused"); };
    const SweepResult result = fx.sweep();
    EXPECT_EQ(result.folders, 1);
    EXPECT_FALSE(fx.exists("Documents/fine"));
    EXPECT_TRUE(fx.exists("Documents/project/node_modules/pkg/empty"));
    EXPECT_TRUE(fx.exists("Documents/node_modules_old/empty"));
    EXPECT_TRUE(fx.exists("Documents/repo/.git/refs"));
    EXPECT_TRUE(fx.exists("Documents/.hidden/empty"));
    EXPECT_TRUE(fx.exists("Documents/refused"));
    EXPECT_TRUE(fx.exists("Documents/project"));  // it still holds node_modules
}

TEST(Sweep, AFolderThatGainsAnEntryBeforeItsRemovalStays) {
    SweepFixture fx;
    fx.home.makeDir("Downloads/racing");
    fx.admit = [&](const QString& path) {
        if (path.endsWith("/racing")) fx.home.writeFile("Downloads/racing/arrived.part", 1);
        return true;
    };
    EXPECT_EQ(fx.sweep().folders, 0);
    EXPECT_TRUE(fx.exists("Downloads/racing/arrived.part"));
}

TEST(Sweep, MissingRootsAndAHomeRootSweepNothing) {
    SweepFixture fx;
    EXPECT_EQ(fx.sweep().folders, 0);
    // Without configured user folders the desktop names the home folder itself: never swept.
    fx.home.makeDir("emptyInHome");
    fx.roots = {fx.home.path(), fx.home.path() + "/"};
    const SweepResult result = fx.sweep();
    EXPECT_EQ(result.folders, 0);
    EXPECT_TRUE(fx.exists("emptyInHome"));
}

// A sweep for good writes what goes entry by entry into its removal's record: stopped at any
// point (a kill -9 in the middle, a quit that did not wait), the next start's ledger holds what it
// removed, once, as a finished sweep records it.
TEST(Sweep, ASweepCutShortIsFoldedAtTheNextStartOnce) {
    for (const testenv::StopPoint& c : testenv::kStopPoints) {
        SCOPED_TRACE(c.what);
        SweepFixture fx;
        // More entries than one batch of the journal: nested empty folders and broken links.
        constexpr int kFolders = 700;
        for (int i = 0; i < kFolders; ++i) fx.home.makeDir(QString("Downloads/unpacked/d%1/inner").arg(i));
        ASSERT_TRUE(fx.link("/nonexistent/target", "Downloads/unpacked/stale"));
        ASSERT_TRUE(fx.link("/nonexistent/target", "Documents/stale"));
        fx.home.writeFile("Documents/kept.txt", 10);
        const qint64 held = testenv::referenceAllocatedBytes(fx.home / "Downloads/unpacked") +
                            testenv::allocatedBytes(fx.home / "Documents/stale");
        const int entries = 2 * kFolders + 1 + 1 + 1;  // the folders, "unpacked" and the two links
        // Shown as two: "unpacked" with all it holds, and the other link.
        constexpr int kShown = 2;
        ASSERT_TRUE(QDir().mkpath(fx.home / "settings"));
        const QString journal = fx.home / "settings/removals.journal";
        platform::SettingsStore store(fx.home / "settings/Harborstead.conf");
        StatsTrackerService ledger(store);

        const MaintenanceService service(fx.environment());
        const SweepPlan plan = service.planSweep();
        ASSERT_EQ(plan.entries.size(), kShown);
        ASSERT_EQ(plan.entries[0].count() + plan.entries[1].count(), entries);
        MaintenanceOutcome outcome;
        testenv::runStopped(
            journal, c.stop,
            [&] {
                outcome = MaintenanceService::sweepOutcome(
                    service.sweepForGood(plan, yesTo(platform::IrreversibleAct::permanentDelete)), false);
            },
            [&] {
                ASSERT_TRUE(outcome.removal);
                ledger.recordCleanup("Maintenance", outcome.removal->ledgerBytes(), outcome.removal->ledgerItems(),
                                     "swept", "wrench");
            });
        ASSERT_FALSE(fx.exists("Downloads/unpacked"));
        ASSERT_FALSE(fx.exists("Documents/stale"));

        platform::SettingsStore reread(store.filePath());
        StatsTrackerService next(reread);
        foldRemovalJournal(journal, next, std::nullopt);
        EXPECT_EQ(next.totalStorageFreedBytes(), held);
        EXPECT_EQ(next.totalItemsCleaned(), kShown);
        EXPECT_EQ(next.totalCleanupSessions(), 1);
        EXPECT_FALSE(QFile::exists(journal));
    }
}

// A sweep for good started from its card whose result never reaches the ledger (the program
// ended first: a kill -9, a quit that did not wait) leaves what went in the removal journal, and
// the next start's ledger holds it, once.
TEST(Sweep, ARunWhoseResultNeverArrivesIsInTheNextStartsLedger) {
    SweepFixture fx;
    for (int i = 0; i < 300; ++i) fx.home.makeDir(QString("Downloads/unpacked/d%1/inner").arg(i));
    ASSERT_TRUE(fx.link("/nonexistent/target", "Documents/stale"));
    const qint64 held = testenv::referenceAllocatedBytes(fx.home / "Downloads/unpacked") +
                        testenv::allocatedBytes(fx.home / "Documents/stale");
    const int shown = 2;  // "unpacked" with all it holds, and the link
    const QString journal = RemovalJournal::defaultPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(journal).path()));
    // What earlier tests of this process left in the journal is no part of this one.
    {
        platform::SettingsStore elsewhere(fx.home / "earlier.conf");
        StatsTrackerService earlier(elsewhere);
        foldRemovalJournal(journal, earlier, std::nullopt);
    }
    const MaintenanceService service(fx.environment());

    QSemaphore entered, release;
    MaintenanceViewModel::Dependencies deps;
    deps.execute = [](MaintenanceTaskID, DeletionMode) { return MaintenanceOutcome::failure("not this routine"); };
    deps.planSweep = [&service] { return service.planSweep(); };
    deps.sweep = [&](const SweepPlan& plan, std::optional<platform::Consent> yes) {
        entered.release();
        release.acquire();
        return MaintenanceService::sweepOutcome(service.sweepForGood(plan, *yes), false);
    };
    deps.ask = [](const IrreversibleGate::Question&, IrreversibleGate::OnYes onYes, std::function<void()>) {
        onYes(yesTo(platform::IrreversibleAct::permanentDelete), 0);
    };
    deps.services.deletionMode = [] { return DeletionMode::permanentDelete; };
    int recorded = 0;
    deps.services.recordCleanup = [&recorded](const QString&, qint64, int, const QString&, const QString&) { ++recorded; };
    auto vm = std::make_unique<MaintenanceViewModel>(deps);
    vm->runSingleTask(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);
    ASSERT_TRUE(QTest::qWaitFor([&] { return entered.available() > 0; }, 10000));
    // The program ends before the result is back on the main thread: the sweep still runs to its
    // end, and nothing records it.
    vm.reset();
    release.release();
    workerPool().waitForDone();
    QCoreApplication::processEvents();
    ASSERT_FALSE(fx.exists("Downloads/unpacked"));
    ASSERT_FALSE(fx.exists("Documents/stale"));
    EXPECT_EQ(recorded, 0);

    platform::SettingsStore store(fx.home / "Harborstead.conf");
    StatsTrackerService next(store);
    const InterruptedCleans found = foldRemovalJournal(journal, next, std::nullopt);
    EXPECT_EQ(found.cleans, 1);
    EXPECT_EQ(next.totalStorageFreedBytes(), held);
    EXPECT_EQ(next.totalItemsCleaned(), shown);
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_TRUE(foldRemovalJournal(journal, next, std::nullopt).isEmpty());
}

// The record is written while the sweep goes, not only as it ends: what a kill -9 midway finds
// in the journal is what had gone, less at most one batch.
TEST(Sweep, ASweepWritesWhatWentIntoItsRecordWhileItGoes) {
    SweepFixture fx;
    constexpr int kFolders = 2500;
    for (int i = 0; i < kFolders; ++i) fx.home.makeDir(QString("Downloads/unpacked/d%1").arg(i));
    // Kept, so that each empty folder is shown, judged and removed on its own.
    fx.home.writeFile("Downloads/unpacked/keep.txt", 1);
    const qint64 perFolder = testenv::allocatedBytes(fx.home / "Downloads/unpacked/d0");
    ASSERT_GT(perFolder, 0);
    const QString journal = fx.home / "removals.journal";
    // The candidate judged when the journal is read: the removal measures the list again first,
    // judging each, then judges each again just before it goes.
    constexpr int kLookAt = kFolders + 1800;
    int judged = 0;
    int goneThen = -1;
    QList<RemovalJournal::Record> then;
    fx.admit = [&](const QString&) {
        if (++judged == kLookAt) {
            goneThen = kFolders - int(QDir(fx.home / "Downloads/unpacked").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
            QFile file(journal);
            if (file.open(QIODevice::ReadOnly)) then = RemovalJournal::parse(file.readAll());
        }
        return true;
    };
    const MaintenanceService service(fx.environment());
    const SweepPlan plan = service.planSweep();
    judged = 0;
    testenv::runStopped(
        journal, testenv::StopsAt::beforeTheLedger,
        [&] { (void)service.sweepForGood(plan, yesTo(platform::IrreversibleAct::permanentDelete)); }, [] {});
    ASSERT_GE(judged, kLookAt);
    ASSERT_EQ(goneThen, kLookAt - kFolders - 1);
    ASSERT_EQ(then.size(), 1);
    EXPECT_FALSE(then[0].ended);
    EXPECT_LE(then[0].entries, goneThen);
    EXPECT_GE(then[0].entries, goneThen - RemovalJournal::kBatchEntries);
    EXPECT_GT(then[0].entries, 0);
    EXPECT_EQ(then[0].items, then[0].entries);
    EXPECT_EQ(then[0].bytes, then[0].entries * perFolder);
}

// The real guard approves only what its cleaning rules call disposable: the user's own empty
// folders and links in Downloads and Documents are theirs and stay, while what lies below a
// safe-to-clean marker (a build's intermediates, the cache home) goes.
TEST(Sweep, TheRealGuardSweepsOnlyWhatItsCleaningRulesCallDisposable) {
    SweepFixture fx;
    platform::SettingsStore store(fx.home / "settings.conf");
    SafetyGuard guard(fx.home.path(), &store);
    store.setStringList(SafetyGuard::ignorePathsKey, {fx.home / "Documents/app/build/intermediates/ignored"});
    const struct {
        const char* folder;
        bool swept;
    } cases[] = {
        {"Documents/My Empty Project", false},
        {"Downloads/plainEmpty/nested", false},
        {"Documents/app/build/intermediates/empty/deeper", true},
        {"Documents/app/build/intermediates/ignored/empty", false},  // the user's ignore list holds
        {".cache/tool/empty", true},
        {".ssh/emptyButProtected", false},  // a protected place stays, root or not
    };
    for (const auto& c : cases) fx.home.makeDir(c.folder);
    ASSERT_TRUE(fx.link(fx.home / "Documents/gone.pdf", "Documents/brokenLink"));
    ASSERT_TRUE(fx.link(fx.home / "gone.o", "Documents/app/build/intermediates/brokenLink"));
    fx.roots << fx.home / ".ssh" << fx.home / ".cache";
    MaintenanceService::Environment env;
    env.home = fx.home.path();
    env.sweepRoots = fx.roots;
    MaintenanceService::judgeSweepBy(env, guard);
    const SweepResult result = forGood(MaintenanceService(env));
    for (const auto& c : cases) EXPECT_EQ(!fx.exists(c.folder), c.swept) << c.folder;
    EXPECT_TRUE(fx.exists("Documents/My Empty Project"));
    EXPECT_TRUE(fx.exists("Documents/brokenLink"));  // the user's own link, broken or not
    EXPECT_FALSE(fx.exists("Documents/app/build/intermediates/brokenLink"));
    EXPECT_FALSE(fx.exists(".cache/tool"));  // emptied by the sweep, so swept too
    EXPECT_TRUE(fx.exists(".cache"));        // a root stays
    EXPECT_TRUE(fx.exists("Documents/app/build"));
    EXPECT_EQ(result.symlinks, 1);
}

// An empty folder whose name is not UTF-8 is listed and removed by its own bytes, in both modes,
// while its neighbour whose UTF-8 name shows as the same text (and holds a file) stays.
TEST(Sweep, AnEmptyFolderWhoseNameIsNotUtf8IsSweptByItsBytes) {
    for (const bool toTrash : {false, true}) {
        SCOPED_TRACE(toTrash ? "to the Trash" : "for good");
        SweepFixture fx;
        const QByteArray documents = QFile::encodeName(fx.home / "Documents");
        const QByteArray odd = documents + "/emp\xffty";
        const QByteArray neighbour = documents + "/emp\xEF\xBF\xBDty";
        fx.home.makeDir("Documents");
        fx.home.makeDir("Downloads");
        ASSERT_EQ(::mkdir(odd.constData(), 0700), 0);
        ASSERT_EQ(::mkdir(neighbour.constData(), 0700), 0);
        ASSERT_EQ(::close(::open((neighbour + "/keep.txt").constData(), O_CREAT | O_WRONLY, 0600)), 0);
        platform::SettingsStore store(fx.home / "settings.conf");
        SafetyGuard guard(fx.home.path(), &store);
        TrashEngine engine(guard, fx.home / ".local/share/Trash");
        MaintenanceService::Environment env;
        env.home = fx.home.path();
        env.sweepRoots = fx.roots;
        env.admitSweepCandidate = fx.admit;
        env.trashSweepEntries = [&](const QList<ScannedItem>& items) {
            return engine.cleanItems(items, DeletionMode::moveToTrash, true, false);
        };
        const MaintenanceService service(env);
        const SweepPlan plan = service.planSweep();
        ASSERT_EQ(plan.entries.size(), 1);
        EXPECT_EQ(plan.entries[0].exactPath(), odd);
        // The card, the question and the result (and the toast that carries it) name it by its
        // bytes, made visible: never by the replacement character its neighbour really holds.
        const QString shown = QStringLiteral("emp\\xFFty");
        for (const QString& text : {MaintenanceService::planText(plan), MaintenanceService::questionText(plan)}) {
            EXPECT_TRUE(text.contains(shown)) << text.toStdString();
            EXPECT_FALSE(text.contains(QChar(0xFFFD))) << text.toStdString();
        }
        const SweepResult result =
            toTrash ? service.sweepToTrash(plan)
                    : service.sweepForGood(plan, yesTo(platform::IrreversibleAct::permanentDelete));
        EXPECT_EQ(result.folders, 1);
        EXPECT_EQ(result.left, 0);
        const MaintenanceOutcome outcome = MaintenanceService::sweepOutcome(result, toTrash);
        EXPECT_TRUE(outcome.succeeded);
        EXPECT_TRUE(outcome.text.contains(shown)) << outcome.text.toStdString();
        EXPECT_FALSE(outcome.text.contains(QChar(0xFFFD))) << outcome.text.toStdString();
        struct stat st {};
        EXPECT_NE(::lstat(odd.constData(), &st), 0);
        EXPECT_EQ(::lstat((neighbour + "/keep.txt").constData(), &st), 0);
        if (toTrash) {
            EXPECT_EQ(::lstat((QFile::encodeName(fx.home / ".local/share/Trash/files") + "/emp\xffty").constData(), &st), 0);
        }
    }
}

TEST(Sweep, ABrokenLinkWhoseTargetAppearsBeforeTheUnlinkStays) {
    SweepFixture fx;
    ASSERT_TRUE(fx.link("report.pdf", "Documents/soonWhole"));
    ASSERT_TRUE(fx.link("other.pdf", "Documents/stillBroken"));
    // The target arrives after the link was found broken and judged, just before the removal.
    fx.admit = [&](const QString& path) {
        if (path.endsWith("/soonWhole")) fx.home.writeFile("Documents/report.pdf", 5);
        return true;
    };
    const SweepResult result = fx.sweep();
    EXPECT_EQ(result.symlinks, 1);
    EXPECT_TRUE(fx.exists("Documents/soonWhole"));
    EXPECT_TRUE(QFileInfo(fx.home / "Documents/soonWhole").isSymLink());
    EXPECT_FALSE(fx.exists("Documents/stillBroken"));
}

TEST(Sweep, ADownloadsThatIsALinkIsSweptWhereItLeadsAndNothingBelowIsFollowed) {
    SweepFixture fx;
    testenv::ScratchDir disk;
    disk.makeDir("Downloads/empty/inner");
    disk.writeFile("Downloads/keep/file.txt", 3);
    testenv::ScratchDir elsewhere;
    elsewhere.makeDir("untouched/empty");
    ASSERT_TRUE(fx.link(disk / "Downloads", "Downloads"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), disk / "Downloads/out"));
    const SweepResult result = fx.sweep();
    EXPECT_EQ(result.folders, 2);
    EXPECT_FALSE(QFileInfo::exists(disk / "Downloads/empty"));
    EXPECT_TRUE(QFileInfo::exists(disk / "Downloads/keep/file.txt"));
    EXPECT_TRUE(QFileInfo::exists(elsewhere / "untouched/empty"));  // the link inside was not followed
    EXPECT_TRUE(QFileInfo(fx.home / "Downloads").isSymLink());      // the chosen link itself stays
}

TEST(Sweep, ACrowdedTreeIsSweptWholeButNeverThroughTheLinkOrOnTheMount) {
    testenv::CrowdedTree crowded(testenv::CrowdedTree::kSmallFiles);
    if (crowded.mountReason) GTEST_SKIP() << qPrintable(*crowded.mountReason);
    crowded.dir.makeDir("zz-last/empty");  // past every entry a reader once stopped at
    crowded.dir.makeDir(".dot/empty");     // hidden: never considered
    crowded.outside.makeDir("empty-outside");
    QDir().mkdir(crowded.mountPoint + "/empty-on-mount");
    MaintenanceService::Environment env;
    env.home = crowded.outside.path();
    env.sweepRoots = {crowded.root};
    env.admitSweepCandidate = [](const QString&) { return true; };
    const SweepResult result = forGood(MaintenanceService(env));
    EXPECT_EQ(result.folders, 2);  // zz-last/empty and zz-last
    EXPECT_FALSE(QFileInfo::exists(crowded.dir / "zz-last"));
    EXPECT_TRUE(QFileInfo::exists(crowded.dir / ".dot/empty"));
    EXPECT_TRUE(QFileInfo::exists(crowded.outside / "empty-outside"));
    EXPECT_TRUE(QFileInfo::exists(crowded.mountPoint + "/empty-on-mount"));
    EXPECT_TRUE(QFileInfo::exists(crowded.mountPoint));
}

// xdg-user-dirs marks an unused folder by setting it to the home folder: such a folder, or one
// that is a link to the home folder or names a folder above it, is no user folder, and the sweep
// never reaches the home folder through it. The card says which folders it leaves alone.
TEST(Sweep, AUserFolderThatIsTheHomeFolderIsNoUserFolderAndTheHomeIsNeverSwept) {
    const QString home = testenv::home();
    const QString dirs = home + "/.config/user-dirs.dirs";
    ASSERT_TRUE(QFile::link(home, home + "/Docs"));
    QDir().mkpath(home + "/Pics");
    QDir().mkpath(home + "/EmptyInHome");
    {
        QFile file(dirs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("XDG_DOWNLOAD_DIR=\"$HOME/\"\n"
                   "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"
                   "XDG_MUSIC_DIR=\"/\"\n"
                   "XDG_PICTURES_DIR=\"$HOME/Pics\"\n");
    }
    using platform::UserFolder;
    EXPECT_EQ(platform::userFolder(UserFolder::Downloads), QString()) << "set to the home folder";
    EXPECT_EQ(platform::userFolder(UserFolder::Documents), QString()) << "a link to the home folder";
    EXPECT_EQ(platform::userFolder(UserFolder::Music), QString()) << "a folder holding the home folder";
    EXPECT_EQ(platform::userFolder(UserFolder::Pictures), home + "/Pics");

    const MaintenanceService::Environment env = MaintenanceService::Environment::standard();
    EXPECT_TRUE(env.sweepRoots.isEmpty()) << env.sweepRoots.join(", ").toStdString();
    EXPECT_EQ(env.missingSweepFolders,
              (QList<MissingSweepFolder>{{"Downloads", QString()}, {"Documents", QString()}}));
    const MaintenanceService service(env);
    const SweepPlan plan = service.planSweep();
    EXPECT_TRUE(plan.entries.isEmpty());
    EXPECT_TRUE(MaintenanceService::planText(plan).contains("No Downloads folder: it is set to your home folder"))
        << MaintenanceService::planText(plan).toStdString();
    (void)service.sweepForGood(plan, yesTo(platform::IrreversibleAct::permanentDelete));
    // Even a root that names the home folder through a link sweeps nothing there.
    MaintenanceService::Environment linked = env;
    linked.sweepRoots = {home + "/Docs"};
    linked.admitSweepCandidate = [](const QString&) { return true; };
    (void)forGood(MaintenanceService(linked));
    EXPECT_TRUE(QFileInfo::exists(home + "/EmptyInHome"));
    EXPECT_TRUE(QFileInfo::exists(home + "/Pics"));
    QFile::remove(dirs);
    QFile::remove(home + "/Docs");
}

// The sweep lists what a run removes before it acts, is not ticked for the user, moves what it
// listed to the Trash in the Trash mode, asks through the gate before removing for good, and its
// result names what went (a broken link to a drive that is not plugged in included).
TEST(Sweep, NothingIsListedUntilTheCardIsFirstLookedAt) {
    // The listing walks the user's folders: not when the application starts and makes every
    // screen's state, only once the sweep's card asks for it.
    std::atomic<int> listings{0};
    MaintenanceViewModel::Dependencies deps;
    deps.execute = [](MaintenanceTaskID, DeletionMode) { return MaintenanceOutcome::failure("not this routine"); };
    deps.planSweep = [&listings] {
        ++listings;
        return SweepPlan{{platform::SweptEntry{"/h/Downloads/emptyA", true, {}}}, {}};
    };
    MaintenanceViewModel vm(deps);
    QTest::qWait(100);
    workerPool().waitForDone(5000);
    EXPECT_EQ(listings.load(), 0);
    EXPECT_EQ(vm.sweepPreview(), QStringLiteral("Looking for empty folders and broken links\u2026"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.sweepPreview().contains("emptyA"); }, 5000));
    EXPECT_EQ(listings.load(), 1);
}

TEST(Sweep, ListsFirstTrashesInTheTrashModeAsksBeforeRemovingForGoodAndNamesWhatWent) {
    SweepFixture fx;
    // Below a build's intermediates, a place the guard's cleaning rules call disposable.
    fx.home.makeDir("Downloads/app/build/intermediates/emptyA");
    fx.home.writeFile("Downloads/app/build/intermediates/keep.o", 10);
    fx.home.writeFile("Documents/app/build/intermediates/keep.o", 10);
    ASSERT_TRUE(fx.link("/media/unplugged/photos", "Downloads/app/build/intermediates/photos"));
    TrashingSweep trashing(fx);
    const MaintenanceService& service = trashing.service;
    // The view model lists the sweep again on a worker after each run, reading the settings
    // through the guard: the store and the guard outlive every such worker.
    struct WaitForWorkers {
        ~WaitForWorkers() { workerPool().waitForDone(10000); }
    } waitForWorkers;
    DeletionMode mode = DeletionMode::moveToTrash;
    testenv::NoticeRecorder notices;
    MaintenanceViewModel::Dependencies deps;
    deps.execute = [](MaintenanceTaskID, DeletionMode) { return MaintenanceOutcome::failure("not this routine"); };
    deps.planSweep = [&service] { return service.planSweep(); };
    deps.sweep = [&service](const SweepPlan& plan, std::optional<platform::Consent> yes) {
        return yes ? MaintenanceService::sweepOutcome(service.sweepForGood(plan, *yes), false)
                   : MaintenanceService::sweepOutcome(service.sweepToTrash(plan), true);
    };
    deps.ask = [](const IrreversibleGate::Question& q, IrreversibleGate::OnYes onYes, std::function<void()> onNo) {
        IrreversibleGate::ask(nullptr, q, std::move(onYes), std::move(onNo));
    };
    deps.services.deletionMode = [&mode] { return mode; };
    deps.services.showToast = notices.toastSink();
    deps.services.playSound = notices.soundSink();
    QList<std::pair<qint64, int>> ledger;  // each recorded removal's bytes and items
    deps.services.recordCleanup = [&ledger](const QString& category, qint64 bytes, int items, const QString&, const QString&) {
        EXPECT_EQ(category, "Maintenance");
        ledger.append({bytes, items});
    };
    MaintenanceViewModel vm(deps);
    const int sweep = int(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);
    EXPECT_FALSE(vm.tasks()[sweep].isSelected) << "it may act without a question: never ticked for the user";
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.sweepPreview().contains("emptyA"); }, 5000)) << vm.sweepPreview().toStdString();
    EXPECT_TRUE(vm.sweepPreview().contains("photos"));
    EXPECT_TRUE(fx.exists("Downloads/app/build/intermediates/emptyA"));  // listing removed nothing

    // The Trash mode: what the card listed goes to the Trash, and the result names it.
    vm.runSingleTask(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.tasks()[sweep].isRunning; }, 5000));
    EXPECT_FALSE(fx.exists("Downloads/app/build/intermediates/emptyA"));
    EXPECT_FALSE(fx.exists("Downloads/app/build/intermediates/photos"));
    EXPECT_EQ(QDir(fx.home / ".local/share/Trash/files").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(), 2);
    ASSERT_TRUE(vm.tasks()[sweep].resultMessage.has_value());
    const QString moved = *vm.tasks()[sweep].resultMessage;
    EXPECT_TRUE(moved.startsWith("Moved to the Trash 1 empty folder and 1 broken link: ")) << moved.toStdString();
    EXPECT_TRUE(moved.contains("photos")) << "a broken link that went is named";
    // In the ledger, with the two entries it moved.
    ASSERT_EQ(ledger.size(), 1);
    EXPECT_EQ(ledger[0].second, 2);

    // The permanent mode: the question lists what goes and nothing goes before the yes.
    mode = DeletionMode::permanentDelete;
    fx.home.makeDir("Documents/app/build/intermediates/emptyB");
    vm.runSingleTask(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);
    ASSERT_TRUE(QTest::qWaitFor([] { return openIrreversibleQuestion() != nullptr; }, 5000)) << "nothing was asked";
    EXPECT_TRUE(openIrreversibleQuestion()->text().contains("emptyB")) << openIrreversibleQuestion()->text().toStdString();
    EXPECT_EQ(openIrreversibleQuestion()->defaultButton()->text(), "Cancel");
    EXPECT_TRUE(fx.exists("Documents/app/build/intermediates/emptyB"));
    ASSERT_TRUE(declineIrreversibleQuestion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.tasks()[sweep].isRunning; }, 5000));
    EXPECT_TRUE(fx.exists("Documents/app/build/intermediates/emptyB"));
    struct stat folderStat {};
    ASSERT_EQ(::lstat(QFile::encodeName(fx.home / "Documents/app/build/intermediates/emptyB").constData(), &folderStat), 0);
    vm.runSingleTask(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);
    ASSERT_TRUE(QTest::qWaitFor([] { return openIrreversibleQuestion() != nullptr; }, 5000));
    ASSERT_TRUE(answerIrreversibleQuestion());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.tasks()[sweep].isRunning; }, 5000));
    EXPECT_FALSE(fx.exists("Documents/app/build/intermediates/emptyB"));
    ASSERT_TRUE(vm.tasks()[sweep].resultMessage.has_value());
    EXPECT_TRUE(vm.tasks()[sweep].resultMessage->startsWith("Deleted permanently 1 empty folder: "))
        << vm.tasks()[sweep].resultMessage->toStdString();
    // The folder's own blocks went with it, and are in the ledger.
    ASSERT_EQ(ledger.size(), 2);
    EXPECT_EQ(ledger[1].first, qint64(folderStat.st_blocks) * 512);
    EXPECT_EQ(ledger[1].second, 1);
}

// A user folder set to a folder that holds the home folder ("/", "$HOME/..") is no user folder
// either, and the card gives that reason, not "set to your home folder".
TEST(Sweep, AUserFolderSetAboveTheHomeFolderIsNamedForWhatItIs) {
    const QString home = testenv::home();
    const QString dirs = home + "/.config/user-dirs.dirs";
    QDir().mkpath(home + "/.config");
    const struct {
        const char* setting;
        QString reason;
    } cases[] = {
        {"/", "No Downloads folder: it is set to " + testenv::named("/") + ", a folder that holds your home folder, which is never swept."},
        {"$HOME/..", "No Downloads folder: it is set to " + testenv::named(QDir::cleanPath(home + "/..")) +
                         ", a folder that holds your home folder, which is never swept."},
        {"$HOME/", "No Downloads folder: it is set to your home folder, which is never swept."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        {
            QFile file(dirs);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray("XDG_DOWNLOAD_DIR=\"") + c.setting + "\"\n");
        }
        const MaintenanceService::Environment env = MaintenanceService::Environment::standard();
        ASSERT_FALSE(env.missingSweepFolders.isEmpty());
        EXPECT_EQ(env.missingSweepFolders.front().name, "Downloads");
        const QString text = MaintenanceService::planText(MaintenanceService(env).planSweep());
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
    }
    QFile::remove(dirs);
}

// The card lists again each time the screen comes into view, so a run acts on what is there; and
// a run acts only on what the card showed: what appeared since is listed and said, not removed.
TEST(Sweep, TheCardListsAgainWhenShownAndARunActsOnlyOnTheListShown) {
    SweepFixture fx;
    // Below a build's intermediates, a place the guard's cleaning rules call disposable.
    fx.home.makeDir("Downloads/app/build/intermediates/first");
    fx.home.writeFile("Downloads/app/build/intermediates/keep.o", 10);
    fx.home.writeFile("Documents/app/build/intermediates/keep.o", 10);
    TrashingSweep trashing(fx);
    const MaintenanceService& service = trashing.service;
    struct WaitForWorkers {
        ~WaitForWorkers() { workerPool().waitForDone(10000); }
    } waitForWorkers;
    MaintenanceViewModel::Dependencies deps;
    deps.execute = [](MaintenanceTaskID, DeletionMode) { return MaintenanceOutcome::failure("not this routine"); };
    deps.planSweep = [&service] { return service.planSweep(); };
    deps.sweep = [&service](const SweepPlan& plan, std::optional<platform::Consent>) {
        return MaintenanceService::sweepOutcome(service.sweepToTrash(plan), true);
    };
    deps.services.deletionMode = [] { return DeletionMode::moveToTrash; };
    MaintenanceViewModel vm(deps);
    const int sweep = int(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);
    MaintenanceView view(&vm);
    view.resize(900, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.sweepPreview().contains("first"); }, 5000)) << vm.sweepPreview().toStdString();

    // New empty folders and a broken link appear while another screen is shown.
    view.hide();
    fx.home.makeDir("Downloads/app/build/intermediates/second");
    fx.home.makeDir("Documents/app/build/intermediates/third");
    ASSERT_TRUE(fx.link(fx.home / "nowhere", "Downloads/app/build/intermediates/dangling"));
    view.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.sweepPreview().contains("third"); }, 5000)) << vm.sweepPreview().toStdString();
    EXPECT_TRUE(vm.sweepPreview().contains("dangling"));
    vm.runSingleTask(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.tasks()[sweep].isRunning; }, 5000));
    for (const char* gone : {"Downloads/app/build/intermediates/first", "Downloads/app/build/intermediates/second",
                             "Documents/app/build/intermediates/third", "Downloads/app/build/intermediates/dangling"})
        EXPECT_FALSE(fx.exists(gone)) << gone;

    // Something appears after the card was drawn and before the run: it is listed and said, and
    // stays until a run that shows it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.sweepPreview().startsWith("Nothing to remove now."); }, 5000));
    fx.home.makeDir("Downloads/app/build/intermediates/late");
    vm.runSingleTask(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.tasks()[sweep].isRunning; }, 5000));
    EXPECT_TRUE(fx.exists("Downloads/app/build/intermediates/late"));
    ASSERT_TRUE(vm.tasks()[sweep].resultMessage.has_value());
    EXPECT_EQ(*vm.tasks()[sweep].resultMessage,
              "1 entry found since the list was shown is listed now and not removed: run the sweep again to remove it.");
    EXPECT_TRUE(vm.sweepPreview().contains("late"));
    vm.runSingleTask(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.tasks()[sweep].isRunning; }, 5000));
    EXPECT_FALSE(fx.exists("Downloads/app/build/intermediates/late"));
}

// The question before a sweep for good says what its removal loses: the warning about links only
// where a link goes.
TEST(Sweep, TheQuestionWarnsOfLinksOnlyWhereALinkGoes) {
    const QString home = platform::homeDirectory();
    const platform::SweptEntry folder{home + "/Downloads/empty", true, {}};
    const platform::SweptEntry link{home + "/Downloads/gone", false, {}};
    struct Case {
        QList<platform::SweptEntry> entries;
        bool warnsOfLinks;
    };
    for (const Case& c : {Case{{folder}, false}, Case{{link}, true}, Case{{folder, link}, true}}) {
        const QString question = MaintenanceService::questionText(SweepPlan{c.entries, {}});
        SCOPED_TRACE(question.toStdString());
        EXPECT_EQ(question.contains("broken link cannot be made again"), c.warnsOfLinks);
        EXPECT_TRUE(question.endsWith("This cannot be undone."));
    }
}

// A sweep that removed part of its list (a folder written to before its turn stays) is partly
// done: its toast and row say so and name what stayed, and a run of all counts it as partly done,
// never as a routine that could not run.
TEST(Sweep, ASweepThatKeptPartOfItsListIsPartlyDoneAndNamesWhatStayed) {
    SweepFixture fx;
    const MaintenanceService service(fx.environment());
    // The view model lists the sweep again on a worker after each run: the service outlives it.
    struct WaitForWorkers {
        ~WaitForWorkers() { workerPool().waitForDone(10000); }
    } waitForWorkers;
    testenv::NoticeRecorder notices;
    MaintenanceViewModel::Dependencies deps;
    deps.execute = [](MaintenanceTaskID, DeletionMode) { return MaintenanceOutcome::failure("not this routine"); };
    deps.planSweep = [&service] { return service.planSweep(); };
    deps.sweep = [&service](const SweepPlan& plan, std::optional<platform::Consent> yes) {
        return MaintenanceService::sweepOutcome(service.sweepForGood(plan, *yes), false);
    };
    deps.ask = [](const IrreversibleGate::Question& q, IrreversibleGate::OnYes onYes, std::function<void()> onNo) {
        IrreversibleGate::ask(nullptr, q, std::move(onYes), std::move(onNo));
    };
    deps.services.deletionMode = [] { return DeletionMode::permanentDelete; };
    deps.services.showToast = notices.toastSink();
    deps.services.playSound = notices.soundSink();
    MaintenanceViewModel vm(deps);
    const int sweep = int(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);

    // Lists both folders, then one of them is written to while the question is open.
    const auto sweepWhileOneIsWrittenTo = [&](const QString& stale, const QString& racing, const std::function<void()>& run) {
        fx.home.makeDir("Downloads/" + stale);
        fx.home.makeDir("Downloads/" + racing);
        run();
        if (!QTest::qWaitFor([] { return openIrreversibleQuestion() != nullptr; }, 5000)) return false;
        fx.home.writeFile("Downloads/" + racing + "/arrived.part", 1);
        return answerIrreversibleQuestion() &&
               QTest::qWaitFor([&] { return !vm.isRunningAll() && !vm.tasks()[sweep].isRunning; }, 5000);
    };
    ASSERT_TRUE(sweepWhileOneIsWrittenTo("stale", "racing", [&] { vm.runSingleTask(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks); }));
    EXPECT_FALSE(fx.exists("Downloads/stale"));
    EXPECT_TRUE(fx.exists("Downloads/racing/arrived.part"));
    ASSERT_EQ(notices.toasts.size(), 1);
    const testenv::Toast& toast = notices.toasts.first();
    EXPECT_EQ(toast.title, "Task Partly Done");
    const QString stayed = toast.message.mid(toast.message.indexOf("stayed"));
    EXPECT_TRUE(toast.message.startsWith("Deleted permanently 1 empty folder: ")) << toast.message.toStdString();
    EXPECT_TRUE(stayed.contains("racing")) << "what stayed is named: " << toast.message.toStdString();
    EXPECT_FALSE(stayed.contains("stale")) << toast.message.toStdString();
    EXPECT_EQ(SystemScreenRules::rowStatus(vm.tasks()[sweep]), SystemScreenRules::RowStatus::partlyDone);

    notices.toasts.clear();
    vm.selectAll(false);
    vm.toggleTaskSelection(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);
    ASSERT_TRUE(sweepWhileOneIsWrittenTo("stale2", "racing2", [&] { vm.runSelectedTasks(); }));
    EXPECT_FALSE(fx.exists("Downloads/stale2"));
    ASSERT_FALSE(notices.toasts.isEmpty());
    EXPECT_EQ(notices.toasts.last().line(), "Maintenance Partly Done | 1 optimization routine was partly done. | failed");
}

// The question's title names what its list holds, counted as the user is shown it (a folder that
// goes whole with a link in it lists a link too); and the user's own No at it is their choice, not
// a failure: no "Task Failed" toast, a row that says what was kept, and a run of all that counts
// it apart from the routines that could not run.
TEST(Sweep, TheQuestionIsTitledByWhatItListsAndANoIsNoFailure) {
    const QString home = platform::homeDirectory();
    const platform::SweptEntry folder{home + "/Downloads/empty", true, {}};
    const platform::SweptEntry chain{home + "/Downloads/chain", true, {}, 3, 0};
    const platform::SweptEntry link{home + "/Downloads/gone", false, {}};
    const platform::SweptEntry otherLink{home + "/Downloads/gone2", false, {}};
    const platform::SweptEntry holdingLink{home + "/Downloads/holds", true, {}, 0, 1};
    const struct {
        QList<platform::SweptEntry> entries;
        const char* title;
    } cases[] = {
        {{folder}, "Delete Empty Folder?"},
        {{chain}, "Delete Empty Folders?"},
        {{link}, "Delete Broken Link?"},
        {{link, otherLink}, "Delete Broken Links?"},
        {{folder, link}, "Delete Empty Folders and Broken Links?"},
        {{holdingLink}, "Delete Empty Folders and Broken Links?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        testenv::NoticeRecorder notices;
        MaintenanceViewModel::Dependencies deps;
        deps.execute = [](MaintenanceTaskID, DeletionMode) { return MaintenanceOutcome::failure("not this routine"); };
        deps.planSweep = [&c] { return SweepPlan{c.entries, {}}; };
        int removals = 0;
        deps.sweep = [&removals](const SweepPlan&, std::optional<platform::Consent>) {
            ++removals;
            return MaintenanceOutcome::success("removed");
        };
        QStringList titles;
        deps.ask = [&titles](const IrreversibleGate::Question& q, IrreversibleGate::OnYes, std::function<void()> onNo) {
            titles << q.title;
            onNo();
        };
        deps.services.deletionMode = [] { return DeletionMode::permanentDelete; };
        deps.services.showToast = notices.toastSink();
        deps.services.playSound = notices.soundSink();
        MaintenanceViewModel vm(deps);
        const int sweep = int(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);
        vm.runSingleTask(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !titles.isEmpty() && !vm.tasks()[sweep].isRunning; }, 5000));
        EXPECT_EQ(titles, QStringList{c.title});
        EXPECT_EQ(removals, 0);
        EXPECT_TRUE(notices.toasts.isEmpty()) << notices.toasts.first().line().toStdString();
        EXPECT_EQ(SystemScreenRules::rowStatus(vm.tasks()[sweep]), SystemScreenRules::RowStatus::nothingToDo);
        EXPECT_EQ(SystemScreenRules::rowStatusText(vm.tasks()[sweep]), MaintenanceService::declinedText());

        vm.selectAll(false);
        vm.toggleTaskSelection(MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks);
        vm.runSelectedTasks();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isRunningAll(); }, 5000));
        ASSERT_EQ(notices.toasts.size(), 1);
        EXPECT_EQ(notices.toasts.first().text(), "Nothing Removed | 1 optimization routine was left undone at your answer.");
    }
}
