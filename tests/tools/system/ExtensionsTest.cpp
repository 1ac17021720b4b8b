// SPDX-License-Identifier: GPL-3.0-or-later
// The extensions scan on fixture plug-in folders, the view model's filters, selection and removal,
// and a removal through the real deletion engine.

#include <gtest/gtest.h>

#include <cerrno>
#include <linux/fs.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QRegularExpression>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "core/SizeScanner.h"
#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "core/WorkerPool.h"
#include "support/AttributeMark.h"
#include "support/ScratchMounts.h"
#include "support/NoticeRecorder.h"
#include "support/SecretFiles.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"
#include "tools/system/ExtensionsManagerService.h"
#include "tools/system/ExtensionsManagerViewModel.h"
#include "core/PathText.h"
#include "style/Formatters.h"

using K = ExtensionKind;

namespace {

struct ScanFixture {
    testenv::ScratchDir dir;
    QList<int> limits;
    QString home() const { return dir / "home"; }

    ExtensionsManagerService service() {
        QList<ExtensionsManagerService::Folder> folders = {
            {"Library/QuickLook", K::quickLook},
            {dir / "Library/QuickLook", K::quickLook},
            {".local/share/gnome-shell/extensions", K::desktopShell},
            {dir / "usr/share/gnome-shell/extensions", K::desktopShell},
            {"Library/LaunchAgents", K::launchAgents},
        };
        return ExtensionsManagerService(home(), [this](const QByteArray& path, int limit) {
            limits << limit;
            return qint64(QFileInfo(QFile::decodeName(path)).fileName().size());
        }, folders);
    }
};

ExtensionItem item(const QString& name, K kind, bool canRemove, const QString& path = {}) {
    ExtensionItem i;
    i.name = name;
    i.path = i.id = path.isEmpty() ? "/x/" + name : path;
    i.kind = kind;
    i.size = 1000;
    i.canRemove = canRemove;
    return i;
}

struct VMRecorder : testenv::NoticeRecorder {
    QList<ExtensionItem> found;
    QList<QList<ScannedItem>> removals;
    QList<DeletionMode> modes;
    CleanResult result;
    DeletionMode mode = DeletionMode::moveToTrash;
    int scans = 0;
    QStringList ledger;

    ExtensionsManagerViewModel::Dependencies deps() {
        ExtensionsManagerViewModel::Dependencies d;
        d.scan = [this] {
            ++scans;
            return found;
        };
        d.remove = [this](const QList<ScannedItem>& records, const ChosenDeletion& how) {
            modes << how.mode();
            removals << records;
            return result;
        };
        d.services.deletionMode = [this] { return mode; };
        d.services.showToast = toastSink();
        d.services.playSound = [](Theme::SoundName) {};
        d.services.recordCleanup = [this](const QString& c, qint64 b, int n, const QString& notes, const QString& icon) {
            ledger << QString("%1|%2|%3|%4|%5").arg(c).arg(b).arg(n).arg(notes, icon);
        };
        return d;
    }
};

}  // namespace

TEST(ExtensionsScan, ListsTheFoldersEntriesWithTheirRules) {
    ScanFixture fx;
    fx.dir.writeFile("home/Library/QuickLook/Zeta.qlgenerator/Contents/x", 1);
    fx.dir.writeFile("home/Library/QuickLook/.hidden.qlgenerator", 1);
    fx.dir.writeFile("home/Library/QuickLook/AppleThing.qlgenerator", 1);
    fx.dir.writeFile("home/Library/QuickLook/appleLower.qlgenerator", 1);
    fx.dir.writeFile("home/Library/LaunchAgents/com.apple.agent.plist", 1);
    fx.dir.writeFile("home/Library/LaunchAgents/com.vendor.sync.plist", 1);
    fx.dir.writeFile("Library/QuickLook/Zeta.qlgenerator", 1);  // same add-on machine-wide
    fx.dir.writeFile("home/.local/share/gnome-shell/extensions/dock@example.org/metadata.json", 0);
    {
        QFile meta(fx.dir / "home/.local/share/gnome-shell/extensions/dock@example.org/metadata.json");
        ASSERT_TRUE(meta.open(QIODevice::WriteOnly));
        meta.write(R"({"uuid": "dock@example.org", "name": "Dash to Dock"})");
    }
    fx.dir.writeFile("usr/share/gnome-shell/extensions/noname@gnome.org/extension.js", 1);

    const QList<ExtensionItem> items = fx.service().scanExtensions();
    QStringList summary;
    for (const auto& i : items)
        summary << QString("%1|%2|%3").arg(i.name, ExtensionKinds::title(i.kind), i.canRemove ? "user" : "system");
    EXPECT_EQ(summary, (QStringList{"Dash to Dock|Desktop Extensions|user", "Zeta|Thumbnailers|user",
                                    "Zeta|Thumbnailers|system", "appleLower|Thumbnailers|user",
                                    "com.vendor.sync|User Services|user",
                                    "noname@gnome|Desktop Extensions|system"}));
    for (const auto& i : items) {
        EXPECT_EQ(i.id, i.path);
        EXPECT_FALSE(i.isSelected);
    }
    EXPECT_EQ(items[1].path, fx.dir / "home/Library/QuickLook/Zeta.qlgenerator");
    EXPECT_EQ(items[1].size, QString("Zeta.qlgenerator").size());
    ASSERT_FALSE(fx.limits.isEmpty());
    for (int limit : fx.limits) EXPECT_EQ(limit, std::numeric_limits<int>::max()) << "sizes are never cut";
}

