// SPDX-License-Identifier: GPL-3.0-or-later
// The name rules, the record's derived values, the chips and tabs, and the texts that depend on
// values.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/QtPrinters.h"
#include "tools/uninstaller/AppDiscoveryRules.h"
#include "tools/uninstaller/InstalledAppInfo.h"
#include "tools/uninstaller/LeftoverRules.h"
#include "tools/uninstaller/UninstallerCategories.h"
#include "tools/uninstaller/UninstallerTexts.h"
#include "support/SentenceNames.h"

namespace {

// Each row gives a folder entry, the application's optional id and its display name. The rows show
// that matching ignores case and accepts the id with ".desktop" appended or the lower-cased name.
// They reject any longer entry that only starts with the id or name, and they reject an empty id
// and the desktop's own folders.
TEST(LeftoverRules, AFolderBelongsToAnApplicationOnlyByExactIdOrName) {
    // The id is optional so that the nullopt rows test matching by the name alone; an engaged but
    // empty id is a separate case.
    struct Case { const char* entry; std::optional<QString> id; const char* name; bool matches; };
    const Case cases[] = {
        {"org.example.Notes", QString("org.example.Notes"), "Notes", true},
        {"ORG.EXAMPLE.NOTES", QString("org.example.Notes"), "Notes", true},
        {"org.example.Notes.desktop", QString("org.example.Notes"), "Notes", true},
        {"org.example.NotesPlus", QString("org.example.Notes"), "Notes", false},
        {"notes", QString("org.example.Notes"), "Notes", true},
        {"notes-old", QString("org.example.Notes"), "Notes", false},
        {"Code", std::nullopt, "Code", true},
        {"Code - OSS", std::nullopt, "Code", false},  // "Code" never takes other applications' folders
        {"vim", QString("vim"), "Vim", true},
        {"vimtools", QString("vim"), "Vim", false},
        {"vim", QString(""), "Vim", false},           // empty id and a 3-letter name match nothing
        {"anything", std::nullopt, "", false},
        {"applications", std::nullopt, "Applications", false},  // the desktop's own folders
        {"Trash", QString("trash"), "Trash", false},
    };
    // leftoverNames gets an empty second argument, so only the display name feeds the match;
    // streaming the entry names the failing row in the report.
    for (const Case& c : cases) EXPECT_EQ(isLeftoverOf(c.entry, c.id, leftoverNames(c.name, {})), c.matches) << c.entry;
}

// The claims come from installed identifiers, names and Flatpak ids. A reverse-domain entry is an
// orphan only when nothing claims it and its prefix is not a keyword or platform one. A sandbox
// entry is an orphan whenever no installed Flatpak claims it, whatever its name.
TEST(LeftoverRules, OrphansAreAttributableAndUnclaimed) {
    InstalledClaims claims;
    claims.addIdentifier("org.example.Notes");
    claims.addName("Writer");
    // The row "com.removed.ink" expecting an orphan shows that this short name claims nothing.
    claims.addName("Ink");  // too short to claim anything
    // This Flatpak id, with the identifier above, is what keeps the "org.example.Notes" sandbox
    // row from being an orphan.
    claims.flatpakIds.insert("org.example.notes");
    struct Case { const char* entry; bool sandbox; bool orphan; };
    const Case cases[] = {
        {"com.removed.Editor", false, true},
        {"com.removed.ink", false, true},
        {"org.example.Notes", false, false},
        {"org.example.notes.backup", false, false},
        {"com.acme.writer", false, false},       // an installed name claims it
        {"ripgrep", false, false},               // not reverse-domain: a command-line tool's folder
        {"com.google.Chrome", false, false},     // keyword
        {"io.github.someone.Tool", false, false},
        {"org.gnome.Weather", false, false},     // desktop platform
        {"com.apple.Safari", false, false},
        {".com.hidden.App", false, false},
        {"example.foo.bar", false, false},       // not a top-level domain
        {"io.github.someone.Tool", true, true},  // a gone Flatpak's sandbox, whatever its name says
        {"org.example.Notes", true, false},
        {"org.gnome.Chess", true, true},
        {"cache", true, false},
    };
    // The second argument says whether the entry sits where Flatpak sandboxes live, so the same
    // name can be expected to give different answers.
    for (const Case& c : cases) EXPECT_EQ(isOrphanCandidate(c.entry, c.sandbox, claims), c.orphan) << c.entry;
}

// The name is the text before the "-" or "_v" separator. The version drops a leading "v" and the
// architecture suffix, and a single digit counts as a version. The extension matches in either
// case, and a file with no version part gives nullopt.
TEST(DiscoveryRules, AppImageNamesVersionsAndSelf) {
    struct Case { const char* file; const char* name; std::optional<QString> version; };
    const Case cases[] = {
        {"Obsidian-1.4.16-x86_64.AppImage", "Obsidian", QString("1.4.16")},
        {"balenaEtcher_v1.18.11.appimage", "balenaEtcher", QString("1.18.11")},
        {"Krita.AppImage", "Krita", std::nullopt},
        {"Tool-2.AppImage", "Tool", QString("2")},
    };
    for (const Case& c : cases) {
        // The call returns the name and the optional version together as one pair.
        const auto [name, version] = appImageNameAndVersion(c.file);
        EXPECT_EQ(name, c.name) << c.file;
        EXPECT_EQ(version, c.version) << c.file;
    }
    // The first match is by name alone: the two paths "/x" and "/y" differ.
    EXPECT_TRUE(isHarborsteadItself("Harborstead", "", "/x", "/y"));
    // Here the match is by the identifier alone, since the name and paths don't match.
    EXPECT_TRUE(isHarborsteadItself("Cleaner", "ruz.odovuverovu.ver", "/x", "/y"));
    // Equal third and fourth paths are enough, even with a foreign name and an empty id.
    EXPECT_TRUE(isHarborsteadItself("Cleaner", "", "/opt/hs/bin/app", "/opt/hs/bin/app"));
    // Nothing matches, so an installed Vim is never taken for this program.
    EXPECT_FALSE(isHarborsteadItself("Vim", "vim", "/usr/bin/vim", "/opt/hs/bin/app"));
}

// Only the user's own processes whose executable path is the AppImage are taken.
TEST(DiscoveryRules, OnlyTheApplicationsOwnProcessesOfThisUserAreQuit) {
    using platform::processes::ProcessInfo;
    InstalledAppInfo app;
    app.kind = InstallKind::appImage;
    app.bundleURL = "/home/u/Applications/Tool.AppImage";
    app.executablePath = "/home/u/Applications/Tool.AppImage";
    auto process = [](qint32 pid, const char* exe, qint64 uid) {
        ProcessInfo p;
        p.pid = pid;
        p.executablePath = exe;
        p.uid = uid;
        return p;
    };
    const QList<ProcessInfo> all{process(1, "/home/u/Applications/Tool.AppImage", 1000),
                                 process(40, "/home/u/Applications/Tool.AppImage", 1000),
                                 process(41, "/home/u/Applications/Tool.AppImage", 0),
                                 process(42, "/usr/bin/bash", 1000),
                                 process(43, "/home/u/Applications/Tool.AppImage", 1000),
                                 process(44, "", 1000)};
    // With uid 1000 and own pid 43, pid 1 is dropped, 41 is dropped as root-owned, 42 runs another
    // executable, 43 is the caller and 44 has no path. That leaves pid 40 alone.
    const auto chosen = processesOfApplication(all, app, 1000, 43);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].pid, 40);
    // A Flatpak with no executable path and no running-application list has nothing to match by
    // path, so it gets no processes.
    app.executablePath.clear();
    app.kind = InstallKind::flatpak;
    EXPECT_TRUE(processesOfApplication(all, app, 1000, 43).isEmpty());
}

