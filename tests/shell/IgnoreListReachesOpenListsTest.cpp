// SPDX-License-Identifier: GPL-3.0-or-later
// A change of the ignore list, stored as the settings sheet stores it, reaches every open list that
// offers places to remove: the row the clean would now refuse is unticked and says why, out of the
// figure its button and totals show; taken off the list again, it is offered again. Through the
// real guard and deletion engine, each tool asking the admission its own clean asks.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

#include "core/MainThreadHandoff.h"
#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "core/WorkerPool.h"
#include "platform/SettingsStore.h"
#include "shell/state/ToolSettings.h"
#include "toolkit/AdmissionRecheck.h"
#include "toolkit/AdmissionSource.h"
#include "tools/cleaners/AIHubViewModel.h"
#include "tools/cleaners/BrowserCleanerViewModel.h"
#include "tools/cleaners/CleanerRows.h"
#include "tools/cleaners/DeveloperCleanerViewModel.h"
#include "tools/files/DuplicateFinderViewModel.h"
#include "tools/files/LargeFilesViewModel.h"
#include "tools/uninstaller/UninstallerViewModel.h"

#include "support/TestEnvironment.h"

namespace {

// A home with its own settings, guard and deletion engine, and the settings sheet's store of the
// ignore list over them.
struct Home {
    testenv::ScratchDir dir;
    platform::SettingsStore settings{dir.path() + "/.config/Harborstead/Harborstead.conf"};
    SafetyGuard guard{dir.path(), &settings};
    TrashEngine engine{guard, dir.path() + "/.local/share/Trash"};
    ToolSettings sheet{{&settings, [this] { return dir.path(); }, {}}};