TEST(ExtensionsScan, NoFoldersNoItemsAndTheStandardTableKnowsThisDesktop) {
    ScanFixture fx;
    EXPECT_TRUE(fx.service().scanExtensions().isEmpty());

    const ExtensionsManagerService standard("/home/u", {});
    QStringList places;
    for (const auto& folder : standard.folders()) places << folder.place;
    for (const QString expected :
         {"/home/u/Library/PreferencePanes", "/Library/Internet Plug-Ins", "/home/u/Library/LaunchAgents",
          "/home/u/.local/share/gnome-shell/extensions", "/usr/share/gnome-shell/extensions",
          "/home/u/.local/share/thumbnailers", "/usr/share/thumbnailers", "/home/u/.local/share/nautilus/scripts",
          "/home/u/.local/share/nautilus-python/extensions", "/home/u/.mozilla/plugins",
          // "User Services" looks where this desktop keeps them too, not only in a macOS folder.
          "/home/u/.local/share/dbus-1/services"})
        EXPECT_TRUE(places.contains(expected)) << expected.toStdString();
    QStringList userServices;
    for (const auto& folder : standard.folders())
        if (folder.kind == K::launchAgents && !folder.place.contains("/Library/")) userServices << folder.place;
    EXPECT_FALSE(userServices.isEmpty());
    EXPECT_EQ(ExtensionKinds::fromRawValue("Thumbnailers"), K::quickLook);
    EXPECT_EQ(ExtensionKinds::fromRawValue("quicklook plugins"), std::nullopt);
}

TEST(ExtensionsScan, KindsAreNamedInThisDesktopsWords) {
    const QRegularExpression otherSystem("Preference Pane|Quick ?Look|Spotlight|Launch Agent|\\bMac", QRegularExpression::CaseInsensitiveOption);
    for (const ExtensionKind kind : ExtensionKinds::allCases())
        EXPECT_FALSE(otherSystem.match(ExtensionKinds::title(kind)).hasMatch()) << ExtensionKinds::title(kind).toStdString();
    EXPECT_EQ(ExtensionKinds::title(K::preferencePanes), "Settings Panels");
}

TEST(ExtensionsScan, OtherDesktopsAddOnsAndTheUsersOwnScripts) {
    testenv::ScratchDir dir;
    const QString home = dir / "home";
    auto write = [&](const QString& relative, const QByteArray& contents) {
        const QString path = dir.writeFile("home/" + relative, 0);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contents);
    };
    write(".local/share/plasma/plasmoids/org.kde.weatherwidget/metadata.json",
          R"({"KPlugin": {"Name": "Weather Widget", "Id": "org.kde.weatherwidget"}})");
    write(".local/share/kwin/scripts/tilegrid/metadata.desktop", "[Desktop Entry]\nName=Tile Grid\nName[de]=Kachel\n");
    write(".local/share/kio/servicemenus/compress.desktop",
          "[Desktop Entry]\nType=Service\nName=Compress Here\n[Desktop Action x]\nName=Other\n");
    write(".local/share/cinnamon/applets/weather@mockturtl/metadata.json", R"({"name": "Weather Applet"})");
    write(".local/share/cinnamon/desklets/clock@x/metadata.json", R"({"name": "Clock Desklet"})");
    write(".local/share/cinnamon/extensions/transparent@y/metadata.json", R"({"name": "Transparent Panels"})");
    write(".local/share/nemo/actions/open-terminal.nemo_action", "[Nemo Action]\nName=Open Terminal Here\n");
    write(".local/share/nautilus/scripts/Resize Photos.sh", "#!/bin/sh\n");
    const ExtensionsManagerService service(home, [](const QByteArray&, int) { return qint64(1); });
    QStringList summary;
    for (const ExtensionItem& i : service.scanExtensions())  // the machine's own folders are read too
        if (i.path.startsWith(home + "/"))
            summary << QString("%1|%2|%3").arg(i.name, ExtensionKinds::title(i.kind), i.canRemove ? "user" : "system");
    for (const QString expected :
         {"Weather Widget|Desktop Extensions|user", "Tile Grid|Desktop Extensions|user",
          "Compress Here|File Manager Add-ons|user", "Weather Applet|Desktop Extensions|user",
          "Clock Desklet|Desktop Extensions|user", "Transparent Panels|Desktop Extensions|user",
          "Open Terminal Here|File Manager Add-ons|user", "Resize Photos.sh|Your Scripts|user"})
        EXPECT_TRUE(summary.contains(expected)) << expected.toStdString() << " in " << summary.join(", ").toStdString();
    EXPECT_EQ(summary.size(), 8);
}