// A Flatpak's program runs inside its sandbox and a launcher script's program is not the entry's:
// the running application the desktop recognised by the entry's id is what an uninstall quits.
TEST(DiscoveryRules, AnApplicationRecognisedByItsSandboxOrUnitIsQuitWithItsProcesses) {
    using platform::processes::ProcessInfo;
    using platform::processes::RunningApplication;
    // startTicks is pid times ten, so each process carries a distinct start time that a
    // RunningApplication can be checked against.
    auto process = [](qint32 pid, qint32 parent, const char* exe, qint64 uid = 1000) {
        ProcessInfo p;
        p.pid = pid;
        p.parentPid = parent;
        p.executablePath = exe;
        p.uid = uid;
        p.startTicks = quint64(pid) * 10;
        return p;
    };
    auto running = [](qint32 pid, const char* id) {
        RunningApplication r;
        r.pid = pid;
        r.bundleIdentifier = QString(id);
        return r;
    };
    // There are two sandboxes under systemd. Pid 303 in the Maps sandbox belongs to root, and pid
    // 500 is this program.
    const QList<ProcessInfo> all{process(10, 1, "/usr/lib/systemd/systemd"),
                                 process(300, 10, "/usr/bin/bwrap"),
                                 process(301, 300, "/app/bin/gnome-maps"),
                                 process(302, 301, "/app/libexec/maps-helper"),
                                 process(303, 300, "/usr/bin/xdg-dbus-proxy", 0),  // not this user's
                                 process(400, 10, "/usr/bin/bwrap"),
                                 process(401, 400, "/app/bin/other"),
                                 process(500, 10, "/usr/bin/harborstead")};
    const QList<RunningApplication> apps{running(300, "org.gnome.Maps"), running(400, "org.example.Other"),
                                         running(500, "com.harborstead")};
    InstalledAppInfo maps;
    maps.kind = InstallKind::flatpak;
    maps.bundleIdentifier = QString("org.gnome.Maps");
    QList<qint32> pids;
    // The running application at pid 300 carries the Maps id, so pid 300 and its descendants 301
    // and 302 are taken. Pid 303 is dropped as another user's, and the other sandbox is left
    // alone.
    for (const ProcessInfo& p : processesOfApplication(all, maps, 1000, 500, apps)) pids << p.pid;
    // The result's order is not part of the contract, so the pids are sorted before comparing.
    std::sort(pids.begin(), pids.end());
    EXPECT_EQ(pids, (QList<qint32>{300, 301, 302}));

    // Not running, or this program itself under that id: nothing to quit.
    EXPECT_TRUE(processesOfApplication(all, maps, 1000, 500, {running(400, "org.example.Other")}).isEmpty());
    // The running entry "com.harborstead" points at pid 500, which is passed as the caller's own
    // pid, so nothing is chosen.
    InstalledAppInfo self;
    self.kind = InstallKind::userEntry;
    self.bundleIdentifier = QString("com.harborstead");
    EXPECT_TRUE(processesOfApplication(all, self, 1000, 500, apps).isEmpty());
}

