// SPDX-License-Identifier: GPL-3.0-or-later
// The two file screens: their text and visibility rules as tables, and both screens end to end on
// a fixture folder with the real scan engine, the real deletion engine and a fixture Trash.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRandomGenerator>

#include "FilesFakes.h"
#include "core/SafetyGuard.h"
#include "core/WorkerPool.h"
#include "tools/files/DuplicateFinderChoices.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"
#include "platform/files/PathResolution.h"
#include <QComboBox>
#include <QMessageBox>
#include <QSignalSpy>
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"
#include "tools/files/DuplicateFinderView.h"
#include "tools/files/DuplicateFinderViewModel.h"
#include "tools/files/DuplicateListModel.h"
#include "tools/files/DuplicateRowDelegate.h"
#include "tools/files/FilesScreenRules.h"
#include "tools/files/LargeFileRowDelegate.h"
#include "tools/files/LargeFilesListModel.h"
#include "tools/files/LargeFilesView.h"
#include "tools/files/LargeFilesViewModel.h"
#include "tools/files/LargeFileSearch.h"
#include "core/PathText.h"
#include "support/FileChecks.h"
#include "support/ScratchMounts.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>

using namespace filestest;
namespace R = FilesScreenRules;

TEST(FilesScreenRules, TheFolderMenuNamesTheDesktopsVideosFolder) {
    // The XDG user folder is Videos; "Movies" was the other system's name.
    EXPECT_EQ(DuplicateScanTargets::rawValue(DuplicateScanTarget::movies), "Videos");
}

TEST(FilesScreenRules, CleanTextsNameTheDeletionMode) {
    using M = DeletionMode;
    EXPECT_EQ(R::duplicateDeletionNote(M::moveToTrash), "Selected duplicate copies will be moved safely to the Trash.");
    EXPECT_EQ(R::duplicateBusyLabel(M::moveToTrash), "Moving to Trash...");
    EXPECT_EQ(R::duplicateCleanTitle(M::moveToTrash), "Move Duplicates to Trash");
    EXPECT_EQ(R::duplicateCleanTitle(M::permanentDelete), "Delete Duplicates Permanently");
    EXPECT_EQ(R::duplicateBusyLabel(M::permanentDelete), "Deleting Permanently...");
    EXPECT_TRUE(R::duplicateDeletionNote(M::permanentDelete).contains("permanently"));
    EXPECT_EQ(R::largeFilesDeletionNote(M::moveToTrash), "Selected files will be moved safely to the Trash.");
    EXPECT_EQ(R::largeFilesCleanTitle(M::moveToTrash), "Move Selected to Trash");
    EXPECT_EQ(R::largeFilesCleanTitle(M::permanentDelete), "Delete Selected Permanently");
    EXPECT_TRUE(R::largeFilesDeletionNote(M::permanentDelete).contains("permanently"));
}

TEST(FilesScreenRules, ContentStatesAndBars) {
    using D = R::DuplicateContent;
    EXPECT_EQ(R::duplicateContent(true, true), D::loading);
    EXPECT_EQ(R::duplicateContent(false, true), D::results);
    EXPECT_EQ(R::duplicateContent(false, false), D::empty);
    using L = R::LargeFilesContent;
    EXPECT_EQ(R::largeFilesContent(true, true, true), L::loading);
    EXPECT_EQ(R::largeFilesContent(false, false, false), L::empty);
    EXPECT_EQ(R::largeFilesContent(false, true, false), L::noMatch);
    EXPECT_EQ(R::largeFilesContent(false, true, true), L::list);
    EXPECT_FALSE(R::showsBottomBar(0));
    EXPECT_TRUE(R::showsBottomBar(1));
}