TEST(ExtensionsViewModel, FiltersAndSelection) {
    VMRecorder rec;
    rec.found = {item("Dash to Dock", K::desktopShell, true), item("evince", K::quickLook, false),
                 item("Zeta", K::quickLook, true, "/x/dock-path")};
    ExtensionsManagerViewModel vm(rec.deps());
    EXPECT_TRUE(vm.filteredItems().isEmpty());
    EXPECT_EQ(vm.selectedCount(), 0);
    vm.scanExtensions();
    EXPECT_TRUE(vm.isLoading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    ASSERT_EQ(vm.items().size(), 3);
    EXPECT_TRUE(vm.lastScannedDate().has_value());

    vm.setSelectedKind(K::quickLook);
    EXPECT_EQ(vm.filteredItems().size(), 2);
    vm.setSelectedKind(std::nullopt);
    vm.setSearchQuery("DOCK");  // names only, whatever the case; "dock-path" is a path
    ASSERT_EQ(vm.filteredItems().size(), 1);
    EXPECT_EQ(vm.filteredItems().first().name, "Dash to Dock");
    vm.setSearchQuery("");

    vm.toggleSelection("/x/evince");  // not removable
    vm.toggleSelection("/nowhere");
    EXPECT_EQ(vm.selectedCount(), 0);
    vm.toggleSelection("/x/Dash to Dock");
    vm.toggleSelection("/x/dock-path");
    EXPECT_EQ(vm.selectedCount(), 2);
    vm.setSelectedKind(K::desktopShell);
    EXPECT_EQ(vm.selectedCount(), 1);  // hidden selections are not counted...

    rec.result.deletedCount = 2;
    rec.result.freedBytes = 2000;
    vm.removeSelected();  // ...but are removed
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
    ASSERT_EQ(rec.removals.size(), 1);
    ASSERT_EQ(rec.removals.first().size(), 2);
    const ScannedItem& record = rec.removals.first().first();
    EXPECT_EQ(record.category, ScanCategoryID::appLeftovers);
    EXPECT_EQ(record.safetyLevel, SafetyLevel::caution);
    EXPECT_TRUE(record.isSelected);
    EXPECT_EQ(rec.lines(), QStringList{"Extensions Removed | Moved 2 extensions (2 KB) to Trash. | ok"});
    // In the ledger as every tool's removal is.
    EXPECT_EQ(rec.ledger, QStringList{"Extensions|2000|2|Moved extensions to Trash|puzzlepiece.extension.fill"});
    EXPECT_EQ(rec.scans, 2);  // the removal rescans
    EXPECT_EQ(vm.selectedCount(), 0);
}

// In permanent mode nothing goes for good without the user's yes to exactly that, own scripts or not.
TEST(ExtensionsViewModel, APermanentRemovalNeedsTheUsersYes) {
    VMRecorder rec;
    rec.mode = DeletionMode::permanentDelete;
    rec.found = {item("Dash to Dock", K::desktopShell, true)};
    ExtensionsManagerViewModel vm(rec.deps());
    vm.scanExtensions();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    int asked = 0;
    QObject::connect(&vm, &ExtensionsManagerViewModel::confirmationNeeded, [&] { ++asked; });
    vm.toggleSelection("/x/Dash to Dock");
    vm.removeSelected();
    vm.removeSelected(true, yesTo(platform::IrreversibleAct::uninstall));
    QTest::qWait(50);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(rec.removals.isEmpty());
    vm.removeSelected(true, yesTo(platform::IrreversibleAct::permanentDelete));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
    ASSERT_EQ(rec.removals.size(), 1);
    EXPECT_EQ(rec.modes, QList<DeletionMode>{DeletionMode::permanentDelete});
}

// The question before several go for good names the largest first, each with its size and a script
// of the user's own as such; one the removal keeps is said to stay, never named among what goes.
TEST(ExtensionsViewModel, ThePermanentQuestionNamesTheLargestWithWhatEachIs) {
    VMRecorder rec;
    rec.mode = DeletionMode::permanentDelete;
    rec.found = {item("Dash to Dock", K::desktopShell, true), item("Resize Photos.sh", K::userScripts, true),
                 item("Keys", K::desktopShell, true)};
    rec.found[0].size = 5'000'000;
    ExtensionsManagerViewModel::Dependencies deps = rec.deps();
    deps.measure = [](QList<ExtensionItem> items) {
        for (ExtensionItem& i : items)
            if (i.name == "Keys") i.canRemove = false, i.keptBecause = "it holds a private key: id_test";
        return items;
    };
    ExtensionsManagerViewModel vm(deps);
    vm.scanExtensions();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    for (const ExtensionItem& i : rec.found) vm.toggleSelection(i.id);
    std::optional<IrreversibleGate::Question> asked;
    vm.askToRemoveForGood([&asked](const IrreversibleGate::Question& q) { asked = q; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.has_value(); }, 5000));
    EXPECT_EQ(asked->text.toStdString(),
              "These will be deleted permanently, not moved to the Trash: 2 extensions (5 MB). " +
                  PathText::inSentence(QStringLiteral("Keys")).toStdString() +
                  " stays: it holds a private key: id_test. Among them are scripts you wrote or copied yourself, which "
                  "cannot be installed again. This cannot be undone.\n\n\u2022 \u2068Dash to Dock\u2069 (5 MB)\n"
                  "\u2022 \u2068Resize Photos.sh\u2069 (1 KB): A script of your own");
}