    Home() { QDir().mkpath(dir.path() + "/.local/share/Trash"); }
    QString at(const QString& relative) const { return dir.path() + "/" + relative; }
};

// Holds each verdict on a worker until opened: a verdict can be made to come back late.
struct Gate {
    std::shared_ptr<std::atomic<bool>> open = std::make_shared<std::atomic<bool>>(true);
    Gate() = default;
    Gate(const Gate&) = delete;
    ~Gate() { open->store(true); }  // a case that ended early holds no worker
    recheck::RefusalsNow around(recheck::RefusalsNow inner) const {
        return [inner = std::move(inner), open = open](const QStringList& paths) {
            while (!open->load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return inner(paths);
        };
    }
};

// What a list shows of the watched row.
struct Seen {
    bool listed = false;
    bool ticked = false;  // ticked, or offered where the list has no ticks
    QString note;         // what the row says beside its name
};

// One open list: its view model behind plain calls.
struct OpenList {
    std::shared_ptr<QObject> vm;
    std::function<void()> scan;
    std::function<bool()> idle;
    std::function<Seen()> watched;
    std::function<qint64()> figure;  // the figure its button or header shows
    std::function<void()> tickAll;   // the list's own Select All (nothing where it has no ticks)
    bool ticks = true;               // false: its rows bear no ticks, only offered or kept
};

struct Case {
    const char* tool;
    QString watched;        // below home
    QString other;          // below home
    qint64 share;           // what the watched row adds to the figure
    QString note;           // what a kept row says
    bool rowsAreFiles;      // else folders
    std::function<OpenList(Home&, const Gate&)> open;
};

ScannedItem fileAt(const QString& path, qint64 size, bool ticked) {
    const QFileInfo info(path);
    return ScannedItem(path, size, info.isDir(), info.lastModified(), ScanCategoryID::largeFiles, SafetyLevel::safe,
                       ticked);
}

// The row at `path` among ScannedItem rows, ticked as its tick shows.
Seen seenIn(const QList<ScannedItem>& rows, const QString& path) {
    for (const ScannedItem& i : rows)
        if (i.path == path) return Seen{true, i.isSelected, i.detailNote.value_or(QString())};
    return Seen{};
}

template <class VM>
std::shared_ptr<VM> made(typename VM::Dependencies deps) {
    return std::make_shared<VM>(std::move(deps));
}

recheck::RefusalsNow catalogueRefusals(Home& home, const Gate& gate) {
    return gate.around(recheck::refusalsBy(catalogue::AdmissionSource::catalogueRemoval(home.engine)));
}

FilesEnvironment filesEnvironment(Home& home, const Gate& gate) {
    FilesEnvironment env;
    env.notListableNow = gate.around([&home](const QStringList& paths) { return notListableBy(home.guard, paths); });
    return env;
}

// A catalogue cleaner's list (its rows drawn as CleanerRows draws them) over `items`, the first
// one watched.
template <class VM, class Item, class Rows>
OpenList catalogueList(Home& home, const Gate& gate, QList<Item> items, void (VM::*scan)(), qint64 (VM::*figure)() const,
                       Rows rows) {
    typename VM::Dependencies deps;
    deps.scan = [items] { return catalogue::ScanOutput<Item>(items); };
    deps.refusedNow = catalogueRefusals(home, gate);
    auto vm = made<VM>(deps);
    return OpenList{vm, [vm, scan] { (vm.get()->*scan)(); }, [vm] { return !vm->isLoading(); },
                    [vm, rows] {
                        for (const CleanerRow& row : rows(vm->items()))
                            if (row.title == "Watched") return Seen{true, row.checked, row.note};
                        return Seen{};
                    },
                    [vm, figure] { return (vm.get()->*figure)(); }, [vm] { vm->selectAll(true); }};
}

// The uninstaller listing `apps` and `orphans`, judging leftovers by the engine's own leftover rule.
std::shared_ptr<UninstallerViewModel> uninstaller(Home& home, const Gate& gate, QList<InstalledAppInfo> apps,
                                                  QList<ScannedItem> orphans) {
    UninstallerViewModel::Dependencies deps;
    deps.scanApps = [apps] { return apps; };
    deps.scanOrphans = [orphans](const QList<InstalledAppInfo>&) { return orphans; };
    deps.leftoversRefusedNow = gate.around(recheck::refusalsBy(catalogue::AdmissionSource::leftoverRemoval(home.engine)));
    return made<UninstallerViewModel>(deps);
}

QList<Case> cases() {
    QList<Case> table;
    table << Case{"Large Files", "Videos/watched.mkv", "Videos/other.mkv", 60'000'000,
                  "Left in place: it is on your ignore list", true, [](Home& home, const Gate& gate) {
                      LargeFilesViewModel::Dependencies deps;
                      const QString watched = home.at("Videos/watched.mkv"), other = home.at("Videos/other.mkv");
                      deps.scan = [watched, other] {
                          return LargeFilesFound({fileAt(watched, 60'000'000, true), fileAt(other, 70'000'000, true)});
                      };
                      deps.environment = filesEnvironment(home, gate);
                      auto vm = made<LargeFilesViewModel>(deps);
                      return OpenList{vm, [vm] { vm->scanLargeFiles(); }, [vm] { return !vm->isLoading(); },
                                      [vm, watched] { return seenIn(vm->allItems(), watched); },
                                      [vm] { return vm->totalSelectedBytes(); }, [vm] { vm->selectAllFiltered(true); }};
                  }};
    table << Case{"Duplicates", "Documents/watched.pdf", "Documents/other.pdf", 5000,
                  "Left in place: it is on your ignore list", true, [](Home& home, const Gate& gate) {
                      DuplicateFinderViewModel::Dependencies deps;
                      const QString first = home.at("Documents/first.pdf"), watched = home.at("Documents/watched.pdf"),
                                    other = home.at("Documents/other.pdf");
                      deps.scan = [first, watched, other](const QString&, const DuplicateFinderService::ProgressHandler&) {
                          DuplicateGroup group;
                          group.id = "0123456789abcdef0123456789abcdef";
                          group.size = 5000;
                          group.files = {fileAt(first, 5000, false), fileAt(watched, 5000, true), fileAt(other, 5000, true)};
                          return DuplicatesFound({group});
                      };
                      deps.folderOf = [&home](DuplicateScanTarget) { return home.at("Documents"); };
                      deps.environment = filesEnvironment(home, gate);
                      auto vm = made<DuplicateFinderViewModel>(deps);
                      return OpenList{vm, [vm] { vm->scanDuplicates(); }, [vm] { return !vm->isLoading(); },
                                      [vm, watched] {
                                          QList<ScannedItem> copies;
                                          for (const DuplicateGroup& g : vm->groups()) copies << g.files;
                                          return seenIn(copies, watched);
                                      },
                                      [vm] { return vm->totalReclaimableBytes(); },
                                      [vm] { vm->applySmartSelectionRule(SmartSelectRule::selectAll); }};
                  }};
    table << Case{"Browser Privacy", ".cache/watched-browser", ".cache/other-browser", 4000,
                  "Not offered: it is on your ignore list", false, [](Home& home, const Gate& gate) {
                      return catalogueList<BrowserCleanerViewModel, BrowserItem>(
                          home, gate,
                          {BrowserItem("Watched", "Cache", home.at(".cache/watched-browser"), 4000, true, "globe"),
                           BrowserItem("Other", "Cache", home.at(".cache/other-browser"), 9000, true, "globe")},
                          &BrowserCleanerViewModel::scanBrowserCaches, &BrowserCleanerViewModel::totalSelectedSize,
                          [](const QList<BrowserItem>& items) { return CleanerRows::browserRows(items); });
                  }};
    table << Case{"AI Storage", ".cache/watched-models", ".cache/other-models", 7000,
                  "Not offered: it is on your ignore list", false, [](Home& home, const Gate& gate) {
                      return catalogueList<AIHubViewModel, AIItem>(
                          home, gate,
                          {AIItem("Watched", "Tool", home.at(".cache/watched-models"), 7000, AICategoryType::models, "", true,
                                  std::nullopt, std::nullopt),
                           AIItem("Other", "Tool", home.at(".cache/other-models"), 3000, AICategoryType::models, "", true,
                                  std::nullopt, std::nullopt)},
                          &AIHubViewModel::scanAIStorage, &AIHubViewModel::selectedSize,
                          [](const QList<AIItem>& items) { return CleanerRows::aiRows(items); });
                  }};
    table << Case{"Developer Cleaner", ".cache/watched-build", ".cache/other-build", 6000,
                  "Not offered: it is on your ignore list", false, [](Home& home, const Gate& gate) {
                      DeveloperCleanerViewModel::Dependencies deps;
                      const QString watched = home.at(".cache/watched-build"), other = home.at(".cache/other-build");
                      deps.scan = [watched, other] {
                          DeveloperCacheGroup group;
                          group.id = "builds";
                          group.title = "Builds";
                          group.items = {fileAt(watched, 6000, true), fileAt(other, 8000, true)};
                          DeveloperScanOutput output;
                          output.toolchainGroups = {group};
                          return output;
                      };
                      deps.refusedNow = catalogueRefusals(home, gate);
                      auto vm = made<DeveloperCleanerViewModel>(deps);
                      return OpenList{vm, [vm] { vm->loadFullScan(); }, [vm] { return !vm->isLoading(); },
                                      [vm, watched] {
                                          for (const DeveloperCacheGroup& g : vm->displayToolchainGroups())
                                              for (const ScannedItem& i : g.items)
                                                  if (i.path == watched) return Seen{true, !i.isKept(), i.detailNote.value_or(QString())};
                                          return Seen{};
                                      },
                                      [vm] { return vm->totalToolchainsSize(); }, [] {}, false};
                  }};
    table << Case{"Uninstaller", ".config/watched-app", ".config/other-app", 3000, "Kept: it is on your ignore list", false,
                  [](Home& home, const Gate& gate) {
                      const QString watched = home.at(".config/watched-app"), other = home.at(".config/other-app");
                      auto vm = uninstaller(home, gate, {}, {fileAt(watched, 3000, true), fileAt(other, 5000, true)});
                      return OpenList{vm, [vm] { vm->loadApps(); }, [vm] { return !vm->isLoading(); },
                                      [vm, watched] { return seenIn(vm->orphanedResiduals(), watched); },
                                      [vm] { return vm->totalSelectedCleanableBytes(); }, [vm] { vm->selectAllOrphans(true); }};
                  }};
    table << Case{"Uninstaller, an application's leftovers", ".local/share/watched-app", ".local/share/other-app", 2500,
                  "Kept: it is on your ignore list", false, [](Home& home, const Gate& gate) {
                      const QString watched = home.at(".local/share/watched-app"), other = home.at(".local/share/other-app");
                      InstalledAppInfo app;
                      app.id = "watched.desktop";
                      app.name = "Watched";
                      app.leftovers = {fileAt(watched, 2500, true), fileAt(other, 4500, true)};
                      auto vm = uninstaller(home, gate, {app}, {});
                      return OpenList{vm, [vm] { vm->loadApps(); }, [vm] { return !vm->isLoading(); },
                                      [vm, watched] {
                                          return vm->apps().isEmpty() ? Seen{} : seenIn(vm->apps().first().leftovers, watched);
                                      },
                                      // The inspector's figure, from the copy it shows.
                                      [vm] { return vm->selectedApp() ? vm->selectedApp()->selectedLeftoversSize() : -1; },
                                      [vm] {
                                          for (const ScannedItem& leftover : vm->apps().first().leftovers)
                                              if (!leftover.isSelected) vm->toggleLeftoverSelection("watched.desktop", leftover.id);
                                      }};
                  }};
    return table;
}

// Both places exist, each holding a little.
void lay(Home& home, const Case& c) {
    for (const QString& relative : {c.watched, c.other}) {
        if (c.rowsAreFiles) home.dir.writeFile(relative, 100);
        else home.dir.writeFile(relative + "/data.bin", 100);
    }
}

// Every announcement delivered, every verdict of the shared pool in, and its handoff to the main
// thread delivered.
void settle() {
    QCoreApplication::processEvents();
    workerPool().waitForDone();
    QCoreApplication::processEvents();
}

// Declared after the home: no verdict still asks its guard once it goes.
struct Settled {
    ~Settled() { settle(); }
};

// One tool's list over its home, scanned once. Its members go list first, then the gate opens,
// then the verdicts still asked end, then the home goes.
struct Opened {
    Home home;
    Settled settled;
    Gate gate;
    OpenList list;
    explicit Opened(const Case& c) {
        lay(home, c);
        list = c.open(home, gate);
        list.scan();
    }
    // Answers whether the scan listed the watched row; the test asserts it.
    [[nodiscard]] bool listed() const {
        return QTest::qWaitFor([&] { return list.idle() && list.watched().listed; }, 10000);
    }
};

// One tool's list: ASSERT ends only its own case.
void putOnTheListAndTakenOff(const Case& c) {
    Opened opened(c);
    ASSERT_TRUE(opened.listed());
    Home& home = opened.home;
    const OpenList& list = opened.list;
    ASSERT_TRUE(list.watched().ticked);
    const QString noteBefore = list.watched().note;
    const qint64 before = list.figure();

    home.sheet.addIgnorePath(home.at(c.watched));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.watched().ticked; }, 5000)) << "the ignore list reaches the list";
    EXPECT_TRUE(list.watched().listed) << "it stays listed";
    EXPECT_EQ(list.watched().note, c.note);
    EXPECT_EQ(list.figure(), before - c.share) << "out of the figure by exactly its share";
    list.tickAll();
    EXPECT_FALSE(list.watched().ticked) << "never ticked again while it is ignored";

    home.sheet.removeIgnorePath(home.at(c.watched));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.watched().note == noteBefore; }, 5000)) << "offered again";
    if (list.ticks) {
        EXPECT_FALSE(list.watched().ticked) << "offered again for the user to tick";
    }
    list.tickAll();
    EXPECT_EQ(list.figure(), before);
}