TEST(FilesScreenRules, DuplicateTexts) {
    EXPECT_EQ(R::duplicateSubtitle(std::nullopt), "Byte-for-byte duplicate detection \u2022 Ready to scan");
    EXPECT_EQ(R::duplicateLoadingText("Home Folder"), "Scanning Home Folder with byte-by-byte verification...");
    EXPECT_EQ(R::duplicateEmptyTitle("Downloads"), "No duplicate files found in Downloads");
    // Tidy only when the search left nothing out; copies the ignore list kept are said, as the
    // large files screen says its own.
    struct Empty { int ignored; QString title, message; };
    for (const Empty& e : {Empty{0, "No duplicate files found in Downloads",
                                 "Your files in this directory are tidy and contain no redundant identical copies."},
                           Empty{1, "No duplicate files listed in Downloads",
                                 "1 duplicate file on your ignore list is not listed: the ignore list keeps it."},
                           Empty{2, "No duplicate files listed in Downloads",
                                 "2 duplicate files on your ignore list are not listed: the ignore list keeps them."}}) {
        EXPECT_EQ(R::duplicateEmptyTitle("Downloads", false, e.ignored > 0), e.title);
        EXPECT_EQ(R::duplicateEmptyMessage(R::duplicateKeptOutNote(e.ignored, {})), e.message);
    }
    // Sets left out whole are counted with why, never "tidy" over them.
    struct LeftOut { int secret, kept; QString note; };
    for (const LeftOut& l : {LeftOut{0, 0, ""},
                             LeftOut{1, 0, "1 set of identical files is not listed: 1 holds a password, key or other secret, "
                                           "which is never offered for removal."},
                             LeftOut{1, 1, "2 sets of identical files are not listed: 1 holds a password, key or other "
                                           "secret, which is never offered for removal; 1 is kept by the safety rules (a "
                                           "program's settings or data)."},
                             LeftOut{0, 3, "3 sets of identical files are not listed: 3 are kept by the safety rules (a "
                                           "program's settings or data)."}}) {
        EXPECT_EQ(R::duplicateLeftOutSetsNote(l.secret, l.kept), l.note);
        const QString keptOut = R::duplicateKeptOutNote(0, {}, l.secret, l.kept);
        EXPECT_EQ(R::duplicateEmptyTitle("Downloads", false, !keptOut.isEmpty()),
                  l.note.isEmpty() ? "No duplicate files found in Downloads" : "No duplicate files listed in Downloads");
        if (!l.note.isEmpty()) {
            EXPECT_EQ(R::duplicateEmptyMessage(keptOut), l.note);
        }
    }
    EXPECT_EQ(R::duplicateSelectionSummary(1'200'000'000, 1), "1.2 GB selected across 1 duplicate file");
    EXPECT_EQ(R::duplicateSelectionSummary(1'200'000'000, 2), "1.2 GB selected across 2 duplicate files");
    // The group's line speaks of space on disk, as the selection line below it does: 240 KB long
    // copies that take 236 KiB each once read "240 KB each" above "483 KB selected across 2".
    DuplicateGroup group;
    group.size = 240'000;
    for (int i = 0; i < 3; ++i)
        group.files << ScannedItem(QString("/d/%1").arg(i), 241'664, false, std::nullopt, ScanCategoryID::largeFiles,
                                   SafetyLevel::caution, i > 0);
    EXPECT_EQ(R::duplicateGroupSummary(group), "3 copies \u2022 242 KB each on disk");
    qint64 selected = 0;
    for (int i = 1; i < 3; ++i) selected += group.files[i].size;
    EXPECT_EQ(R::duplicateSelectionSummary(selected, 2), "483 KB selected across 2 duplicate files");
    group.files[2].size = 4096;  // a sparse copy
    EXPECT_EQ(R::duplicateGroupSummary(group), "3 copies \u2022 487 KB on disk in all");
    EXPECT_EQ(R::duplicateGroupTitle("a.jpg", true), "a.jpg");
    EXPECT_EQ(R::duplicateGroupTitle({}, false), "Duplicate Group");
    EXPECT_TRUE(R::isOriginalNote("Original file (oldest)"));
    EXPECT_FALSE(R::isOriginalNote("Duplicate copy"));
    EXPECT_FALSE(R::isOriginalNote("original"));
    EXPECT_TRUE(R::modifiedLine(std::nullopt).isEmpty());
    EXPECT_TRUE(R::modifiedLine(QDateTime::currentDateTime()).startsWith("Modified: "));

    DuplicateScanProgress p;
    p.stage = DuplicateScanProgress::Stage::hashing;
    p.filesHashed = 1200;
    p.filesToHash = 5000;
    p.bytesHashed = 2'300'000'000;
    p.bytesToHash = 7'500'000'000;
    EXPECT_EQ(R::duplicateProgressText(p), "Hashed 1,200 of 5,000 files \u00B7 2.3 GB of 7.5 GB");
}

TEST(FilesScreenRules, PermanentDeletionAndEmptyLargeFilesTexts) {
    EXPECT_EQ(R::permanentDeletionTitle(), "Confirm Permanent Deletion");
    EXPECT_EQ(R::permanentDeletionMessage(1, 7'300'000'000),
              "1 file (7.3 GB) will be deleted permanently. It does not go to the Trash and cannot be restored.");
    EXPECT_EQ(R::permanentDeletionMessage(3, 1000),
              "3 files (1 KB) will be deleted permanently. They do not go to the Trash and cannot be restored.");
    // The files that go are named by their paths (copies share a name), largest first, each with what
    // it is when it is the user's own store.
    ScannedItem ledger = file("/h/Documents/ledger", 200'000);
    ledger.heldKind = QStringLiteral("A database");
    QList<ScannedItem> named{ledger, file("/h/Videos/trip.mkv", 900'000'000)};
    for (int i = 0; i < 5; ++i) named << file(QStringLiteral("/h/clip%1.mp4").arg(i), 1000 + i);
    EXPECT_EQ(R::permanentDeletionMessage(7, 900'205'010, named),
              "7 files (900.2 MB) will be deleted permanently. They do not go to the Trash and cannot be restored.\n\n"
              "\u2022 \u2068/h/Videos/trip.mkv\u2069 (900 MB)\n\u2022 \u2068/h/Documents/ledger\u2069 (200 KB): A database\n"
              "\u2022 \u2068/h/clip4.mp4\u2069 (1 KB)\n\u2022 \u2068/h/clip3.mp4\u2069 (1 KB)\n\u2022 \u2068/h/clip2.mp4\u2069 (1 KB)\n"
              "and 2 more");
    // After a search or a clean that took the last file, the page never asks for a first scan.
    EXPECT_EQ(R::largeFilesEmptyTitle(false), "Ready to Scan for Large Files");
    EXPECT_EQ(R::largeFilesEmptyTitle(true), "No Large Files Left in Your Home Folder");
    // Files the search read but left out: none is listed, not none is left.
    EXPECT_EQ(R::largeFilesEmptyTitle(true, true), "No Large Files Listed in Your Home Folder");
    EXPECT_EQ(R::largeFilesEmptyTitle(false, true), "Ready to Scan for Large Files");
}

TEST(FilesScreenRules, LargeFilesListHeader) {
    EXPECT_EQ(R::largeFilesCount(1, 3, 60'000'000), "1 of 3 selected (60 MB)");
    struct Case {
        bool all;
        qint64 bytes;
        QString title, icon;
    };
    for (const Case& c : {Case{false, 5, "Select All", "minus.square.fill"}, Case{true, 9, "Deselect All", "checkmark.square.fill"},
                          Case{false, 0, "Select All", "square"}}) {
        EXPECT_EQ(R::selectAllTitle(c.all), c.title) << c.all << " " << c.bytes;
        EXPECT_EQ(R::selectAllIcon(c.all, c.bytes), c.icon) << c.all << " " << c.bytes;
    }
    EXPECT_TRUE(R::largeFilesDate(std::nullopt).isEmpty());
}

// A walk keeps a file's date as the instant the kernel gave (in UTC); a row draws it in local time.
TEST(FilesScreenRules, AnInstantIsDrawnInLocalTime) {
    const QByteArray previous = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "UTC-14");  // fourteen hours east: the local day is the next one here
    const QDateTime instant(QDate(2026, 1, 2), QTime(13, 4), Qt::UTC);
    const QLocale locale;
    EXPECT_EQ(R::modifiedLine(instant), "Modified: " + locale.toString(QDate(2026, 1, 3), QLocale::ShortFormat) + " " +
                                            locale.toString(QTime(3, 4), QLocale::ShortFormat));
    EXPECT_EQ(R::largeFilesDate(instant), locale.toString(QDate(2026, 1, 3), QLocale::ShortFormat));
    if (hadZone)
        qputenv("TZ", previous);
    else
        qunsetenv("TZ");
}

namespace {

QByteArray bytes(qint64 length, quint32 seed) {
    QByteArray data(length, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32*>(data.data()), int(length / 4));
    return data;
}

QString writeAt(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

// A fixture home with a Trash of its own, the real guard (with its own settings file, where the
// ignore list lives) and deletion engine over it.
struct FixtureDesk {
    testenv::ScratchDir dir;
    platform::SettingsStore settings{dir.path() + "/.config/Harborstead/Harborstead.conf"};
    SafetyGuard guard{dir.path(), &settings};
    TrashEngine engine{guard, dir.path() + "/.local/share/Trash"};
    FakeWorld world;

    FixtureDesk() { QDir().mkpath(dir.path() + "/.local/share/Trash"); }
    FilesEnvironment environment() {
        FilesEnvironment env = world.environment();
        env.clean = [this](const QList<ScannedItem>& items, const ChosenDeletion& how) {
            return engine.removeChosen(items, how, /*allowUserOverride=*/true);
        };
        env.isUnchanged = isUnchangedSinceScan;
        env.sameBytes = holdSameContent;
        env.notListableNow = [this](const QStringList& paths) { return notListableBy(guard, paths); };
        return env;
    }
    QStringList trashed() const {
        return QDir(dir.path() + "/.local/share/Trash/files").entryList(QDir::Files | QDir::NoDotAndDotDot);
    }
};

using DuplicateScan = decltype(DuplicateFinderViewModel::Dependencies::scan);

// The duplicate finder's dependencies over the fixture desk: `scan` in place of the walk, every
// preset searching `folder`, the desk's guard and deletion engine behind the clean.
DuplicateFinderViewModel::Dependencies duplicateDependencies(FixtureDesk& desk, const QString& folder,
                                                            DuplicateScan scan) {
    DuplicateFinderViewModel::Dependencies deps;
    deps.scan = std::move(scan);
    deps.folderOf = [folder](DuplicateScanTarget) { return folder; };
    deps.environment = desk.environment();
    deps.services = desk.world.services();
    return deps;
}

// The real scan engine's walk.
DuplicateScan engineScan(DuplicateFinderService& service) {
    return [&service](const QString& folder, const DuplicateFinderService::ProgressHandler& progress) {
        return service.scanDuplicates(folder, progress);
    };
}

// The large-files screen's dependencies over the fixture desk, with `scan` in place of the search.
// Declared after the view model and what its search reads: before they go, every worker of the
// shared pool has ended, so no search runs on a fixture that is gone (the quiet recount after a
// clean runs on the view model's own pool, which the view model waits for itself).
struct WorkersDrained {
    ~WorkersDrained() { workerPool().waitForDone(); }
};

LargeFilesViewModel::Dependencies largeFilesDependencies(FixtureDesk& desk, std::function<LargeFilesFound()> scan) {
    LargeFilesViewModel::Dependencies deps;
    deps.scan = std::move(scan);
    deps.environment = desk.environment();
    deps.services = desk.world.services();
    return deps;
}

// Shows a screen at `size`; answers whether it came on view, which the test asserts.
[[nodiscard]] bool showAt(QWidget& screen, QSize size) {
    screen.resize(size);
    screen.show();
    return QTest::qWaitForWindowExposed(&screen);
}

void saveShot(QWidget& screen, const QString& name) {
    const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(folder);
    screen.grab().save(folder + "/" + name + ".png");
}

template <class Button = QPushButton>
Button* named(QWidget& screen, const QString& name) {
    for (Button* b : screen.findChildren<Button*>(name))
        if (b->isVisible()) return b;
    return nullptr;
}

}  // namespace

TEST(DuplicateFinderScreen, ScansTicksAndCleansAFixtureFolder) {
    FixtureDesk desk;
    const QString folder = desk.dir.path() + "/Downloads";
    const QByteArray photo = bytes(120000, 1), film = bytes(400000, 2);
    const QString photo1 = writeAt(folder + "/holiday.jpg", photo);
    const QString photo2 = writeAt(folder + "/copies/holiday (1).jpg", photo);
    const QString film1 = writeAt(folder + "/clip.mp4", film);
    const QString film2 = writeAt(folder + "/old/clip.mp4", film);
    const QString film3 = writeAt(folder + "/older/clip.mp4", film);
    writeAt(folder + "/unique.pdf", bytes(50000, 3));

    DuplicateFinderService service(desk.guard, 2);
    DuplicateFinderViewModel vm(duplicateDependencies(desk, folder, engineScan(service)));
    DuplicateFinderView screen(&vm);
    ASSERT_TRUE(showAt(screen, QSize(1000, 700)));
    // Coming into view with nothing loaded starts the scan.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.groups().isEmpty() && !vm.isLoading(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.contentPage() == 1; }, 2000));
    ASSERT_EQ(vm.groups().size(), 2);
    auto* model = qobject_cast<DuplicateListModel*>(screen.list()->model());
    ASSERT_EQ(model->rowCount(), 2 + 3 + 2);  // a head row per group and a row per copy
    ASSERT_TRUE(named(screen, "clean"));
    EXPECT_EQ(named(screen, "clean")->text(), "Move Duplicates to Trash");
    saveShot(screen, "files-duplicates-results");

    // Untick the third film copy through its tick box.
    auto* delegate = qobject_cast<DuplicateRowDelegate*>(screen.list()->itemDelegate());
    const int row = 3;  // head, first copy, second copy, third copy
    ASSERT_EQ(model->fileAt(row)->path, vm.groups()[0].files[2].path);
    const QRect rowRect = screen.list()->visualRect(model->index(row));
    const QPoint tick = delegate->tickRect(delegate->cardRect(rowRect, row)).center().toPoint();
    QTest::mouseClick(screen.list()->viewport(), Qt::LeftButton, {}, tick);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.totalDuplicatesCount() == 2; }, 2000));

    QTest::mouseClick(named(screen, "clean"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning() && !desk.world.toasts.isEmpty(); }, 10000));
    EXPECT_EQ(desk.trashed().size(), 2);
    int filmsLeft = 0;
    for (const QString& p : {film1, film2, film3}) filmsLeft += QFile::exists(p);
    EXPECT_EQ(filmsLeft, 2);
    EXPECT_EQ(int(QFile::exists(photo1)) + int(QFile::exists(photo2)), 1);
    // The bytes are the allocated blocks that really left their place (whole 4 KiB blocks).
    EXPECT_EQ(desk.world.toasts[0].message, "Moved 2 duplicate copies (524 KB) to Trash.");
    ASSERT_EQ(vm.groups().size(), 1);  // the films keep two copies, both listed
    EXPECT_EQ(vm.groups()[0].files.size(), 2);
    saveShot(screen, "files-duplicates-after-clean");
}

// Groups listed beside copies the ignore list kept out: the results page says what it kept, in
// the words the empty page uses, from the one view-model note both pages show.
TEST(DuplicateFinderScreen, TheResultsPageSaysWhatTheIgnoreListKeptOut) {
    FixtureDesk desk;
    const QString folder = desk.dir.path() + "/Downloads";
    writeAt(folder + "/loose/c1.bin", bytes(40000, 23));
    writeAt(folder + "/loose/c2.bin", bytes(40000, 23));
    writeAt(folder + "/kept/c.bin", bytes(40000, 23));
    writeAt(folder + "/kept/a1.bin", bytes(20000, 21));
    writeAt(folder + "/kept/a2.bin", bytes(20000, 21));
    desk.settings.setStringList(SafetyGuard::ignorePathsKey, {folder + "/kept"});
    DuplicateFinderService service(desk.guard, 2);
    DuplicateFinderViewModel vm(duplicateDependencies(desk, folder, [&service](const QString& f, const auto& progress) {
        return service.findDuplicates(f, progress);
    }));
    DuplicateFinderView screen(&vm);
    ASSERT_TRUE(showAt(screen, QSize(1024 - 220, 700)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading() && vm.lastScannedDate().has_value(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.contentPage() == 1; }, 2000));
    ASSERT_EQ(vm.groups().size(), 1);
    const QString note = "3 duplicate files on your ignore list are not listed: the ignore list keeps them.";
    EXPECT_EQ(vm.keptOutNote(), note);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* label = screen.findChild<QLabel*>("keptOutNote");
        return label && label->isVisible() && label->text() == note;
    }, 2000));
    // Whole on the narrowest window: wrapped, never cut.
    auto* label = screen.findChild<QLabel*>("keptOutNote");
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    saveShot(screen, "files-duplicates-ignored");

    // Nothing kept out: nothing said.
    desk.settings.setStringList(SafetyGuard::ignorePathsKey, {});
    vm.scanDuplicates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading() && vm.groups().size() == 2; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.findChild<QLabel*>("keptOutNote")->isVisible(); }, 2000));
    EXPECT_TRUE(vm.keptOutNote().isEmpty());
}