TEST(ExtensionsViewModel, TheUsersOwnScriptsAreRemovedOnlyOnceConfirmed) {
    VMRecorder rec;
    rec.found = {item("Resize Photos.sh", K::userScripts, true), item("Dash to Dock", K::desktopShell, true)};
    ExtensionsManagerViewModel vm(rec.deps());
    vm.scanExtensions();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    int asked = 0;
    QObject::connect(&vm, &ExtensionsManagerViewModel::confirmationNeeded, [&] { ++asked; });

    vm.toggleSelection("/x/Dash to Dock");
    EXPECT_FALSE(vm.selectionHoldsUsersOwnWork());
    vm.toggleSelection("/x/Resize Photos.sh");
    EXPECT_TRUE(vm.selectionHoldsUsersOwnWork());
    vm.removeSelected();
    EXPECT_EQ(asked, 1);
    QTest::qWait(50);
    EXPECT_TRUE(rec.removals.isEmpty());  // nothing at all went without the answer

    vm.removeSelected(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
    ASSERT_EQ(rec.removals.size(), 1);
    EXPECT_EQ(rec.removals.first().size(), 2);
    EXPECT_EQ(asked, 1);
}

TEST(ExtensionsViewModel, RemovalMessagesTellWhatHappened) {
    CleanResult none;
    EXPECT_EQ(ExtensionsManagerViewModel::removalMessage(DeletionMode::moveToTrash, none),
              "Moved 0 extensions (Zero KB) to Trash.");
    CleanResult partial;
    partial.deletedCount = 1;
    partial.freedBytes = 1'500'000;
    partial.refusedItems = {"/x"};
    const QString x = PathText::inSentence(QStringLiteral("x"));
    EXPECT_EQ(ExtensionsManagerViewModel::removalMessage(DeletionMode::permanentDelete, partial),
              "Permanently removed 1 extension (1.5 MB). " + x + " could not be removed: the safety rules keep it or "
              "something it holds.");
    // What the engine kept comes with its reason, under the name the list shows.
    partial.itemResults = {{"/x", CleanItemStatus::refused, CleanItemReason::onIgnoreList, 0}};
    const QString shown = PathText::inSentence(QStringLiteral("Dash to Dock"));
    EXPECT_EQ(ExtensionsManagerViewModel::removalMessage(DeletionMode::permanentDelete, partial, {{"/x", "Dash to Dock"}}),
              "Permanently removed 1 extension (1.5 MB). " + shown + " could not be removed: it is on your ignore list.");
    // A failure of the file system says what the system answered; with nothing known, only the name.
    const struct {
        int error;
        const char* says;
    } failures[] = {{EACCES, ": you do not have permission to remove it or something it holds."},
                    {EROFS, ": its disk is mounted read-only."},
                    {EBUSY, ": it is in use."},
                    {0, " could not be removed."}};
    for (const auto& f : failures) {
        CleanResult failed;
        failed.failedItems = {"/x"};
        CleanItemResult one{"/x", CleanItemStatus::failed, CleanItemReason::error, 0};
        one.error = f.error;
        failed.itemResults = {one};
        const QString message = ExtensionsManagerViewModel::removalMessage(DeletionMode::moveToTrash, failed);
        EXPECT_TRUE(message.endsWith(QString::fromUtf8(f.says))) << message.toStdString();
        EXPECT_FALSE(message.contains("it could not be removed")) << message.toStdString();
    }
    // Past the first three, the rest are counted.
    CleanResult many;
    many.refusedItems = {"/a", "/b", "/c", "/d", "/e"};
    EXPECT_TRUE(ExtensionsManagerViewModel::removalMessage(DeletionMode::moveToTrash, many).endsWith(" 2 others could not be removed either."));

    VMRecorder rec;
    rec.found = {item("A", K::quickLook, true)};
    ExtensionsManagerViewModel vm(rec.deps());
    vm.removeSelected();  // nothing selected: nothing at all
    QTest::qWait(50);
    EXPECT_TRUE(rec.removals.isEmpty());
    EXPECT_EQ(rec.scans, 0);
    vm.scanExtensions();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    vm.toggleSelection("/x/A");
    rec.result.failedItems = {"/x/A"};
    vm.removeSelected();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
    EXPECT_EQ(rec.lines(), QStringList{"Extensions Not Removed | Moved 0 extensions (Zero KB) to Trash. " +
                                      PathText::inSentence(QStringLiteral("A")) + " could not be removed. | failed"});
}

TEST(ExtensionsRemoval, UserAddOnsGoToTheTrashThroughTheEngineProtectedPlacesNever) {
    testenv::ScratchDir dir;
    const QString home = dir / "home";
    const QString addOn = dir.writeFile("home/.local/share/gnome-shell/extensions/dock@example.org/extension.js", 10);
    SafetyGuard guard(home);
    TrashEngine engine(guard, dir / "Trash");
    const QString folder = QFileInfo(addOn).absolutePath();
    const QList<ScannedItem> records = {
        ScannedItem(folder, 10, true, std::nullopt, ScanCategoryID::appLeftovers, SafetyLevel::caution, true),
        ScannedItem(home, 10, true, std::nullopt, ScanCategoryID::appLeftovers, SafetyLevel::caution, true)};
    const CleanResult result = engine.cleanItems(records, DeletionMode::moveToTrash, true, false);
    EXPECT_EQ(result.deletedCount, 1);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(dir / "Trash/files/dock@example.org"));
    EXPECT_TRUE(QFileInfo::exists(home));
    EXPECT_EQ(result.refusedItems, QStringList{home});
}

namespace {

// Removes the listed item `id` through the screen, the real guard and engine over `home`, in
// `mode`, and answers the toast the screen showed (none when it showed none in time).
testenv::Toast removeThroughEngine(const QString& home, const QString& trash, const QList<ExtensionItem>& found,
                                   const QString& id, DeletionMode mode) {
    SafetyGuard guard(home);
    TrashEngine engine(guard, trash);
    VMRecorder rec;
    rec.found = found;
    ExtensionsManagerViewModel::Dependencies deps = rec.deps();
    deps.remove = [&](const QList<ScannedItem>& records, const ChosenDeletion&) {
        return engine.cleanItems(records, mode, true, false);
    };
    rec.mode = mode;
    ExtensionsManagerViewModel vm(deps);
    vm.scanExtensions();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    vm.toggleSelection(id);
    vm.removeSelected(true, yesTo(platform::IrreversibleAct::permanentDelete));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
    return rec.toasts.isEmpty() ? testenv::Toast{} : rec.toasts.last();
}

// Removes the listed item `id` for good through the screen, the real guard and engine over `home`,
// and expects the screen to report success.
void removeForGood(const QString& home, const QString& trash, const QList<ExtensionItem>& found, const QString& id) {
    const testenv::Toast toast = removeThroughEngine(home, trash, found, id, DeletionMode::permanentDelete);
    EXPECT_TRUE(toast.success) << toast.text().toStdString();
}

}  // namespace

