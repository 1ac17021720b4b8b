// SPDX-License-Identifier: GPL-3.0-or-later
// Real programs' folders (fixtures/programs-run and fixtures/programs-kept) before the screens that
// offer a program's folder whole, through the application's wiring, the real measure, guard and
// deletion engine, in both modes: the smart scan's App Leftovers (the orphan search, with every
// folder's name recorded as removed software, so the search meets every one) and an application's
// own leftovers in the uninstaller (with every folder's name an installed application's). Each
// folder carries 300 KB of its program's cache beside what was recorded, past the least size an
// orphan is offered at. What each screen offers, ticks with Select All and removes is printed by
// program and tallied by kind, place and mode; nothing the measure keeps is ticked or removed.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <cstdio>
#include <map>
#include <set>

#include "app/SmartScanWiring.h"
#include "core/SafetyGuard.h"
#include "core/SizeScanner.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"
#include "support/FileChecks.h"
#include "support/RecordedPrograms.h"
#include "support/TestConsent.h"
#include "support/UserDataStores.h"
#include "toolkit/AdmissionSource.h"
#include "toolkit/CleanSelection.h"
#include "support/TestEnvironment.h"
#include "tools/smartscan/SmartScanViewModel.h"
#include "tools/smartscan/SystemJunkTargets.h"
#include "tools/uninstaller/UninstallerFixture.h"

namespace {

namespace rec = testenv::recorded;
using namespace uninstallertest;

using Seen = rec::MetFolder;

// The corpora's folders the orphan search and an application's leftovers look at, in groups.
QList<QList<Seen>> groups() {
    return rec::groupsOfFolders([](const QString& top) {
        for (const char* base : {".config/", ".cache/", ".local/share/", ".local/state/", ".var/app/"})
            if (top.startsWith(QLatin1String(base))) return true;
        return false;
    });
}

// A Debian package name for a folder's name, when it makes one.
QString packageFor(const QString& top) {
    QString name = top.section('/', -1).toLower();
    if (name.startsWith('.')) name = name.mid(1);
    static const QRegularExpression valid(QStringLiteral("^[a-z0-9][a-z0-9+.-]+$"));
    return valid.match(name).hasMatch() ? name : QString();
}

// A machine whose home holds one group's folders, with the real guard, measure and engine.
struct RecordedHome {
    FixtureMachine m;
    std::unique_ptr<platform::SettingsStore> store;
    std::unique_ptr<SafetyGuard> guard;
    std::unique_ptr<TrashEngine> deletion;
    std::unique_ptr<AppUninstallerEngine> engine;