TEST(DuplicateFinderScreen, ComingBackDuringAScanStartsNoSecondScan) {
    // Declared before the view model so they outlive the scan's worker.
    std::atomic<int> scans{0};
    std::atomic<bool> release{false};
    FixtureDesk desk;
    DuplicateFinderViewModel vm(
        duplicateDependencies(desk, desk.dir.path(), [&](const QString&, const DuplicateFinderService::ProgressHandler&) {
            ++scans;
            QElapsedTimer waited;
            waited.start();
            while (!release && waited.elapsed() < 10000) QThread::msleep(5);
            return QList<DuplicateGroup>{};
        }));
    {
        DuplicateFinderView screen(&vm);
        ASSERT_TRUE(showAt(screen, QSize(800, 600)));
        ASSERT_TRUE(vm.isLoading());
        screen.hide();
        screen.show();  // back while the first scan still walks
        QApplication::processEvents();
        release = true;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 10000));
    }
    EXPECT_EQ(scans.load(), 1);
}

TEST(DuplicateFinderScreen, AChangedCopyIsNotDeleted) {
    FixtureDesk desk;
    const QString folder = desk.dir.path() + "/Documents";
    const QByteArray doc = bytes(60000, 5);
    const QString first = writeAt(folder + "/a.pdf", doc);
    const QString second = writeAt(folder + "/b.pdf", doc);
    DuplicateFinderService service(desk.guard, 2);
    DuplicateFinderViewModel vm(duplicateDependencies(desk, folder, engineScan(service)));
    vm.scanDuplicates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 10000));
    ASSERT_EQ(vm.groups().size(), 1);
    const QString selected = vm.groups()[0].files[1].path;
    // The selected copy is edited after the scan (new content, new time).
    QFile f(selected);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("edited");
    f.close();
    vm.cleanSelectedDuplicates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning(); }, 10000));
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_TRUE(desk.trashed().isEmpty());
    ASSERT_EQ(desk.world.toasts.size(), 1);
    EXPECT_EQ(desk.world.toasts[0].message,
              "Moved 0 duplicate copies (Zero KB) to Trash. Left in place: " + QString(QChar(0x2068)) +
                  QFileInfo(selected).fileName() + QChar(0x2069) + " because it changed since it was listed.")
        << desk.world.toasts[0].message.toStdString();
    EXPECT_FALSE(desk.world.toasts[0].success);
}

// A file whose data keeps another name is listed at its size with a note beside its name, and,
// ticked alone, the bar says it frees nothing and still offers its removal.
TEST(LargeFilesScreen, AFileWhoseDataKeepsAnotherNameSaysSoAndStaysRemovable) {
    FixtureDesk desk;
    const QString home = desk.dir.path();
    LargeFilesViewModel vm(largeFilesDependencies(desk, [&] {
        ScannedItem shared = file(home + "/Downloads/film.mkv", 62'914'560);
        shared.freeableBytes = 0;
        return QList<ScannedItem>{shared, file(home + "/Downloads/disk.iso", 80'000'000)};
    }));
    const WorkersDrained drained;
    LargeFilesView screen(&vm);
    ASSERT_TRUE(showAt(screen, QSize(1024, 700)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.allItems().size() == 2 && !vm.isLoading(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.contentPage() == 3; }, 2000));
    EXPECT_EQ(R::largeFileNote(vm.allItems()[1]), "Frees nothing: another name keeps its data");
    EXPECT_EQ(R::largeFileNote(vm.allItems()[0]), "");
    vm.toggleItemSelection(home + "/Downloads/film.mkv");
    ASSERT_TRUE(QTest::qWaitFor([&] { return named(screen, "clean") != nullptr; }, 2000));
    bool saysNothing = false;
    for (QLabel* label : screen.findChildren<QLabel*>())
        saysNothing = saysNothing || (label->isVisible() && label->text() == "Zero KB selected");
    EXPECT_TRUE(saysNothing);
    saveShot(screen, "files-large-other-name");
}

// Select All is judged over the rows it ticks: with a row kept from the clean and a database the
// user picks by hand beside two videos, it ticks the videos and turns into Deselect All, which
// clears them; pressed again it ticks them again, and the database ticked by hand stays ticked.
TEST(LargeFilesScreen, SelectAllIsJudgedOverTheRowsItTicks) {
    FixtureDesk desk;
    const QString home = desk.dir.path();
    const auto written = [&](const QString& relative, const QByteArray& head) {
        return writeAt(home + "/" + relative, head + QByteArray(200'000, 'v'));
    };
    const QString trip = written("Videos/trip.mkv", {});
    const QString film = written("Videos/film.mp4", {});
    const QString ledger = written("Documents/ledger", QByteArray("SQLite format 3\0", 16));
    LargeFilesViewModel vm(largeFilesDependencies(desk, [&] {
        LargeFilesFound found = searchLargeFiles({home}, {64 * 1024, 100, 100'000}, desk.guard);
        // Shown past the screen's least size filter without writing that much.
        for (ScannedItem& item : found.items) item.size += 60'000'000;
        ScannedItem kept = file(home + "/Downloads/held.iso", 90'000'000);
        kept.keptBecause = QStringLiteral("it is on your ignore list");
        found.items << kept;
        return found;
    }));
    const WorkersDrained drained;
    LargeFilesView screen(&vm);
    ASSERT_TRUE(showAt(screen, QSize(1024, 700)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.allItems().size() == 4 && !vm.isLoading(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.contentPage() == 3; }, 2000));
    const auto ticked = [&] {
        QStringList paths;
        for (const ScannedItem& item : vm.allItems())
            if (item.isSelected) paths << item.path;
        paths.sort();
        return paths;
    };
    const auto press = [&](const QString& expectedTitle) {
        QPushButton* button = named(screen, "selectAll");
        if (!button || button->text() != expectedTitle) return false;
        button->click();
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return named(screen, "selectAll") != nullptr; }, 2000));
    ASSERT_TRUE(press("Select All"));
    EXPECT_EQ(ticked(), (QStringList{film, trip}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named(screen, "selectAll")->text() == "Deselect All"; }, 2000));
    ASSERT_TRUE(press("Deselect All"));
    EXPECT_TRUE(ticked().isEmpty());

    vm.toggleItemSelection(ledger);
    ASSERT_TRUE(QTest::qWaitFor([&] { return named(screen, "selectAll")->text() == "Select All"; }, 2000));
    ASSERT_TRUE(press("Select All"));
    EXPECT_EQ(ticked(), (QStringList{ledger, film, trip}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return named(screen, "selectAll")->text() == "Deselect All"; }, 2000));
    saveShot(screen, "files-large-select-all-by-ticked-rows");
}