// A script the file system keeps (the folder holding it marked immutable, which the removal never
// takes off: only the item's own mark): the toast names it as the list shows it and says what the
// system answered, in both modes, through the real engine.
TEST(ExtensionsRemoval, AScriptTheFileSystemKeepsIsNamedWithWhatTheSystemAnswered) {
    testenv::ScratchDir dir;
    const QString home = dir / "home";
    const QString script = dir.writeFile("home/.local/share/nautilus/scripts/Resize Photos.sh", 10);
    const testenv::AttributeMark mark(QFileInfo(script).absolutePath(), FS_IMMUTABLE_FL);
    if (!mark.isSet()) GTEST_SKIP() << "this file system keeps no attribute flags";
    for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(int(mode));
        const testenv::Toast toast =
            removeThroughEngine(home, dir / "Trash", {item("Resize Photos", K::userScripts, true, script)}, script, mode);
        EXPECT_TRUE(QFileInfo::exists(script));
        const QString message = toast.message;
        EXPECT_EQ(toast.title, "Extensions Not Removed");
        EXPECT_TRUE(message.contains(PathText::inSentence(QStringLiteral("Resize Photos")) +
                                     " could not be removed: the system does not permit removing it"))
            << message.toStdString();
        EXPECT_FALSE(message.contains("it could not be removed")) << message.toStdString();
    }
}

// A script in a folder the user mounted read-only from elsewhere on the same disk: the move to the
// Trash first meets the mount boundary (EXDEV), but what keeps it is the read-only folder, and the
// toast says that, through the real engine.
TEST(ExtensionsRemoval, AScriptInAReadOnlyFolderIsNamedWithTheDecisiveCause) {
    testenv::ScratchDir dir;
    const QString home = dir / "home";
    dir.writeFile("elsewhere/scripts/Resize Photos.sh", 10);
    const QString folder = dir.makeDir("home/.local/share/nautilus/scripts");
    testenv::ScratchMounts mounts;
    if (const auto why = mounts.unavailableReason()) GTEST_SKIP() << why->toStdString();
    ASSERT_TRUE(mounts.bindReadOnly(dir / "elsewhere/scripts", folder));
    const QString script = folder + "/Resize Photos.sh";
    const testenv::Toast toast = removeThroughEngine(home, home + "/.local/share/Trash",
                                                     {item("Resize Photos", K::userScripts, true, script)}, script,
                                                     DeletionMode::moveToTrash);
    EXPECT_TRUE(QFileInfo::exists(script));
    EXPECT_TRUE(toast.message.endsWith(PathText::inSentence(QStringLiteral("Resize Photos")) +
                                       " could not be removed: its disk is mounted read-only."))
        << toast.message.toStdString();
}

// A script whose name is not UTF-8 is listed, shown as it is, and removed by its own bytes through
// the real engine, never its neighbour whose UTF-8 name shows as the same text.
TEST(ExtensionsRemoval, AScriptWhoseNameIsNotUtf8IsListedAndRemovedByItsBytes) {
    testenv::ScratchDir dir;
    const QString home = dir / "home";
    const QString scripts = QFileInfo(dir.writeFile("home/.local/share/nautilus/scripts/Resize.sh", 5)).absolutePath();
    const QByteArray odd = QFile::encodeName(scripts) + "/bad\xffscript";
    const QByteArray neighbour = QFile::encodeName(scripts) + "/bad\xEF\xBF\xBDscript";
    for (const QByteArray& path : {odd, neighbour}) {
        FILE* f = std::fopen(path.constData(), "wb");
        ASSERT_TRUE(f);
        std::fputs("#!/bin/sh\n", f);
        // The odd one is the larger, so its size cannot be its neighbour's.
        if (path == odd) std::fputs(std::string(256 * 1024, '#').c_str(), f);
        std::fclose(f);
    }
    // Sized by the bytes it is listed by, as the program sizes it.
    const ExtensionsManagerService service(home, [](const QByteArray& path, int limit) {
        return SizeScanner::shared().calculateNativeSize(path, limit);
    }, {{".local/share/nautilus/scripts", K::userScripts}});
    const QList<ExtensionItem> found = service.scanExtensions();
    QList<QByteArray> listed;
    for (const ExtensionItem& i : found) listed << i.nativePath;
    ASSERT_EQ(found.size(), 3) << listed.size();
    EXPECT_TRUE(listed.contains(odd));
    EXPECT_TRUE(listed.contains(neighbour));
    const auto it = std::find_if(found.begin(), found.end(), [&](const ExtensionItem& i) { return i.nativePath == odd; });
    ASSERT_NE(it, found.end());
    EXPECT_EQ(it->name, "bad\\xFFscript");  // shown as it is, escaped
    EXPECT_GE(it->size, 256 * 1024) << "sized by its own bytes, not its neighbour's";
    const auto other =
        std::find_if(found.begin(), found.end(), [&](const ExtensionItem& i) { return i.nativePath == neighbour; });
    ASSERT_NE(other, found.end());
    EXPECT_NE(it->id, other->id);

    ASSERT_NO_FATAL_FAILURE(removeForGood(home, dir / "Trash", found, it->id));
    struct stat st {};
    EXPECT_NE(::lstat(odd.constData(), &st), 0);
    EXPECT_EQ(::lstat(neighbour.constData(), &st), 0);
}