// An AppImage's process mounts the image and runs the program below it: the program and what it
// started are the AppImage's, up to another application it opened. A package's program (a shell,
// an interpreter) is not taken with what runs below it.
TEST(DiscoveryRules, AnAppImageIsQuitWithWhatItStarted) {
    using platform::processes::ProcessInfo;
    using platform::processes::RunningApplication;
    auto process = [](qint32 pid, qint32 parent, const char* exe) {
        ProcessInfo p;
        p.pid = pid;
        p.parentPid = parent;
        p.executablePath = exe;
        p.uid = 1000;
        p.startTicks = quint64(pid) * 10;
        return p;
    };
    // Under the AppImage process 40 sit its mounted program 41 and that program's child 42. A
    // browser the tool opened (43, with child 44) also sits there, along with an unrelated shell
    // tree and sleep.
    const QList<ProcessInfo> all{process(10, 1, "/usr/lib/systemd/systemd"),
                                 process(40, 10, "/home/u/Applications/Tool.AppImage"),
                                 process(41, 40, "/tmp/.mount_ToolxY/usr/bin/tool"),
                                 process(42, 41, "/tmp/.mount_ToolxY/usr/bin/tool-renderer"),
                                 process(43, 41, "/usr/bin/firefox"),
                                 process(44, 43, "/usr/lib/firefox/firefox-bin"),
                                 process(50, 10, "/usr/bin/bash"),
                                 process(51, 50, "/usr/bin/vim"),
                                 process(60, 10, "/usr/bin/sleep")};
    // The pid and startTicks 430 match process 43 exactly, so the descent from the AppImage stops
    // at the browser and skips its child 44.
    RunningApplication browser;
    browser.pid = 43;
    browser.startTicks = 430;
    browser.bundleIdentifier = QString("firefox");
    InstalledAppInfo tool;
    tool.kind = InstallKind::appImage;
    tool.bundleURL = "/home/u/Applications/Tool.AppImage";
    tool.executablePath = tool.bundleURL;
    QList<qint32> pids;
    // Pid 40 matches by path, and 41 and 42 follow as descendants. Pids 43 and 44 belong to the
    // recognised browser.
    for (const ProcessInfo& p : processesOfApplication(all, tool, 1000, 500, {browser})) pids << p.pid;
    std::sort(pids.begin(), pids.end());
    EXPECT_EQ(pids, (QList<qint32>{40, 41, 42}));

    // For a Debian package only the process whose executable is the package's own is taken. Its
    // child vim (51) stays, as the comment above the test says.
    InstalledAppInfo bash;
    bash.kind = InstallKind::debianPackage;
    bash.executablePath = "/usr/bin/bash";
    pids.clear();
    for (const ProcessInfo& p : processesOfApplication(all, bash, 1000, 500, {browser})) pids << p.pid;
    EXPECT_EQ(pids, QList<qint32>{50});
}