TEST(LargeFilesScreen, ListsFiltersAndCleansAFixtureFolder) {
    FixtureDesk desk;
    const QString home = desk.dir.path();
    auto sparse = [&](const QString& relative, qint64 size) {
        const QString path = writeAt(home + "/" + relative, {});
        QFile file(path);
        EXPECT_TRUE(file.resize(size));
        return path;
    };
    const QString video = sparse("Movies/trip.mkv", 900'000'000);
    const QString archive = sparse("Downloads/backup.zip", 300'000'000);
    const QString iso = sparse("Downloads/disk.iso", 80'000'000);
    LargeFilesViewModel vm(largeFilesDependencies(desk, [&] {
        QList<ScannedItem> found;
        for (const QString& p : {iso, video, archive}) {
            const auto info = QFileInfo(p);
            found << file(p, info.size(), info.lastModified());
        }
        return found;
    }));
    const WorkersDrained drained;
    LargeFilesView screen(&vm);
    ASSERT_TRUE(showAt(screen, QSize(1000, 700)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.allItems().size() == 3 && !vm.isLoading(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.contentPage() == 3; }, 2000));
    EXPECT_EQ(screen.list()->model()->rowCount(), 3);
    EXPECT_EQ(named(screen, "clean"), nullptr);  // nothing ticked, no bottom bar

    // Select All through the list header ticks the shown files.
    ASSERT_TRUE(named(screen, "selectAll"));
    EXPECT_EQ(named(screen, "selectAll")->text(), "Select All");
    QTest::mouseClick(named(screen, "selectAll"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return named(screen, "clean") != nullptr; }, 2000));
    EXPECT_EQ(named(screen, "selectAll")->text(), "Deselect All");
    saveShot(screen, "files-large-selected");

    // Untick the video through its row's tick box, then clean.
    auto* delegate = qobject_cast<LargeFileRowDelegate*>(screen.list()->itemDelegate());
    const QRect rowRect = screen.list()->visualRect(screen.list()->model()->index(0, 0));
    QTest::mouseClick(screen.list()->viewport(), Qt::LeftButton, {},
                      delegate->tickRect(delegate->cardRect(rowRect, 0)).center().toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.totalSelectedBytes() == 380'000'000; }, 2000));
    QTest::mouseClick(named(screen, "clean"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desk.world.toasts.isEmpty(); }, 10000));
    EXPECT_TRUE(QFile::exists(video));
    EXPECT_FALSE(QFile::exists(archive));
    EXPECT_FALSE(QFile::exists(iso));
    // The fixture's files are sparse: they hold no blocks, so moving them frees nothing.
    EXPECT_EQ(desk.world.toasts[0].message, "Moved 2 files (Zero KB) to Trash.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.list()->model()->rowCount() == 1; }, 2000));

    // Filters that hide everything show the no-match state.
    vm.setSelectedSizeFilter(SizeFilter::oneGB);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.contentPage() == 2; }, 2000));
}

namespace {

bool setModified(const QString& path, const QDateTime& when) {
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime);
}

// A duplicate finder over a fixture folder with the real scan engine, guard and deletion engine.
struct DuplicateDesk {
    FixtureDesk desk;
    DuplicateFinderService service{desk.guard, 2};
    QString folder;
    std::unique_ptr<DuplicateFinderViewModel> vm;
    explicit DuplicateDesk(const QString& relative) : folder(desk.dir.path() + "/" + relative) {
        DuplicateFinderViewModel::Dependencies deps = duplicateDependencies(desk, folder, engineScan(service));
        deps.resolve = platform::resolvedPath;
        vm = std::make_unique<DuplicateFinderViewModel>(deps);
    }
    // Both answer whether the view model got there; the test asserts it.
    [[nodiscard]] bool scan() {
        vm->scanDuplicates();
        return QTest::qWaitFor([&] { return !vm->isLoading(); }, 10000);
    }
    [[nodiscard]] bool cleanConfirmed() {
        vm->cleanSelectedDuplicatesConfirmed(yesTo(platform::IrreversibleAct::permanentDelete));
        return QTest::qWaitFor([&] { return !vm->isCleaning(); }, 10000);
    }
};

}  // namespace

TEST(DuplicateFinderScreen, ACopyRewrittenWithItsSizeAndTimePutBackIsNotDeleted) {
    DuplicateDesk d("Documents");
    const QByteArray doc = bytes(60000, 5);
    const QString first = writeAt(d.folder + "/a.pdf", doc);
    writeAt(d.folder + "/b.pdf", doc);
    ASSERT_TRUE(setModified(first, QDateTime::currentDateTime().addDays(-3)));
    ASSERT_TRUE(d.scan());
    ASSERT_EQ(d.vm->groups().size(), 1);
    const QString selected = d.vm->groups()[0].files[1].path;
    ASSERT_TRUE(d.vm->groups()[0].files[1].isSelected);
    // Rewritten after the scan with other bytes of the same length, its time put back (cp -p, rsync -t).
    const QDateTime before = QFileInfo(selected).lastModified();
    writeAt(selected, bytes(60000, 99));
    {
        QFile f(selected);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(before, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(QFileInfo(selected).lastModified(), before);
    ASSERT_TRUE(isUnchangedSinceScan(d.vm->groups()[0].files[1]));  // size and time alone cannot tell
    ASSERT_TRUE(d.cleanConfirmed());
    EXPECT_TRUE(QFile::exists(selected));
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(d.desk.trashed().isEmpty());
    ASSERT_EQ(d.desk.world.toasts.size(), 1);
    EXPECT_TRUE(d.desk.world.toasts[0].message.endsWith(" because it changed since it was listed."))
        << d.desk.world.toasts[0].message.toStdString();

    // The kept copy rewritten the same way: the copy that is still the group's content stays too.
    DuplicateDesk e("Music");
    const QString keep = writeAt(e.folder + "/x.ogg", doc);
    const QString copy = writeAt(e.folder + "/y.ogg", doc);
    ASSERT_TRUE(setModified(keep, QDateTime::currentDateTime().addDays(-3)));
    ASSERT_TRUE(e.scan());
    ASSERT_EQ(e.vm->groups().size(), 1);
    ASSERT_EQ(e.vm->groups()[0].files[0].path, keep);
    const QDateTime kept = QFileInfo(keep).lastModified();
    writeAt(keep, bytes(60000, 7));
    {
        QFile f(keep);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(kept, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(e.cleanConfirmed());
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_TRUE(e.desk.trashed().isEmpty());
}

TEST(DuplicateFinderScreen, AFolderIgnoredSinceTheScanIsJudgedAgainAtCleanTime) {
    DuplicateDesk d("Downloads");
    const QByteArray doc = bytes(40000, 8);
    const QString a = writeAt(d.folder + "/a.zip", doc);
    const QString b = writeAt(d.folder + "/keep/b.zip", doc);
    ASSERT_TRUE(setModified(a, QDateTime::currentDateTime().addDays(-3)));
    ASSERT_TRUE(d.scan());
    ASSERT_EQ(d.vm->groups().size(), 1);
    ASSERT_EQ(d.vm->groups()[0].files[1].path, b);
    d.desk.settings.setStringList(SafetyGuard::ignorePathsKey, {d.folder + "/keep"});
    ASSERT_TRUE(d.cleanConfirmed());
    EXPECT_TRUE(QFile::exists(b));
    EXPECT_TRUE(d.desk.trashed().isEmpty());
    ASSERT_EQ(d.desk.world.toasts.size(), 1);
    EXPECT_TRUE(d.desk.world.toasts[0].message.endsWith(" because it is on your ignore list."))
        << d.desk.world.toasts[0].message.toStdString();
}

TEST(DuplicateFinderScreen, ADownloadsFolderThatIsALinkIsSearchedWhereItLeads) {
    DuplicateDesk d("Downloads");
    const QString real = d.desk.dir.path() + "/data/Downloads";
    const QByteArray doc = bytes(30000, 4);
    writeAt(real + "/one.iso", doc);
    writeAt(real + "/two.iso", doc);
    ASSERT_TRUE(QFile::link(real, d.folder));
    ASSERT_TRUE(d.scan());
    EXPECT_EQ(d.vm->searchedFolder(), real);  // resolved once, shown resolved
    ASSERT_EQ(d.vm->groups().size(), 1);
    EXPECT_TRUE(d.vm->groups()[0].files[0].path.startsWith(real + "/"));
}

TEST(DuplicateFinderScreen, AProgressReportKeepsTheHeaderAndItsControlsUsable) {
    std::atomic<bool> release{false};
    std::atomic<int> reports{0};
    FixtureDesk desk;
    DuplicateFinderViewModel vm(duplicateDependencies(
        desk, desk.dir.path(), [&](const QString&, const DuplicateFinderService::ProgressHandler& progress) {
            for (int i = 1; !release && i < 4000; ++i) {
                DuplicateScanProgress p;
                p.entriesSeen = i * 100;
                progress(p);
                ++reports;
                QThread::msleep(5);
            }
            return QList<DuplicateGroup>{};
        }));
    {
        DuplicateFinderView screen(&vm);
        ASSERT_TRUE(showAt(screen, QSize(1024 - 220, 700)));
        ASSERT_TRUE(vm.isLoading());
        QWidget* header = screen.headerBar();
        QComboBox* picker = screen.targetPicker();
        QPushButton* choose = screen.chooseFolderButton();
        QPushButton* autoSelect = screen.autoSelectButton();
        ASSERT_TRUE(header && picker && choose && autoSelect);
        const int seen = vm.scanProgress().entriesSeen;
        ASSERT_TRUE(QTest::qWaitFor([&] { return vm.scanProgress().entriesSeen > seen + 500; }, 10000));
        QTest::qWait(20);  // the coalesced refresh runs
        EXPECT_EQ(screen.headerBar(), header);
        EXPECT_EQ(screen.targetPicker(), picker);
        EXPECT_EQ(screen.chooseFolderButton(), choose);
        EXPECT_EQ(screen.autoSelectButton(), autoSelect);
        for (QWidget* control : std::initializer_list<QWidget*>{picker, choose, autoSelect}) {
            EXPECT_TRUE(control->isVisible());
            EXPECT_TRUE(control->isEnabled());
            // Nothing of the header is cut at the right edge of the narrowest window.
            EXPECT_LE(control->mapTo(&screen, QPoint(control->width(), 0)).x(), screen.width());
        }
        // The picker works mid-scan: a different preset is taken at once.
        QSignalSpy targetChanged(&vm, &DuplicateFinderViewModel::selectedTargetChanged);
        picker->setCurrentIndex(1);
        emit picker->activated(1);
        EXPECT_EQ(targetChanged.count(), 1);
        EXPECT_EQ(vm.selectedTarget(), DuplicateScanTargets::allCases().value(1));
        QTest::qWait(20);
        EXPECT_EQ(screen.targetPicker(), picker);
        // The folder chooser opens in the home folder.
        QTest::mouseClick(choose, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.folderPanel() != nullptr; }, 2000));
        EXPECT_EQ(screen.folderPanel()->directory().absolutePath(), QDir::homePath());
        screen.folderPanel()->reject();
        release = true;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 10000));
        EXPECT_EQ(screen.headerBar(), header);
    }
}