// A scripts folder kept in a dotfiles repository (the place a link to it): its scripts are listed
// where they are and removed there through the real guard and engine; the link stays.
TEST(ExtensionsRemoval, AScriptInALinkedFolderIsListedWhereItIsAndRemovedThere) {
    testenv::ScratchDir dir;
    const QString home = dir / "home";
    const QString kept = dir.writeFile("home/dotfiles/nautilus-scripts/Resize.sh", 5);
    QDir().mkpath(home + "/.local/share/nautilus");
    const QString place = home + "/.local/share/nautilus/scripts";
    ASSERT_TRUE(QFile::link(home + "/dotfiles/nautilus-scripts", place));
    const ExtensionsManagerService service(home, [](const QByteArray&, int) { return qint64(1); },
                                           {{".local/share/nautilus/scripts", K::userScripts}});
    const QList<ExtensionItem> found = service.scanExtensions();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].path, kept);
    EXPECT_TRUE(found[0].canRemove);

    ASSERT_NO_FATAL_FAILURE(removeForGood(home, dir / "Trash", found, found[0].id));
    EXPECT_FALSE(QFileInfo::exists(kept));
    EXPECT_TRUE(QFileInfo(place).isSymLink());
}

// A plug-in folder linked into a protected place (a scripts folder leading to ~/.ssh): what the
// removal keeps is listed with its box disabled and the removal's own reason, never offered; a
// script of a linked folder the removal lets go is offered and goes, through the real engine.
TEST(ExtensionsRemoval, WhatTheRemovalKeepsIsNeverOfferedAndSaysWhy) {
    testenv::ScratchDir dir;
    const QString home = dir / "home";
    const QString key = dir.writeFile("home/.ssh/id_test", 5);
    const QString script = dir.writeFile("home/dotfiles/nemo-scripts/Resize.sh", 5);
    QDir().mkpath(home + "/.local/share/nautilus");
    QDir().mkpath(home + "/.local/share/nemo");
    ASSERT_TRUE(QFile::link(home + "/.ssh", home + "/.local/share/nautilus/scripts"));
    ASSERT_TRUE(QFile::link(home + "/dotfiles/nemo-scripts", home + "/.local/share/nemo/scripts"));
    SafetyGuard guard(home);
    TrashEngine engine(guard, dir / "Trash");
    // An extension whose folder holds the token it syncs with: its removal's own walk refuses it.
    const QString token = dir.writeFile("home/.local/share/gnome-shell/extensions/sync@me/.env", 5);
    dir.writeFile("home/.local/share/gnome-shell/extensions/sync@me/extension.js", 500);
    ExtensionsManagerService service(home, [](const QByteArray& path, int limit) {
        return SizeScanner::shared().measureForRemoval(path, limit);
    }, {{".local/share/nautilus/scripts", K::userScripts},
        {".local/share/nemo/scripts", K::userScripts},
        {".local/share/gnome-shell/extensions", K::desktopShell}});
    service.setRefusal(ExtensionsManagerService::removalBy(engine));
    const QList<ExtensionItem> found = service.scanExtensions();
    ASSERT_EQ(found.size(), 3);
    const auto at = [&](const QString& path) {
        return *std::find_if(found.begin(), found.end(), [&](const ExtensionItem& i) { return i.path == path; });
    };
    const ExtensionItem kept = at(key);
    EXPECT_FALSE(kept.canRemove);
    EXPECT_EQ(kept.viewOnlyNote(), "Not removable: the safety rules keep it or something it holds");
    EXPECT_TRUE(at(script).canRemove);
    EXPECT_EQ(at(script).viewOnlyNote(), "System-managed · view only");  // shown only for what cannot go
    const ExtensionItem holding = at(home + "/.local/share/gnome-shell/extensions/sync@me");
    EXPECT_FALSE(holding.canRemove);
    EXPECT_EQ(holding.viewOnlyNote(), "Not removable: it holds a .env file: .env");

    // The kept key cannot be ticked; the script goes, the key stays.
    VMRecorder rec;
    rec.found = found;
    ExtensionsManagerViewModel::Dependencies deps = rec.deps();
    deps.remove = [&](const QList<ScannedItem>& records, const ChosenDeletion& how) {
        return engine.removeChosen(records, how, true);
    };
    rec.mode = DeletionMode::permanentDelete;
    ExtensionsManagerViewModel vm(deps);
    vm.scanExtensions();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    vm.toggleSelection(kept.id);
    vm.toggleSelection(holding.id);
    EXPECT_EQ(vm.selectedCount(), 0);
    vm.toggleSelection(at(script).id);
    EXPECT_EQ(vm.selectedCount(), 1);
    vm.removeSelected(true, yesTo(platform::IrreversibleAct::permanentDelete));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
    EXPECT_TRUE(rec.toasts.last().success) << rec.toasts.last().text().toStdString();
    EXPECT_FALSE(QFileInfo::exists(script));
    EXPECT_TRUE(QFileInfo::exists(key));
    EXPECT_TRUE(QFileInfo::exists(token));
}