// totalSize is appSize plus every leftover: 1000 + 200 + 30 = 1230. supportFilesSize counts both
// leftovers (230) whatever their selection. selectedLeftoversSize counts only the first leftover,
// whose last constructor argument is true (200).
TEST(InstalledAppInfo, DerivedValuesAndUnusedThreshold) {
    const QDateTime now(QDate(2026, 12, 12), QTime(12, 0));
    InstalledAppInfo app;
    app.appSize = 1000;
    app.leftovers = {ScannedItem("/h/.cache/a", 200, true, std::nullopt, ScanCategoryID::appLeftovers, SafetyLevel::safe, true),
                     ScannedItem("/h/.config/a", 30, true, std::nullopt, ScanCategoryID::appLeftovers, SafetyLevel::safe, false)};
    EXPECT_EQ(app.totalSize(), 1230);
    EXPECT_EQ(app.supportFilesSize(), 230);
    EXPECT_EQ(app.selectedLeftoversSize(), 200);
    // Without a lastUsedDate the text is "Recently installed".
    EXPECT_EQ(app.lastUsedString(now), "Recently installed");
    // A missing date never counts as unused. Exactly 180 days is not over the threshold, and 181
    // days is.
    EXPECT_FALSE(isUnusedOverSixMonths(std::nullopt, now));
    EXPECT_FALSE(isUnusedOverSixMonths(now.addDays(-180), now));
    EXPECT_TRUE(isUnusedOverSixMonths(now.addDays(-181), now));
    app.lastUsedDate = now.addDays(-1);
    EXPECT_TRUE(app.lastUsedString(now).startsWith("Used "));
}

// fromRawValue is an exact, case-sensitive match that returns an empty optional on failure, so
// "files" and "all applications" find nothing.
TEST(UninstallerCategories, TitlesAreExactAndOrdered) {
    EXPECT_EQ(AppFilterCategories::fromRawValue("Third-Party"), AppFilterCategory::thirdParty);
    EXPECT_FALSE(AppFilterCategories::fromRawValue("all applications"));
    EXPECT_EQ(AppInspectorTabs::fromRawValue("Files"), AppInspectorTab::files);
    EXPECT_FALSE(AppInspectorTabs::fromRawValue("files"));
    QStringList titles;
    // allCases fixes the tab order that the titles are checked against.
    for (auto tab : AppInspectorTabs::allCases()) titles << AppInspectorTabs::rawValue(tab);
    EXPECT_EQ(titles, (QStringList{"Overview", "Activity", "Processes", "Files"}));
    InstalledAppInfo store, unused;
    store.isAppStoreApp = true;
    unused.isUnusedOver6Months = true;
    // A default record has isUnusedOver6Months false, so the store app falls outside the unused
    // filter.
    EXPECT_TRUE(AppFilterCategories::admits(AppFilterCategory::appStore, store));
    EXPECT_FALSE(AppFilterCategories::admits(AppFilterCategory::thirdParty, store));
    EXPECT_TRUE(AppFilterCategories::admits(AppFilterCategory::unused, unused));
    EXPECT_FALSE(AppFilterCategories::admits(AppFilterCategory::unused, store));
}