namespace {

// Drives a screen's permanent clean: from the button the question comes with Cancel as its
// default and Enter keeps `goes`; from the shell's Ctrl+Return it comes again, and agreeing
// deletes `goes` for good. Answers whether every step got there; the caller asserts it.
[[nodiscard]] ::testing::AssertionResult asksBeforeAPermanentClean(QWidget& screen, FixtureDesk& desk,
                                                                    const std::function<QMessageBox*()>& question,
                                                                    ToolViewModel& tool, const QString& goes) {
    QPushButton* clean = named(screen, "clean");
    if (!clean) return ::testing::AssertionFailure() << "no clean button";
    QTest::mouseClick(clean, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return question() && question()->isVisible(); }, 3000))
        return ::testing::AssertionFailure() << "the button asked nothing";
    QMessageBox* box = question();
    EXPECT_EQ(box->windowTitle(), "Confirm Permanent Deletion");
    EXPECT_EQ(box->objectName(), "irreversibleQuestion");  // the one gate's question
    EXPECT_EQ(box->defaultButton()->text(), "Cancel");
    EXPECT_EQ(box->escapeButton(), box->defaultButton());
    for (QAbstractButton* b : box->buttons())
        if (b != box->defaultButton()) {
            EXPECT_FALSE(qobject_cast<QPushButton*>(b)->isDefault());
        }
    QTest::keyClick(box, Qt::Key_Return);  // Enter takes the default: Cancel
    if (!QTest::qWaitFor([&] { return !question(); }, 3000)) return ::testing::AssertionFailure() << "Cancel kept the question";
    QTest::qWait(50);
    if (!QFile::exists(goes)) return ::testing::AssertionFailure() << "cancelling deleted " << goes.toStdString();
    EXPECT_TRUE(desk.world.toasts.isEmpty());

    // The shell's Ctrl+Return: asked again; agreeing deletes.
    tool.primaryAction(DeletionMode::permanentDelete);
    if (!QTest::qWaitFor([&] { return question() && question()->isVisible(); }, 3000))
        return ::testing::AssertionFailure() << "the shortcut asked nothing";
    if (!QFile::exists(goes)) return ::testing::AssertionFailure() << "deleted before the answer";
    for (QAbstractButton* b : question()->buttons())
        if (b->text() == "Delete Permanently") b->click();
    if (!QTest::qWaitFor([&] { return !desk.world.toasts.isEmpty(); }, 10000))
        return ::testing::AssertionFailure() << "agreeing cleaned nothing";
    if (QFile::exists(goes)) return ::testing::AssertionFailure() << "agreeing left " << goes.toStdString();
    if (!desk.trashed().isEmpty()) return ::testing::AssertionFailure() << "moved to the Trash, not deleted";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(FilesScreens, APermanentDeletionAsksFirstWithCancelAsTheDefault) {
    {
        SCOPED_TRACE("Large Files");
        FixtureDesk desk;
        desk.world.mode = DeletionMode::permanentDelete;
        const QString big = writeAt(desk.dir.path() + "/Videos/film.mkv", bytes(8000, 3));
        ASSERT_TRUE(QFile(big).resize(60'000'000));  // above the smallest size the screen shows
        LargeFilesViewModel vm(largeFilesDependencies(desk, [&] {
            const QFileInfo info(big);
            return QList<ScannedItem>{file(big, info.size(), info.lastModified())};
        }));
        const WorkersDrained drained;
        LargeFilesView screen(&vm);
        ASSERT_TRUE(showAt(screen, QSize(1000, 700)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return vm.allItems().size() == 1 && !vm.isLoading(); }, 10000));
        vm.selectAllFiltered(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return named(screen, "clean") != nullptr; }, 2000));
        EXPECT_TRUE(asksBeforeAPermanentClean(screen, desk, [&] { return screen.confirmation(); }, vm, big));
    }
    {
        SCOPED_TRACE("duplicate finder");
        DuplicateDesk d("Documents");
        d.desk.world.mode = DeletionMode::permanentDelete;
        const QByteArray doc = bytes(60000, 4);
        const QString kept = writeAt(d.folder + "/thesis.pdf", doc);
        const QString copy = writeAt(d.folder + "/old/thesis.pdf", doc);
        ASSERT_TRUE(setModified(kept, QDateTime::currentDateTime().addDays(-3)));  // the older one is kept
        DuplicateFinderView screen(d.vm.get());
        ASSERT_TRUE(showAt(screen, QSize(1000, 700)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.vm->groups().size() == 1 && !d.vm->isLoading(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return named(screen, "clean") != nullptr; }, 2000));
        EXPECT_TRUE(asksBeforeAPermanentClean(screen, d.desk, [&] { return screen.confirmation(); }, *d.vm, copy));
        EXPECT_TRUE(QFile::exists(kept));
    }
}

// Keys typed into the search go where the user's keys go, the focused widget, with the screen's
// own rebuilds running between them: every letter stays in the field and the field keeps the focus.
TEST(LargeFilesScreen, TypedKeysStayInTheSearchFieldAndFilterTheList) {
    FixtureDesk desk;
    const QString home = desk.dir.path();
    const QString photo = writeAt(home + "/Pictures/PHOTO-archive.zip", {});
    const QString other = writeAt(home + "/Downloads/backup.zip", {});
    LargeFilesViewModel vm(largeFilesDependencies(desk, [&] {
        return QList<ScannedItem>{file(photo, 300'000'000), file(other, 200'000'000)};
    }));
    const WorkersDrained drained;
    LargeFilesView screen(&vm);
    ASSERT_TRUE(showAt(screen, QSize(1000, 700)));
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.contentPage() == 3; }, 10000));
    QLineEdit* search = nullptr;
    for (auto* edit : screen.findChildren<QLineEdit*>())
        if (edit->placeholderText() == "Search filename...") search = edit;
    ASSERT_TRUE(search);

    QTest::mouseClick(search, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), search);
    for (const QChar letter : QStringLiteral("PHOTO")) {
        QWidget* typedInto = QApplication::focusWidget();
        ASSERT_TRUE(typedInto);
        QTest::keyClick(typedInto, letter.toLatin1());
        QTest::qWait(50);  // the view model's change and the screen's rebuild run
    }
    EXPECT_EQ(search->text(), "PHOTO");
    EXPECT_EQ(QApplication::focusWidget(), search);
    EXPECT_EQ(vm.searchQuery(), "PHOTO");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.list()->model()->rowCount() == 1; }, 2000));
}