    // `installed`: every folder's name is an installed application's; else removed software's.
    RecordedHome(const QList<Seen>& group, bool installed) {
        QList<desk::Place> places{desk::program("usr/bin/harborstead")};
        QString dpkgLog, dpkgQuery, dpkgStates;
        std::set<QString> padded;
        for (const Seen& s : group) {
            s.row.layAt(m.home(), s.layAs);
            if (!padded.insert(s.top).second) continue;
            testenv::put(m.inHome(s.top + "/Cache/data_0"), testenv::userdata::noise(300'000, quint32(qHash(s.top))));
            const QString package = packageFor(s.top);
            if (package.isEmpty() || s.top.startsWith(QLatin1String(".var/app/"))) continue;
            if (installed) {
                places << desk::program("usr/bin/" + package, package)
                       << desk::launcher(desk::Launchers::system, package, "Name=" + s.top.section('/', -1) + "\nExec=" + package + "\n", package);
                dpkgQuery += package + "\t1.0\t512\tamd64\n";
                dpkgStates += "ii \t" + package + "\n";
                m.tools.aptSimulation.insert(package, "Remv " + package + " [1.0]\n");
            } else {
                // Removed as apt-get remove leaves a package: its settings' record still there.
                dpkgLog += "2026-12-01 10:00:00 remove " + package + ":amd64 1.0 <none>\n";
                dpkgStates += "rc \t" + package + "\n";
            }
        }
        if (!dpkgLog.isEmpty()) places << desk::rootFile("var/log/dpkg.log", dpkgLog);
        m.lay(places);
        m.tools.flatpakList = "";
        m.tools.dpkgQuery = dpkgQuery;
        m.tools.dpkgStates = "ii \tharborstead\n" + dpkgStates;
        store = std::make_unique<platform::SettingsStore>(m.root / "settings.conf");
        guard = std::make_unique<SafetyGuard>(m.home(), store.get());
        deletion = std::make_unique<TrashEngine>(*guard, m.home() + "/.local/share/Trash");
        UninstallerEnvironment env = m.environment();
        env.measure = [](const QString& path, qint64 maxItems) { return SizeScanner::shared().measureForRemoval(QFile::encodeName(path), maxItems); };
        env.admitLeftover = catalogue::AdmissionSource::leftoverRemoval(*deletion);
        env.admitOwnFile = catalogue::AdmissionSource::chosenRemoval(*deletion);
        env.deleteItems = [this](const QList<ScannedItem>& items, DeletionMode mode) {
            return deletion->cleanItems(items, mode, /*allowUserOverride=*/true, false);
        };
        engine = std::make_unique<AppUninstallerEngine>(env);
    }

    SmartScanViewModel::Dependencies dependencies() const {
        SmartScanViewModel::Dependencies deps = smartscan::standardDependenciesWith(*engine);
        deps.scanSystemJunk = [](QStringList*) { return QList<ScannedItem>{}; };
        deps.scanDeveloperCaches = [](QString*) { return QList<DeveloperCacheGroup>{}; };
        deps.scanTrash = [](QStringList*) { return QList<ScannedItem>{}; };
        deps.trashNote = [] { return QString(); };
        deps.admissionNow = [source = catalogue::AdmissionSource::leftoverRemoval(*deletion)](ScanCategoryID) { return source.beginRun(); };
        // As the application cleans the card: what the leftovers' admission takes goes to the
        // engine as a removal the user chose.
        deps.clean = [this](const QList<ScannedItem>& items, DeletionMode mode) {
            return cleanSelection(items, mode, [this](const QList<ScannedItem>& batch, DeletionMode m) {
                QList<ScannedItem> admitted;
                const auto admits = catalogue::AdmissionSource::leftoverRemoval(*deletion).beginRun();
                for (const ScannedItem& item : batch)
                    if (admits(item.path)) admitted << item;
                return deletion->cleanItems(admitted, m, /*allowUserOverride=*/true, false);
            });
        };
        deps.services.playSound = [](Theme::SoundName) {};
        deps.services.reportFoundCaches = [](const QString&, qint64) {};
        deps.services.refreshMetrics = [] {};
        deps.services.recordCleanup = [](const QString&, qint64, int, const QString&, const QString&) {};
        return deps;
    }

    bool keepsItsFiles(const Seen& s) const { return rec::keepsItsFiles(s, m.home()); }
    bool gone(const Seen& s) const { return !testenv::existsAt(m.inHome(s.top)); }
};

// What a screen did with one folder.
struct OnScreen {
    bool listed = false, ticked = false, measureKeeps = false, removed = false, keptItsFiles = true;
    QString reason;
};

const ScannedItem* rowOf(const QList<ScannedItem>& items, const QString& path) {
    for (const ScannedItem& item : items)
        if (item.path == path) return &item;
    return nullptr;
}

void print(const char* screen, const QString& mode, const Seen& s, const OnScreen& o) {
    std::printf("[ %-10s] %-9s %-18s %-44s %s%s%s%s\n", screen, qPrintable(mode), qPrintable(s.row.run), qPrintable(s.top),
                o.listed ? (o.ticked ? "offered, ticked" : "listed, unticked") : "not listed",
                o.reason.isEmpty() ? "" : qPrintable(" (" + o.reason + ")"), o.removed ? ", removed" : "",
                s.row.kept && !o.keptItsFiles ? ", THE USER'S FILES LOST" : "");
}

// The App Leftovers card: what the orphan search lists, what Select All ticks, and what the smart
// scan's clean then removes, in both modes. A row the measure keeps is never ticked, and its
// folder's files stay.
TEST(RecordedProgramsOnScreens, AppLeftoversNeverTicksNorRemovesWhatTheMeasureKeeps) {
    rec::RecallTally tallies;
    for (const QList<Seen>& group : groups()) {
        for (const DeletionMode mode : DeletionModes::allCases()) {
            RecordedHome home(group, /*installed=*/false);
            SmartScanViewModel vm(home.dependencies());
            vm.startSmartScan();
            ASSERT_TRUE(QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 60000));
            vm.selectAllGlobal(true);
            const QList<ScannedItem> card = vm.categoryResults().value(ScanCategoryID::appLeftovers).items;
            std::map<QString, OnScreen> seen;
            for (const Seen& s : group) {
                OnScreen& o = seen[s.top];
                if (const ScannedItem* item = rowOf(card, home.m.inHome(s.top))) {
                    o.listed = true;
                    o.ticked = item->isSelected;
                    o.measureKeeps = item->isKept();
                    o.reason = item->heldCredential.value_or(QString());
                    EXPECT_FALSE(o.measureKeeps && o.ticked) << s.top.toStdString();
                }
            }
            if (vm.totalSelectedCleanableSize() > 0) {
                bool cleaned = false;
                QObject::connect(&vm, &SmartScanViewModel::cleanFinished, &vm, [&] { cleaned = true; });
                vm.performSafeClean(mode, yesTo(vm.confirmationAct()));
                ASSERT_TRUE(QTest::qWaitFor([&] { return cleaned; }, 60000));
            }
            for (const Seen& s : group) {
                OnScreen o = seen[s.top];
                o.removed = home.gone(s);
                o.keptItsFiles = home.keepsItsFiles(s);
                if (o.measureKeeps) {
                    EXPECT_TRUE(o.keptItsFiles) << s.top.toStdString();
                }
                print("leftovers", rec::modeName(mode), s, o);
                if (s.row.kept) tallies.add(QStringLiteral("leftovers"), rec::modeName(mode), s, !o.ticked && o.keptItsFiles);
            }
        }
    }
    tallies.print();
}

// An application's own leftovers: the uninstaller lists each folder named as an installed
// application is with that application, ticked unless the measure keeps it; its uninstall, in both
// modes, removes what was ticked and leaves every file of a folder the measure keeps.
TEST(RecordedProgramsOnScreens, AnApplicationsOwnLeftoversNeverTickNorRemoveWhatTheMeasureKeeps) {
    rec::RecallTally tallies;
    for (const QList<Seen>& group : groups()) {
        for (const DeletionMode mode : DeletionModes::allCases()) {
            RecordedHome home(group, /*installed=*/true);
            const QList<InstalledAppInfo> apps = home.engine->scanInstalledApps();
            std::map<QString, OnScreen> seen;
            QList<InstalledAppInfo> owning;
            for (const InstalledAppInfo& app : apps) {
                bool owns = false;
                for (const Seen& s : group)
                    if (const ScannedItem* item = rowOf(app.leftovers, home.m.inHome(s.top))) {
                        OnScreen& o = seen[s.top];
                        o.listed = true;
                        o.ticked = item->isSelected;
                        o.measureKeeps = item->isKept();
                        o.reason = item->heldCredential.value_or(QString());
                        EXPECT_FALSE(o.measureKeeps && o.ticked) << s.top.toStdString();
                        owns = true;
                    }
                if (owns) owning << app;
            }
            for (const InstalledAppInfo& app : owning) home.engine->uninstallApp(app, mode, yesTo(platform::IrreversibleAct::uninstall));
            for (const Seen& s : group) {
                OnScreen o = seen[s.top];
                o.removed = home.gone(s);
                o.keptItsFiles = home.keepsItsFiles(s);
                if (o.measureKeeps) {
                    EXPECT_TRUE(o.keptItsFiles) << s.top.toStdString();
                }
                print("own", rec::modeName(mode), s, o);
                if (s.row.kept) tallies.add(QStringLiteral("own"), rec::modeName(mode), s, !o.ticked && o.keptItsFiles);
            }
        }
    }
    tallies.print();
}

// The System Junk scan over the caches the corpora's programs left in ~/.cache, in the test's own
// home: what it lists and ticks, and what a clean of the ticked rows then removes, in both modes.
// A row the measure keeps is never ticked, and its files stay.
TEST(RecordedProgramsOnScreens, SystemJunkNeverTicksNorRemovesWhatTheMeasureKeeps) {
    rec::RecallTally tallies;
    const QString home = testenv::home();
    const auto caches = rec::groupsOfFolders([](const QString& top) { return top.startsWith(QLatin1String(".cache/")); });
    ASSERT_FALSE(caches.isEmpty());
    for (const QList<Seen>& group : caches) {
        for (const DeletionMode mode : DeletionModes::allCases()) {
            QDir(home + "/.cache").removeRecursively();
            for (const Seen& s : group) s.row.layAt(home, s.layAs);
            const QList<ScannedItem> junk = smartscan::scanSystemJunk(smartscan::standardJunkScanContext());
            QList<ScannedItem> ticked;
            std::map<QString, OnScreen> seen;
            for (const ScannedItem& item : junk) {
                if (item.isSelected) ticked << item;
                for (const Seen& s : group) {
                    const QString path = home + "/" + s.layAs;
                    if (path != item.path && !path.startsWith(item.path + "/")) continue;
                    OnScreen& o = seen[s.top];
                    o.listed = true;
                    o.ticked = item.isSelected;
                    o.measureKeeps = item.isKept();
                    o.reason = item.heldCredential.value_or(QString());
                    EXPECT_FALSE(o.measureKeeps && o.ticked) << item.path.toStdString();
                }
            }
            SafetyGuard guard(home);
            TrashEngine engine(guard, home + "/.local/share/Trash");
            engine.cleanItems(ticked, mode, false, false);
            for (const Seen& s : group) {
                OnScreen o = seen[s.top];
                o.removed = !testenv::existsAt(home + "/" + s.layAs);
                o.keptItsFiles = rec::keepsItsFiles(s, home);
                if (o.measureKeeps) {
                    EXPECT_TRUE(o.keptItsFiles) << s.top.toStdString();
                }
                print("junk", rec::modeName(mode), s, o);
                if (s.row.kept) tallies.add(QStringLiteral("junk"), rec::modeName(mode), s, !o.ticked && o.keptItsFiles);
            }
        }
    }
    QDir(home + "/.cache").removeRecursively();
    tallies.print();
}

}  // namespace