// A private key under a name no list knows is known by what it holds: a GNOME extension folder
// holding one and a script that is one (in a scripts folder linked to ~/secrets) are listed with
// their box disabled and what they hold, never ticked; a removal of what is offered leaves both,
// in either mode, and the engine refuses the folder even when asked for it directly.
TEST(ExtensionsRemoval, AKeyUnderAnyNameIsKnownByWhatItHolds) {
    for (DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        testenv::ScratchDir dir;
        const QString home = dir / "home";
        const QString extensions = "home/.local/share/gnome-shell/extensions/";
        dir.writeFile(extensions + "keys@me/extension.js", 500);
        const QString heldKey = dir.writeFile(extensions + "keys@me/id_test", 0);
        const QString scriptKey = dir.writeFile("home/secrets/id_test", 0);
        for (const QString& key : {heldKey, scriptKey}) {
            QFile file(key);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(testenv::openSshPrivateKey());
        }
        const QString other = QFileInfo(dir.writeFile(extensions + "dock@example.org/extension.js", 500)).absolutePath();
        QDir().mkpath(home + "/.local/share/nautilus");
        ASSERT_TRUE(QFile::link("../../../secrets", home + "/.local/share/nautilus/scripts"));
        SafetyGuard guard(home);
        TrashEngine engine(guard, dir / "Trash");
        ExtensionsManagerService service(home, [](const QByteArray& path, int limit) {
            return SizeScanner::shared().measureForRemoval(path, limit);
        }, {{".local/share/nautilus/scripts", K::userScripts}, {".local/share/gnome-shell/extensions", K::desktopShell}});
        service.setRefusal(ExtensionsManagerService::removalBy(engine));
        const QList<ExtensionItem> found = service.scanExtensions();
        const auto at = [&](const QString& path) {
            const auto it = std::find_if(found.begin(), found.end(), [&](const ExtensionItem& i) { return i.path == path; });
            return it == found.end() ? std::nullopt : std::optional(*it);
        };
        const QString holdingFolder = home + "/.local/share/gnome-shell/extensions/keys@me";
        ASSERT_TRUE(at(holdingFolder));
        EXPECT_FALSE(at(holdingFolder)->canRemove);
        EXPECT_EQ(at(holdingFolder)->viewOnlyNote(), "Not removable: it holds a private key: id_test");
        ASSERT_TRUE(at(scriptKey));
        EXPECT_FALSE(at(scriptKey)->canRemove);
        EXPECT_EQ(at(scriptKey)->viewOnlyNote(), "Not removable: it is a private key");
        ASSERT_TRUE(at(other));
        EXPECT_TRUE(at(other)->canRemove);

        VMRecorder rec;
        rec.found = found;
        ExtensionsManagerViewModel::Dependencies deps = rec.deps();
        deps.remove = [&](const QList<ScannedItem>& records, const ChosenDeletion& how) {
            return engine.removeChosen(records, how, true);
        };
        rec.mode = mode;
        ExtensionsManagerViewModel vm(deps);
        vm.scanExtensions();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
        vm.toggleSelection(at(holdingFolder)->id);
        vm.toggleSelection(at(scriptKey)->id);
        EXPECT_EQ(vm.selectedCount(), 0);
        vm.toggleSelection(at(other)->id);
        vm.removeSelected(true, yesTo(platform::IrreversibleAct::permanentDelete));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
        EXPECT_FALSE(QFileInfo::exists(other));

        // Asked for the folder itself, the engine's own walk refuses it.
        const CleanResult direct = engine.cleanItems(
            {ScannedItem(holdingFolder, 500, true, std::nullopt, ScanCategoryID::appLeftovers, SafetyLevel::caution, true)},
            mode, true, false);
        EXPECT_EQ(direct.refusedItems, QStringList{holdingFolder});
        for (const QString& key : {heldKey, scriptKey}) {
            QFile file(key);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << key.toStdString();
            EXPECT_EQ(file.readAll(), testenv::openSshPrivateKey());
        }
    }
}