TEST(UninstallerTexts, CountsSizesAndReadings) {
    using namespace UninstallerTexts;
    EXPECT_EQ(installedBadge(1), "1 App Installed");
    EXPECT_EQ(installedBadge(12), "12 Apps Installed");
    EXPECT_EQ(leftoverCountLine(1), "\u2022 1 leftover");
    EXPECT_EQ(leftoverCountLine(3), "\u2022 3 leftovers");
    EXPECT_EQ(overlayLine(QString("Vim")), "Uninstalling Vim...");
    EXPECT_EQ(overlayLine(std::nullopt), "Removing selected application data...");
    // 1'500'000 bytes reads "1.5 MB", so sizes are shown in steps of 1000 bytes.
    EXPECT_EQ(batchBarLine(1, 1'500'000), "1 App Selected (1.5 MB)");
    EXPECT_EQ(batchConfirmTitle(1), "Batch uninstall 1 application?");
    // CPU shares are shown to one decimal: 12.345 gives "12.3".
    EXPECT_EQ(cpuPercent(12.345), "12.3%");
    EXPECT_EQ(cpuCurrent(true, 12.345), "12.3% current");
    EXPECT_EQ(cpuCurrent(false, 12.345), "N/A");
    EXPECT_EQ(processCpu(12.345), "12.3% CPU");
    // A missing share reads "--", so a process row never claims a measured zero.
    EXPECT_EQ(processCpu(std::nullopt), "-- CPU");  // one sample measures no share: never "0.0% CPU"
    EXPECT_EQ(processWord(0), "0 processes");
    EXPECT_EQ(processWord(1), "1 process");
    EXPECT_EQ(processSubtitle(0), "0 processes");
    EXPECT_EQ(processSubtitle(1), "1 process");
    EXPECT_EQ(processSubtitle(2), "2 processes");
    // A zero current or peak reading shows "N/A", while the chart shows a zero as "Zero KB" when
    // telemetry is live.
    EXPECT_EQ(memoryNow(0), "N/A");
    EXPECT_EQ(peakMemory(true, 0), "N/A");
    EXPECT_EQ(memoryChartValue(true, 0), "Zero KB");
    EXPECT_EQ(memoryChartValue(false, 5), "N/A");
    // The count shown is one more than the argument: 0 gives "1 file" and 2 gives "3 files".
    EXPECT_EQ(filesCount(0), "1 file");
    EXPECT_EQ(filesCount(2), "3 files");
    EXPECT_EQ(confirmWindowTitle(), "Uninstall Application");
}

// Each install kind names its real origin, and the App Store wording never appears.
TEST(UninstallerTexts, CardsNameTheRealOrigin) {
    struct Case {
        InstallKind kind;
        const char* origin;
    };
    const Case cases[] = {{InstallKind::debianPackage, "Debian package"}, {InstallKind::flatpak, "Flatpak"},
                          {InstallKind::snap, "Snap"},                    {InstallKind::appImage, "AppImage"},
                          {InstallKind::userEntry, "Launcher"},           {InstallKind::unmanaged, "Unpackaged"}};
    for (const Case& c : cases) {
        InstalledAppInfo app;
        app.kind = c.kind;
        EXPECT_EQ(app.originName(), c.origin);
        EXPECT_FALSE(app.originName().contains("App Store"));
    }
    // The filter chip backed by isAppStoreApp is titled "Packaged".
    EXPECT_EQ(AppFilterCategories::rawValue(AppFilterCategory::appStore), "Packaged");
}

TEST(UninstallerTexts, ToastsSayWhatHappened) {
    using namespace UninstallerTexts;
    // The arguments are the mode, the item count, the freed bytes, the names that failed and the
    // count of leftovers kept. With no failures the toast is a success.
    EXPECT_EQ(batchToast(DeletionMode::moveToTrash, 3, 2'000'000, {}, 0),
              (Toast{"Uninstall Complete", "Moved to Trash 3 items — freed 2 MB.", true}));
    // Failed names turn the title to "Partial Uninstall" and are listed in the order given.
    EXPECT_EQ(batchToast(DeletionMode::permanentDelete, 0, 0, {"Vim", "Notes"}, 0),
              (Toast{"Partial Uninstall", "Freed Zero KB. Failed on: Vim, Notes.", false}));
    // Even with one item removed and no failures, two kept leftovers make the toast a non-success
    // with a closing sentence.
    const Toast kept = batchToast(DeletionMode::moveToTrash, 1, 10, {}, 2);
    EXPECT_FALSE(kept.isSuccess);
    EXPECT_TRUE(kept.message.endsWith(" 2 leftovers could not be removed."));
    // 1000 bytes read "1 KB", and the permanent mode says "Permanently uninstalled".
    EXPECT_EQ(singleToast(DeletionMode::permanentDelete, "Vim", true, 1000, {}),
              (Toast{"App Uninstalled", "Permanently uninstalled: " + testenv::named("Vim") + " (1 KB).", true}));
    EXPECT_EQ(singleToast(DeletionMode::moveToTrash, "Vim", false, 0, {}),
              (Toast{"Uninstall Failed", "Failed to uninstall " + testenv::named("Vim") + ".", false}));
    // A given failure message replaces the default "Failed to uninstall" text.
    EXPECT_EQ(singleToast(DeletionMode::moveToTrash, "Vim", false, 0, "The administrator password was refused.").message,
              "The administrator password was refused.");
}

}  // namespace