TEST(LargeFilesScreen, FitsTheNarrowestWindowWithNothingCutAtTheRightEdge) {
    FixtureDesk desk;
    LargeFilesViewModel vm(largeFilesDependencies(desk, [] {
        LargeFilesFound found({file("/h/a-rather-long-file-name-of-a-video-recording.mkv", 900'000'000)});
        found.partialNote = "The search stopped after 5,000,000 entries; files beyond them are not listed.";
        return found;
    }));
    LargeFilesView screen(&vm);
    ASSERT_TRUE(showAt(screen, QSize(1024 - 220, 700)));  // the window's minimum less the sidebar
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.contentPage() == 3; }, 10000));
    vm.selectAllFiltered(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return named(screen, "clean") != nullptr; }, 2000));
    QTest::qWait(30);
    int checked = 0;
    for (QWidget* w : screen.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() == 0 || qobject_cast<QListView*>(w->parentWidget())) continue;
        const QPoint right = w->mapTo(&screen, QPoint(w->width(), 0));
        EXPECT_LE(right.x(), screen.width()) << w->metaObject()->className() << " " << w->objectName().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 10);
    QLabel* partial = screen.findChild<QLabel*>("partialNote");
    ASSERT_TRUE(partial && partial->isVisible());
    EXPECT_EQ(partial->text(), vm.partialNote());
    saveShot(screen, "files-large-1024");
}

// A search that found large files only where nothing may be offered says so on its empty page:
// none is listed, and why, rather than "none left".
TEST(LargeFilesScreen, AnEmptyAnswerThatLeftFilesOutSaysSo) {
    FixtureDesk desk;
    const QString note = "8 large files in protected places (installed toolchains, settings, keys) are not listed.";
    LargeFilesViewModel vm(largeFilesDependencies(desk, [note] {
        LargeFilesFound found;
        found.partialNote = note;
        return found;
    }));
    LargeFilesView screen(&vm);
    ASSERT_TRUE(showAt(screen, QSize(1024 - 220, 700)));
    vm.scanLargeFiles();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading() && vm.lastScannedDate().has_value(); }, 10000));
    QApplication::processEvents();
    ASSERT_EQ(screen.contentPage(), 1);
    QStringList shown;
    for (QLabel* label : screen.findChildren<QLabel*>())
        if (label->isVisible()) shown << label->text();
    EXPECT_TRUE(shown.contains("No Large Files Listed in Your Home Folder")) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains(note)) << shown.join(" | ").toStdString();
}

namespace {

// Whether the screen's note of what the search left out shows `note` within `ms` (a rebuilt header
// leaves its old label behind until it goes).
[[nodiscard]] bool saysPartialNote(QWidget& screen, const QString& note, int ms) {
    return QTest::qWaitFor(
        [&] {
            for (QLabel* label : screen.findChildren<QLabel*>("partialNote"))
                if (label->isVisible() && label->text() == note) return true;
            return false;
        },
        ms);
}

}  // namespace

// A disk mounted inside home is never walked: the search over the real walk and guard says which
// folder it left out, on the screen beside the files it lists.
TEST(LargeFilesScreen, AFolderAnotherVolumeIsMountedOnIsNamedAsLeftOut) {
    FixtureDesk desk;
    const QString home = desk.dir.path();
    // 60 MB allocated, past the screen's smallest size filter.
    const int fd = ::open(QFile::encodeName(writeAt(home + "/Movies/trip.mkv", {})).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::posix_fallocate(fd, 0, 60'000'000), 0);
    ::close(fd);
    QDir().mkpath(home + "/data");
    QDir().mkpath(home + "/Music/Archive");
    testenv::ScratchMounts mounts;
    if (auto reason = mounts.unavailableReason()) GTEST_SKIP() << reason->toStdString();
    ASSERT_TRUE(mounts.tmpfs(home + "/data"));
    QFile onDisk(home + "/data/on-the-disk.iso");
    ASSERT_TRUE(onDisk.open(QIODevice::WriteOnly));
    ASSERT_EQ(onDisk.write(QByteArray(300'000, 'd')), 300'000);
    onDisk.close();
    const QString one = "Files in the mounted folder " + PathText::inSentence(QStringLiteral("~/data")) +
                        " are not listed: another volume is mounted there.";
    const QString two = "Files in 2 mounted folders are not listed: another volume is mounted on each (" +
                        PathText::inSentence(QStringLiteral("~/Music/Archive")) + ", " +
                        PathText::inSentence(QStringLiteral("~/data")) + ").";
    for (const QString& expected : {one, two}) {
        SCOPED_TRACE(expected.toStdString());
        if (expected == two) {
            ASSERT_TRUE(mounts.bind(home + "/Movies", home + "/Music/Archive"));
        }
        LargeFilesViewModel vm(largeFilesDependencies(desk, [&] {
            return searchLargeFiles(largeFileSearchRoots(home, {}), {100'000, 100, 1'000'000}, desk.guard);
        }));
        const WorkersDrained drained;
        LargeFilesView screen(&vm);
        ASSERT_TRUE(showAt(screen, QSize(1024, 700)));
        vm.scanLargeFiles();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading() && vm.lastScannedDate().has_value(); }, 10000));
        ASSERT_EQ(vm.allItems().size(), 1);
        EXPECT_EQ(vm.allItems()[0].path, home + "/Movies/trip.mkv");
        EXPECT_EQ(vm.partialNote(), expected);
        ASSERT_TRUE(saysPartialNote(screen, expected, 2000)) << "the screen does not say it";
    }
}

// Another screen's clean moves a large file into the Trash: Large Files drops its row and its note
// counts the Trash again, over the real search, guard and deletion engine.
TEST(LargeFilesScreen, AnotherScreensMoveToTheTrashIsCountedInTheNote) {
    FixtureDesk desk;
    const QString home = desk.dir.path();
    const testenv::HomeVariables variables(home);  // the desk's Trash is the user's Trash
    auto allocate = [&](const QString& relative) {
        const QString path = writeAt(home + "/" + relative, {});
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::posix_fallocate(fd, 0, 60'000'000), 0);  // past the screen's smallest size filter
        ::close(fd);
        return path;
    };
    const QString film = allocate("Movies/trip.mkv");
    const QString image = allocate("Downloads/disk.iso");
    LargeFilesViewModel vm(largeFilesDependencies(desk, [&] {
        return searchLargeFiles(largeFileSearchRoots(home, {}), {100'000, 100, 1'000'000}, desk.guard);
    }));
    const WorkersDrained drained;
    LargeFilesView screen(&vm);
    ASSERT_TRUE(showAt(screen, QSize(1024, 700)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading() && vm.lastScannedDate().has_value(); }, 10000));
    ASSERT_EQ(vm.allItems().size(), 2);
    ASSERT_EQ(vm.partialNote(), "");

    // Another screen's clean, through the same engine.
    QList<ScannedItem> chosen;
    for (const ScannedItem& item : vm.allItems())
        if (item.path == image) chosen << item;
    ASSERT_EQ(chosen.size(), 1);
    chosen[0].isSelected = true;
    const CleanResult moved =
        desk.engine.removeChosen(chosen, *ChosenDeletion::forMode(DeletionMode::moveToTrash, std::nullopt), true);
    ASSERT_EQ(moved.deletedCount, 1);
    ASSERT_EQ(desk.trashed(), QStringList{"disk.iso"});

    const QString note = "1 large file in the Trash or in folders that software keeps for itself (virtual environments, "
                         "node_modules, SDKs) is not listed.";
    ASSERT_TRUE(saysPartialNote(screen, note, 10000)) << "the note says " << vm.partialNote().toStdString();
    ASSERT_EQ(vm.allItems().size(), 1);
    EXPECT_EQ(vm.allItems()[0].path, film);
}

// --- Later reads and acts on what the walk found ---------------------------------------------

namespace {

// Writes `content` at the exact bytes `path` (a name that is not UTF-8 included).
bool writeNative(const QByteArray& path, const QByteArray& content) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ::close(fd);
    return ok;
}

// A file of `bytes` allocated bytes at the exact bytes `path`, without writing them all.
bool allocateNative(const QByteArray& path, qint64 bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::posix_fallocate(fd, 0, off_t(bytes)) == 0;
    ::close(fd);
    return ok;
}

// What a tool does with a file after its walk, once the disk changed beneath it.
struct LaterAct {
    const char* tool;
    qint64 fileSize;  // large enough to be listed
    // Walks `folder`, ticks the file at `target` (and only it) and answers whether it was listed.
    std::function<bool(FixtureDesk&, const QString& folder, const QString& target)> walkAndTick;
    std::function<void(FixtureDesk&, DeletionMode)> clean;  // returns once the clean is done
};

}  // namespace