TEST(IgnoreListReachesOpenLists, ARowPutOnTheListLeavesEveryFigureAndSaysWhy) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.tool);
        putOnTheListAndTakenOff(c);
    }
}

// A verdict asked for the rows of one scan that comes back once a newer scan listed its rows
// leaves those rows alone: the newer list was made by the ignore list as it is now.
void lateVerdict(const Case& c) {
    Opened opened(c);
    ASSERT_TRUE(opened.listed());
    Home& home = opened.home;
    const Gate& gate = opened.gate;
    const OpenList& list = opened.list;
    const qint64 before = list.figure();

    gate.open->store(false);
    home.sheet.addIgnorePath(home.at(c.watched));
    // The announcement is delivered (its verdict held on a worker), then a scan lists afresh.
    QCoreApplication::processEvents();
    list.scan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.idle(); }, 10000));
    gate.open->store(true);
    settle();

    ASSERT_TRUE(list.watched().listed);
    EXPECT_TRUE(list.watched().ticked) << "the late verdict touched the newer scan's row";
    EXPECT_EQ(list.figure(), before);
}

TEST(IgnoreListReachesOpenLists, ALateVerdictLeavesTheRowsOfANewerScanAlone) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.tool);
        lateVerdict(c);
    }
}

}  // namespace