namespace {

// What the view model reports to, kept alive apart from it, and a worker that waits until released.
struct Outlived {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> scans{0};
    std::atomic<bool> workerWaiting{false};
    std::mutex lock;
    QStringList toasts;
    int sounds = 0;
    int published = 0;
    int finished = 0;
};

enum class BlockedIn { scan, removal };

class ExtensionsShutdown : public ::testing::TestWithParam<BlockedIn> {};

// A screen may close (or the application quit) while its view model's worker still runs: the
// worker finishes on its own copies, and its result never reaches the view model that is gone.
TEST_P(ExtensionsShutdown, AResultArrivingAfterTheViewModelWentIsDropped) {
    auto state = std::make_shared<Outlived>();
    const bool blockScan = GetParam() == BlockedIn::scan;
    ExtensionsManagerViewModel::Dependencies d;
    d.scan = [state, blockScan] {
        if (state->scans++ > 0 && blockScan) {  // the first scan fills the list; the next one waits
            state->workerWaiting = true;
            state->released.wait();
        }
        return QList<ExtensionItem>{item("Alpha", K::quickLook, true)};
    };
    d.remove = [state, blockScan](const QList<ScannedItem>&, const ChosenDeletion&) {
        if (!blockScan) {
            state->workerWaiting = true;
            state->released.wait();
        }
        CleanResult result;
        result.deletedCount = 1;
        return result;
    };
    d.services.showToast = [state](const QString& title, const QString&, bool) {
        std::lock_guard g(state->lock);
        state->toasts << title;
    };
    d.services.playSound = [state](Theme::SoundName) { ++state->sounds; };

    auto vm = std::make_unique<ExtensionsManagerViewModel>(d);
    QObject::connect(vm.get(), &ExtensionsManagerViewModel::removalFinished, [state] { ++state->finished; });
    QObject::connect(vm.get(), &ExtensionsManagerViewModel::itemsChanged, [state] { ++state->published; });
    vm->scanExtensions();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm->isLoading() && vm->items().size() == 1; }, 5000));
    if (blockScan) {
        vm->scanExtensions();
    } else {
        vm->toggleSelection("/x/Alpha");
        vm->removeSelected();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->workerWaiting.load(); }, 5000));
    const int soundsBefore = state->sounds;
    const int publishedBefore = state->published;
    const int scansBefore = state->scans;

    vm.reset();  // the worker is still blocked
    state->release.set_value();
    ASSERT_TRUE(workerPool().waitForDone(10000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    std::lock_guard g(state->lock);
    EXPECT_TRUE(state->toasts.isEmpty());
    EXPECT_EQ(state->sounds, soundsBefore);
    EXPECT_EQ(state->published, publishedBefore);
    EXPECT_EQ(state->scans.load(), scansBefore);  // a removal's result starts no rescan either
    EXPECT_EQ(state->finished, 0);
}

INSTANTIATE_TEST_SUITE_P(Workers, ExtensionsShutdown, ::testing::Values(BlockedIn::scan, BlockedIn::removal),
                         [](const ::testing::TestParamInfo<BlockedIn>& info) {
                             return std::string(info.param == BlockedIn::scan ? "Scan" : "Removal");
                         });

}  // namespace

// The question before a removal for good says what goes, named and with its bytes, as measured
// when it is asked: a ticked folder that came to hold a key after the scan is unticked and said to
// stay, with why, and a folder that grew is asked about at its size now; with nothing left to go
// there is no question, and the toast says why.
TEST(ExtensionsRemoval, TheQuestionSaysWhatGoesAsMeasuredWhenAsked) {
    testenv::ScratchDir dir;
    const QString home = dir / "home";
    const QString extensions = "home/.local/share/gnome-shell/extensions/";
    dir.writeFile(extensions + "keys@me/extension.js", 500);
    dir.writeFile(extensions + "dock@example.org/extension.js", 700);
    SafetyGuard guard(home);
    TrashEngine engine(guard, dir / "Trash");
    ExtensionsManagerService service(home, [](const QByteArray& path, int limit) {
        return SizeScanner::shared().measureForRemoval(path, limit);
    }, {{".local/share/gnome-shell/extensions", K::desktopShell}});
    service.setRefusal(ExtensionsManagerService::removalBy(engine));
    VMRecorder rec;
    rec.found = service.scanExtensions();
    rec.mode = DeletionMode::permanentDelete;
    ExtensionsManagerViewModel::Dependencies deps = rec.deps();
    deps.measure = [&service](const QList<ExtensionItem>& items) { return service.measureAgain(items); };
    ExtensionsManagerViewModel vm(deps);
    vm.scanExtensions();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    ASSERT_EQ(vm.items().size(), 2);
    const auto named = [&vm](const QString& folder) {
        for (const ExtensionItem& item : vm.items())
            if (item.path.endsWith("/" + folder)) return item;
        return ExtensionItem{};
    };
    for (const ExtensionItem& item : vm.items()) vm.toggleSelection(item.id);
    ASSERT_EQ(vm.selectedCount(), 2);
    const qint64 dockBefore = named("dock@example.org").size;

    // After the scan a key arrives in one ticked folder and the other grows.
    {
        QFile key(dir.writeFile(extensions + "keys@me/id_test", 0));
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write(testenv::openSshPrivateKey());
    }
    dir.writeFile(extensions + "dock@example.org/schemas/big.bin", 64 * 1024);
    std::optional<IrreversibleGate::Question> asked;
    vm.askToRemoveForGood([&asked](const IrreversibleGate::Question& q) { asked = q; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.has_value(); }, 5000));
    const ExtensionItem dock = named("dock@example.org");
    const ExtensionItem keys = named("keys@me");
    EXPECT_GT(dock.size, dockBefore);
    EXPECT_FALSE(keys.canRemove);
    EXPECT_EQ(vm.selectedCount(), 1);
    EXPECT_EQ(asked->title, "Remove Extension Permanently?");
    const QString text = asked->text;
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(text.startsWith(PathText::inSentence(dock.name) + " (" + Formatters::formatBytes(dock.size) +
                                ") will be deleted permanently"));
    EXPECT_TRUE(text.contains(PathText::inSentence(keys.name) + " stays: it holds a private key: id_test"));
    EXPECT_TRUE(text.endsWith("This cannot be undone."));

    // A key in the last ticked folder too: nothing would go, so nothing is asked.
    {
        QFile key(dir.writeFile(extensions + "dock@example.org/id_test", 0));
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write(testenv::openSshPrivateKey());
    }
    asked.reset();
    vm.askToRemoveForGood([&asked](const IrreversibleGate::Question& q) { asked = q; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.toasts.isEmpty(); }, 5000));
    EXPECT_FALSE(asked.has_value());
    EXPECT_EQ(rec.toasts.last().title, "Nothing to Remove");
    EXPECT_TRUE(rec.toasts.last().message.contains("holds a private key")) << rec.toasts.last().message.toStdString();
    EXPECT_EQ(vm.selectedCount(), 0);
}