// Every tool that reads or acts on a walked file later meets a mount or a link placed after the
// walk as a change: the file is left in place as "changed since the scan", and the other folder
// the mount or link leads to is neither read nor touched, in both deletion modes. The walked
// folder lies outside the home (a picked folder, a user folder on another disk).
TEST(FilesAfterTheWalk, AMountOrALinkPlacedAfterTheWalkIsAChangeForEveryLaterReadOrAct) {
    std::unique_ptr<LargeFilesViewModel> large;
    std::unique_ptr<DuplicateFinderService> service;
    std::unique_ptr<DuplicateFinderViewModel> duplicates;
    const QList<LaterAct> acts{
        {"large files", 60 * 1024 * 1024,
         [&](FixtureDesk& desk, const QString& folder, const QString& target) {
             large = std::make_unique<LargeFilesViewModel>(largeFilesDependencies(desk, [&desk, folder] {
                 return searchLargeFiles({folder}, {64 * 1024, 100, 100000}, desk.guard);
             }));
             large->scanLargeFiles();
             if (!QTest::qWaitFor([&] { return !large->isLoading() && !large->allItems().isEmpty(); }, 10000))
                 return false;
             for (const ScannedItem& item : large->allItems())
                 if (item.path == target) large->toggleItemSelection(item.id);
             return large->selectedFilteredCount() == 1;
         },
         [&](FixtureDesk&, DeletionMode mode) {
             if (mode == DeletionMode::permanentDelete) large->cleanSelectedConfirmed(yesTo(platform::IrreversibleAct::permanentDelete));
             else large->cleanSelectedConfirmed();
             ASSERT_TRUE(QTest::qWaitFor([&] { return !large->isCleaning(); }, 10000));
         }},
        {"duplicates (the content comparison and the delete)", 200'000,
         [&](FixtureDesk& desk, const QString& folder, const QString& target) {
             service = std::make_unique<DuplicateFinderService>(desk.guard, 2);
             duplicates = std::make_unique<DuplicateFinderViewModel>(
                 duplicateDependencies(desk, folder, engineScan(*service)));
             duplicates->scanDuplicates();
             if (!QTest::qWaitFor([&] { return !duplicates->isLoading(); }, 10000)) return false;
             if (duplicates->groups().size() != 1) return false;
             const DuplicateGroup& group = duplicates->groups()[0];
             for (int f = 0; f < group.files.size(); ++f) duplicates->setFileSelected(0, f, group.files[f].path == target);
             return duplicates->totalDuplicatesCount() == 1;
         },
         [&](FixtureDesk&, DeletionMode mode) {
             if (mode == DeletionMode::permanentDelete)
                 duplicates->cleanSelectedDuplicatesConfirmed(yesTo(platform::IrreversibleAct::permanentDelete));
             else duplicates->cleanSelectedDuplicatesConfirmed();
             ASSERT_TRUE(QTest::qWaitFor([&] { return !duplicates->isCleaning(); }, 10000));
         }},
    };
    using Place = std::function<bool(testenv::ScratchMounts&, const QString& walked, const QString& outside)>;
    const QList<QPair<const char*, Place>> changes{
        {"a bind mount over the folder holding the file",
         [](testenv::ScratchMounts& m, const QString& walked, const QString& outside) {
             return m.bind(outside + "/A/B", walked + "/A/B");
         }},
        {"a link in place of a folder on the way",
         [](testenv::ScratchMounts&, const QString& walked, const QString& outside) {
             return QDir(walked + "/A").removeRecursively() && QFile::link(outside + "/A", walked + "/A");
         }},
    };
    for (const LaterAct& act : acts) {
        // The same bytes everywhere: allocated in full, as a download leaves them.
        const auto put = [&act](const QString& path) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            EXPECT_TRUE(allocateNative(QFile::encodeName(path), act.fileSize));
            return path;
        };
        for (const auto& [what, place] : changes) {
            for (DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
                SCOPED_TRACE(std::string(act.tool) + ", " + what +
                             (mode == DeletionMode::moveToTrash ? ", to the Trash" : ", permanently"));
                duplicates.reset();
                large.reset();
                FixtureDesk desk;
                testenv::ScratchDir elsewhere;
                testenv::ScratchMounts mounts;  // after the trees: detached before they go
                if (auto why = mounts.unavailableReason()) GTEST_SKIP() << why->toStdString();
                desk.world.mode = mode;
                const QString folder = platform::resolvedPath(elsewhere.makeDir("Work"));
                const QString target = put(folder + "/A/B/report.bin");
                const QString kept = put(folder + "/keep.bin");
                const QString other = put(desk.dir.path() + "/Documents/outside/A/B/report.bin");
                // The other file looks the same to a check of size and time alone.
                const QDateTime when = QFileInfo(target).lastModified();
                ASSERT_TRUE(setModified(other, when));
                ASSERT_TRUE(setModified(kept, when.addSecs(-3600)));  // the older copy is the one kept
                ASSERT_TRUE(act.walkAndTick(desk, folder, target));

                ASSERT_TRUE(place(mounts, folder, desk.dir.path() + "/Documents/outside"));
                act.clean(desk, mode);

                EXPECT_TRUE(QFile::exists(other));
                EXPECT_TRUE(desk.trashed().isEmpty());
                ASSERT_FALSE(desk.world.toasts.isEmpty());
                EXPECT_TRUE(desk.world.toasts.last().message.contains(" because it changed since it was listed."))
                    << desk.world.toasts.last().message.toStdString();
            }
        }
    }
    duplicates.reset();
    large.reset();
}

// Names keep their exact bytes from the walk to the deletion: a 60 MiB file whose name is not
// UTF-8 is listed by Large Files beside a file really named with U+FFFD, and goes to the Trash
// (its record percent-encodes the bytes) or for good like any other while the look-alike stays.
TEST(FilesNamesAsBytes, LargeFilesListsAndRemovesANameThatIsNotUtf8) {
    for (DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(mode == DeletionMode::moveToTrash ? "to the Trash" : "permanently");
        FixtureDesk desk;
        desk.world.mode = mode;
        const QByteArray folder = QFile::encodeName(desk.dir.path() + "/Downloads");
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder)));
        const QByteArray odd = folder + "/\xff\xfe" "big.bin";
        const QByteArray decoy = folder + "/\xef\xbf\xbd" "big.bin";  // really named with U+FFFD
        ASSERT_TRUE(allocateNative(odd, 60 * 1024 * 1024));
        ASSERT_TRUE(allocateNative(decoy, 60 * 1024 * 1024));
        const QString home = desk.dir.path();
        LargeFilesViewModel vm(largeFilesDependencies(desk, [&] {
            return searchLargeFiles({home}, {LargeFilesViewModel::kMinimumSize, 100, 100000}, desk.guard);
        }));
        const WorkersDrained drained;
        vm.scanLargeFiles();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading() && vm.allItems().size() == 2; }, 10000));
        QStringList shown;
        for (const ScannedItem& item : vm.allItems()) {
            shown << R::shownName(item);
            if (item.nativePath == odd) vm.toggleItemSelection(item.id);
        }
        shown.sort();
        EXPECT_EQ(shown, (QStringList{"\\xFF\\xFEbig.bin", QString::fromUtf8("\xef\xbf\xbd" "big.bin")}));
        ASSERT_EQ(vm.selectedFilteredCount(), 1);

        if (mode == DeletionMode::permanentDelete) vm.cleanSelectedConfirmed(yesTo(platform::IrreversibleAct::permanentDelete));
        else vm.cleanSelectedConfirmed();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning() && !desk.world.toasts.isEmpty(); }, 10000));
        EXPECT_FALSE(testenv::existsAt(odd));
        EXPECT_TRUE(testenv::existsAt(decoy));
        EXPECT_TRUE(desk.world.toasts[0].success) << desk.world.toasts[0].message.toStdString();
        ASSERT_EQ(vm.allItems().size(), 1);
        EXPECT_EQ(vm.allItems()[0].nativePath, decoy);
        if (mode == DeletionMode::moveToTrash) {
            const QByteArray trash = QFile::encodeName(desk.dir.path() + "/.local/share/Trash");
            EXPECT_TRUE(testenv::existsAt(trash + "/files/\xff\xfe" "big.bin"));
            const int fd = ::open((trash + "/info/\xff\xfe" "big.bin.trashinfo").constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            char record[512] = {};
            const ssize_t n = ::read(fd, record, sizeof record - 1);
            ::close(fd);
            ASSERT_GT(n, 0);
            EXPECT_TRUE(QByteArray(record).contains("\nPath=" + folder.toPercentEncoding("/") + "/%FF%FEbig.bin\n"))
                << record;
        }
    }
}

// 22 identical files, two of them named in bytes that are not UTF-8, are 22 copies; the two go
// to the Trash and the file really named with U+FFFD (other content) stays.
TEST(FilesNamesAsBytes, DuplicatesCountAndRemoveCopiesWhoseNamesAreNotUtf8) {
    DuplicateDesk d("Copies");
    const QByteArray folder = QFile::encodeName(d.folder);
    ASSERT_TRUE(QDir().mkpath(d.folder));
    const QByteArray content = bytes(20'000, 9);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(writeNative(folder + "/copy-" + QByteArray::number(i) + ".bin", content));
    const QByteArray odd1 = folder + "/copy-\xe9.bin";
    const QByteArray odd2 = folder + "/copy-\xe8.bin";  // the same text as the first once decoded lossily
    const QByteArray decoy = folder + "/copy-\xef\xbf\xbd.bin";
    ASSERT_TRUE(writeNative(odd1, content));
    ASSERT_TRUE(writeNative(odd2, content));
    ASSERT_TRUE(writeNative(decoy, bytes(20'000, 10)));

    ASSERT_TRUE(d.scan());
    ASSERT_EQ(d.vm->groups().size(), 1);
    const DuplicateGroup group = d.vm->groups()[0];
    EXPECT_EQ(group.files.size(), 22);
    QSet<QString> ids;
    for (int f = 0; f < group.files.size(); ++f) {
        ids.insert(group.files[f].id);
        d.vm->setFileSelected(0, f, group.files[f].nativePath == odd1 || group.files[f].nativePath == odd2);
    }
    EXPECT_EQ(ids.size(), 22);
    ASSERT_EQ(d.vm->totalDuplicatesCount(), 2);
    d.vm->cleanSelectedDuplicatesConfirmed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.vm->isCleaning() && !d.desk.world.toasts.isEmpty(); }, 10000));
    EXPECT_FALSE(testenv::existsAt(odd1));
    EXPECT_FALSE(testenv::existsAt(odd2));
    EXPECT_TRUE(testenv::existsAt(decoy));
    const QByteArray trashFiles = QFile::encodeName(d.desk.dir.path() + "/.local/share/Trash/files");
    EXPECT_TRUE(testenv::existsAt(trashFiles + "/copy-\xe9.bin"));
    EXPECT_TRUE(testenv::existsAt(trashFiles + "/copy-\xe8.bin"));
    EXPECT_TRUE(d.desk.world.toasts[0].success) << d.desk.world.toasts[0].message.toStdString();
    ASSERT_EQ(d.vm->groups().size(), 1);
    EXPECT_EQ(d.vm->groups()[0].files.size(), 20);
}

// A name is drawn as it is on both screens: a right-to-left override or a line break shows
// escaped in the row's name and path line, and bytes that are not UTF-8 as \xNN.
TEST(FilesScreenRules, NamesAndPathsAreDrawnSoTheyCannotDisguiseThemselves) {
    const struct {
        QByteArray name;
        QString shown;
    } cases[] = {
        {"big\xe2\x80\xae" "osi.exe", "big\\u202Eosi.exe"},
        {"two\nlines.bin", "two\\u000Alines.bin"},
        {"caf\xe9.bin", "caf\\xE9.bin"},
        {"plain.bin", "plain.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        ScannedItem item = file(PathText::exactText("/home/u/" + c.name), 1);
        item.nativePath = "/home/u/" + c.name;
        EXPECT_EQ(R::shownName(item), c.shown);
        EXPECT_EQ(R::shownPath(item), "/home/u/" + c.shown);
        EXPECT_FALSE(R::shownPath(item).contains('\n'));
    }
}

// What a clean refused stays listed unticked, out of the Clean button's figure, and the toast says
// why: a file put on the ignore list after the scan, through the real guard and deletion engine, in
// both finders and both deletion modes.
TEST(FilesScreens, WhatTheCleanRefusedIsUntickedWithItsReason) {
    for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(mode == DeletionMode::moveToTrash ? "into the Trash" : "permanently");
        {
            SCOPED_TRACE("Large Files");
            FixtureDesk desk;
            desk.world.mode = mode;
            const QString kept = writeAt(desk.dir.path() + "/Videos/kept.mkv", bytes(8000, 1));
            const QString goes = writeAt(desk.dir.path() + "/Videos/goes.mkv", bytes(8000, 2));
            for (const QString& path : {kept, goes}) ASSERT_TRUE(QFile(path).resize(60'000'000));
            LargeFilesViewModel vm(largeFilesDependencies(desk, [&] {
                QList<ScannedItem> found;
                for (const QString& path : {kept, goes}) {
                    const QFileInfo info(path);
                    found << file(path, info.size(), info.lastModified());
                }
                return found;
            }));
            const WorkersDrained drained;
            vm.scanLargeFiles();
            ASSERT_TRUE(QTest::qWaitFor([&] { return vm.allItems().size() == 2 && !vm.isLoading(); }, 10000));
            vm.selectAllFiltered(true);
            ASSERT_EQ(vm.totalSelectedBytes(), 120'000'000);
            // The user puts it on the ignore list after the scan.
            desk.settings.setStringList(SafetyGuard::ignorePathsKey, {kept});
            vm.cleanSelectedConfirmed(yesTo(platform::IrreversibleAct::permanentDelete));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning() && !desk.world.toasts.isEmpty(); }, 10000));

            EXPECT_TRUE(QFile::exists(kept));
            EXPECT_FALSE(QFile::exists(goes));
            ASSERT_EQ(vm.allItems().size(), 1);
            EXPECT_EQ(vm.allItems()[0].path, kept);
            EXPECT_FALSE(vm.allItems()[0].isSelected) << "a refused file is not offered again";
            EXPECT_EQ(vm.totalSelectedBytes(), 0);
            EXPECT_FALSE(static_cast<ToolViewModel&>(vm).hasWorkFor(ToolViewModel::Command::primaryAction));
            EXPECT_TRUE(desk.world.toasts[0].message.contains("on your ignore list"))
                << desk.world.toasts[0].message.toStdString();
        }
        {
            SCOPED_TRACE("duplicate finder");
            DuplicateDesk d("Documents");
            d.desk.world.mode = mode;
            const QByteArray doc = bytes(60000, 6);
            const QString first = writeAt(d.folder + "/a.pdf", doc);
            writeAt(d.folder + "/b.pdf", doc);
            const QString kept = writeAt(d.folder + "/keep/c.pdf", doc);
            ASSERT_TRUE(setModified(first, QDateTime::currentDateTime().addDays(-3)));  // the oldest stays
            ASSERT_TRUE(d.scan());
            ASSERT_EQ(d.vm->groups().size(), 1);
            ASSERT_EQ(d.vm->totalDuplicatesCount(), 2);
            d.desk.settings.setStringList(SafetyGuard::ignorePathsKey, {kept});
            ASSERT_TRUE(d.cleanConfirmed());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !d.desk.world.toasts.isEmpty(); }, 10000));

            EXPECT_TRUE(QFile::exists(kept));
            ASSERT_EQ(d.vm->groups().size(), 1);
            QStringList listed, ticked;
            for (const ScannedItem& copy : d.vm->groups()[0].files) {
                listed << copy.path;
                if (copy.isSelected) ticked << copy.path;
            }
            EXPECT_EQ(listed, (QStringList{first, kept}));
            EXPECT_TRUE(ticked.isEmpty()) << "a refused copy is not offered again: " << ticked.join(", ").toStdString();
            EXPECT_EQ(d.vm->totalDuplicatesCount(), 0);
            EXPECT_EQ(d.vm->totalReclaimableBytes(), 0);
            EXPECT_TRUE(d.desk.world.toasts[0].message.contains("on your ignore list"))
                << d.desk.world.toasts[0].message.toStdString();
        }
    }
}

namespace {

// Whether the square `area` of `picture` holds more than one colour: something is drawn there.
bool drawsIn(const QImage& picture, const QRect& area) {
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (picture.pixel(x, y) != picture.pixel(inside.topLeft())) return true;
    return false;
}

// Shows `model` in a list through a `Delegate`, then for each of `rows` checks that its tick box is
// drawn only where `drawn(row)` says, and clicks where the box would be. The ticks the delegate heard.
template <class Delegate, class Model>
QList<QList<QVariant>> clickTickPlaces(Model& model, const QList<int>& rows, const std::function<bool(int)>& drawn) {
    QListView list;
    list.setModel(&model);
    auto* delegate = new Delegate(&model, &list);
    list.setItemDelegate(delegate);
    list.resize(800, 400);
    list.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QImage picture = list.viewport()->grab().toImage();
    QSignalSpy ticks(delegate, &Delegate::tickClicked);
    for (int row : rows) {
        const QRect tick = delegate->tickRect(delegate->cardRect(list.visualRect(model.index(row)), row)).toRect();
        EXPECT_EQ(drawsIn(picture, tick), drawn(row)) << "row " << row;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, tick.center());
    }
    return QList<QList<QVariant>>(ticks.begin(), ticks.end());
}

// A row its clean keeps (put on the ignore list since the search) draws no tick box, and a click
// where one would be ticks nothing: a box would look live and do nothing. In both file finders.
TEST(FinderRows, AKeptRowDrawsNoTickBoxAndAClickThereTicksNothing) {
    const auto file = [](const QString& path, bool ignored) {
        ScannedItem item(path, 800'000'000, false, std::nullopt, ScanCategoryID::largeFiles, SafetyLevel::caution, false,
                         ignored ? std::optional(QStringLiteral("Left in place: it is on your ignore list")) : std::nullopt);
        if (ignored) item.keptBecause = QStringLiteral("it is on your ignore list");
        return item;
    };
    const ScannedItem kept = file("/h/Videos/film.mkv", true);
    const ScannedItem offered = file("/h/Videos/trip.mkv", false);

    LargeFilesListModel large;
    large.setItems({kept, offered});
    const auto largeTicks = clickTickPlaces<LargeFileRowDelegate>(large, {0, 1}, [](int row) { return row == 1; });
    ASSERT_EQ(largeTicks.size(), 1);
    EXPECT_EQ(largeTicks[0][0].toString(), offered.id);

    DuplicateGroup group;
    group.id = "group";
    group.size = 800'000'000;
    const ScannedItem copy = file("/h/Downloads/trip.mkv", false);
    group.files = {offered, copy, file("/h/Archive/trip.mkv", true)};
    DuplicateListModel duplicates;
    duplicates.setGroups({group});
    // The head row, the original, the copy, the ignored copy.
    const auto copyTicks = clickTickPlaces<DuplicateRowDelegate>(duplicates, {2, 3}, [](int row) { return row == 2; });
    ASSERT_EQ(copyTicks.size(), 1);
    EXPECT_EQ(copyTicks[0][1].toString(), copy.id);
}

}  // namespace
