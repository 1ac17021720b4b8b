// SPDX-License-Identifier: GPL-3.0-or-later
// Every label of every screen shows its text whole, elided with an ellipsis or wrapped between
// words, at the smallest window and at 1440 x 900, with the texts a real home brings: names of 120
// characters, long sentences and a name that is not UTF-8. The screens are also driven into the
// states that only a pick shows (a file to shred, a folder inspected in the disk lens, a routine's
// result, an application inspected, a disk benchmark that did not measure), where changing texts
// appear.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

#include "PaintChecks.h"
#include "TourFixture.h"
#include "shell/FadingPicture.h"
#include "shell/MainWindowView.h"
#include "shell/SectionArea.h"
#include "shell/SidebarView.h"
#include "shell/ToastView.h"
#include "shell/state/StandingNotices.h"
#include "style/FittedLabel.h"
#include "tools/disklens/DiskLensViewModel.h"
#include "app/SmartScanWiring.h"
#include "tools/smartscan/SmartScanView.h"
#include "tools/smartscan/SmartScanViewModel.h"
#include "tools/shredder/ShredderViewModel.h"
#include "tools/system/MaintenanceService.h"
#include "tools/system/MaintenanceTask.h"
#include "tools/system/MaintenanceViewModel.h"
#include "monitoring/DiskBenchmarkService.h"
#include "tools/vitals/BenchmarkState.h"
#include "tools/vitals/SubsystemTab.h"
#include "tools/vitals/VitalsViewModel.h"

using namespace tour;

namespace {

// A name of 120 characters, as download managers and exports write them.
const QString kLongName =
    QStringLiteral("Quarterly-review-recording_regional-teams_2024-11-28_final-edit_with-captions-and-chapter-marks_1080p.mkv");
// An application of that length among the tour's own.
const QString kLongApplication = QStringLiteral(
    "Harbor Photo Studio Professional Edition with Raw Developer, Batch Exporter and Colour Management");
// A folder name without a blank to wrap at.
const QString kUnbrokenFolder = QStringLiteral("debian-12.8.0-amd64-netinst-images-and-checksums-for-the-office-machines-2024");

void writeFile(const QByteArray& path, qint64 bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    const QByteArray block(64 * 1024, 'x');
    for (qint64 left = bytes; left > 0; left -= block.size())
        ASSERT_EQ(::write(fd, block.constData(), size_t(std::min<qint64>(left, block.size()))),
                  ssize_t(std::min<qint64>(left, block.size())));
    ::close(fd);
}

// The home's long names: a folder without a blank that holds a large image and a long-named
// video, a file whose name is not UTF-8, and empty folders for the sweep to list and report.
void fillHomeWithLongNames() {
    const QByteArray home = QFile::encodeName(testenv::home());
    const QByteArray folder = home + "/" + kUnbrokenFolder.toUtf8();
    QDir().mkpath(QString::fromUtf8(folder));
    writeFile(folder + "/debian-12.8.0-amd64-netinst.iso", 3'000'000);
    writeFile(folder + "/" + kLongName.toUtf8(), 2'000'000);
    writeFile(folder + "/r\xe9sum\xe9-of-the-regional-office-meeting-notes.txt", 900'000);
    for (const char* name : {"/.cache/thumbnails-of-the-quarterly-review-recording-regional-teams-final-edit",
                             "/.cache/an-empty-folder-left-by-the-office-suite-after-its-last-update-was-installed"})
        QDir().mkpath(QString::fromUtf8(home + name));
}

void addLongApplication() {
    const QString folder = testenv::home() + "/.local/share/applications";
    QDir().mkpath(folder);
    QDir().mkpath(testenv::home() + "/tour-bin");
    const QString program = testenv::home() + "/tour-bin/harbor-photo-studio";
    writeFile(QFile::encodeName(program), 120'000);
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile entry(folder + "/harbor-photo-studio.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write(QString("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n").arg(kLongApplication, program).toUtf8());
}

// What a user finds wrong with the texts of `root`; a screen whose live figures arrive while it is
// looked at is read again once its layout has caught up.
QString problemsIn(QWidget& root) {
    QStringList found = painttest::textProblems(root);
    if (!found.isEmpty() && QTest::qWaitFor([&] { return painttest::textProblems(root).isEmpty(); }, 3000)) found.clear();
    return found.join('\n');
}

// The maintenance screen as on a home whose sweep lists and removes folders of long names: the
// service's own sentences about them, without touching the test's folders.
void useLongSweep() {
    ToolRegistry::shared().registerViewModel(NavigationSection::maintenance, [](QObject* parent) {
        MaintenanceViewModel::Dependencies deps = MaintenanceViewModel::Dependencies::standard();
        const QString downloads = testenv::home() + "/Downloads/";
        SweepPlan plan;
        SweepResult result;
        for (const QString& name : {kLongName, kUnbrokenFolder, QStringLiteral("old-exports")}) {
            platform::SweptEntry entry;
            entry.path = downloads + name;
            entry.isFolder = true;
            plan.entries << entry;
            result.removed << entry;
            ++result.folders;
        }
        deps.planSweep = [plan] { return plan; };
        deps.sweep = [result](const SweepPlan&, std::optional<platform::Consent>) {
            return MaintenanceService::sweepOutcome(result, true);
        };
        return new MaintenanceViewModel(deps, parent);
    });
}

// The disk benchmark as on a nearly full disk under a long home path: a run is refused for the free
// space (the real service's own sentence, 629.1 MB free) or fails for a folder of a long path it
// cannot write in, as the tour sets before each run. The free space is the fake's in both runs,
// never this machine's; nothing is written beyond the service's empty scratch file.
QString longBenchmarkFolder() { return testenv::home() + "/" + kUnbrokenFolder + "/" + kUnbrokenFolder; }
bool refuseNextBenchmark = true;
int benchmarkRuns = 0;  // the runs this fake made
void useRefusedBenchmark() {
    ToolRegistry::shared().registerViewModel(NavigationSection::vitals, [](QObject* parent) {
        VitalsViewModel::Environment env = VitalsViewModel::Environment::standard(parent);
        env.runBenchmark = [](DiskBenchmarkService::ProgressHandler report) {
            ++benchmarkRuns;
            const QString folder = longBenchmarkFolder();
            QDir().mkpath(folder);
            QDir(folder + "/not-made-yet").removeRecursively();
            const bool refuse = refuseNextBenchmark;
            const BenchmarkResult result = DiskBenchmarkService::measure(
                256, report, refuse ? folder : folder + "/not-made-yet",
                [refuse](const QString&) { return refuse ? qint64(629'100'000) : qint64(400'000'000'000); });
            return QtFuture::makeReadyFuture(result);
        };
        return new VitalsViewModel(env, parent);
    });
}

// A cache folder that holds a private key deep inside, under names a real cache writes: the smart
// scan keeps it whole and its row says why with the longest reason a row gives.
const QString kKeyCache = QStringLiteral(".cache/remote-development-session-of-the-office-workstation");
const QString kKeyInside = QStringLiteral("sessions/regional-office-workstation-connection/id_ed25519_for_the_deploy_account");
void plantKeyInCache() {
    const QString folder = testenv::home() + "/" + kKeyCache;
    const QString key = folder + "/" + kKeyInside;
    QDir().mkpath(QFileInfo(key).path());
    QFile file(key);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n-----END OPENSSH PRIVATE KEY-----\n");
    file.close();
    writeFile(QFile::encodeName(folder + "/blob.bin"), 700'000);
}

// A Trash entry as the desktop's Trash keeps it: the lens says it is already in the Trash.
const QString kTrashedName = QStringLiteral("quarterly-review-draft.odt");
void trashAFile() {
    const QString trash = testenv::home() + "/.local/share/Trash";
    QDir().mkpath(trash + "/files");
    QDir().mkpath(trash + "/info");
    writeFile(QFile::encodeName(trash + "/files/" + kTrashedName), 300'000);
    QFile info(trash + "/info/" + kTrashedName + ".trashinfo");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(("[Trash Info]\nPath=" + testenv::home() + "/" + kTrashedName + "\nDeletionDate=2024-11-28T10:00:00\n").toUtf8());
}

// The wrapped title drawn on a dock button, pictured in `window` to `picture` once the panel has
// laid it out: its whole text, no line cut, its lines with their room (the stage toggle below is not
// drawn over them). What is checked is the state the picture shows.
void pictureDockTitleWhole(QWidget& window, QWidget& screen, const char* name, const QString& expected, const QString& picture) {
    auto* button = screen.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    auto* stage = screen.findChild<QPushButton*>("stageToggle");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(button->isVisible()) << name;
    EXPECT_EQ(button->text(), expected);
    const FittedLabel* title = nullptr;
    for (const QLabel* label : button->findChildren<QLabel*>())
        if (const auto* fitted = dynamic_cast<const FittedLabel*>(label)) title = fitted;
    ASSERT_NE(title, nullptr) << name << " draws its title in one line of its own, cut where the panel is narrow";
    EXPECT_EQ(title->text(), expected);
    const auto whole = [&] {
        return !title->isElided() && button->height() >= button->heightForWidth(button->width()) &&
               !button->geometry().intersects(stage->geometry());
    };
    // Settled: the layouts above the dock have had their passes, and the title is still whole.
    (void)QTest::qWaitFor(whole, 3000);
    QApplication::processEvents();
    ASSERT_TRUE(window.grab().save(picture));
    EXPECT_FALSE(title->isElided()) << title->shownLines().join(" / ").toStdString();
    EXPECT_EQ(title->shownLines().join(' '), expected);
    EXPECT_GE(button->height(), button->heightForWidth(button->width()));
    EXPECT_FALSE(button->geometry().intersects(stage->geometry()))
        << button->geometry().bottom() << " reaches into the toggle at " << stage->geometry().top();
}

// Has the lens read `folder` afresh (it outlives a test, so the test's own entries are in it) and
// answers its entry `name`; none when the read did not end or no entry has that name.
DiskNode::Ptr readAndFind(DiskLensViewModel& lens, const QString& folder, const QString& name) {
    lens.analyzeDirectory(folder, /*forceRescan=*/true);
    if (!QTest::qWaitFor([&] { return lens.rootNode() && !lens.isLoading() && !lens.isCheckingContents(); }, 15000))
        return nullptr;
    const DiskNode::Ptr current = lens.currentNode();
    if (!current->listed && current->tree) current->listFromTree(1);
    for (const auto& child : current->children)
        if (child->name == name) return child;
    return nullptr;
}

template <typename ViewModel>
ViewModel* viewModelOf(S section) {
    return qobject_cast<ViewModel*>(AppState::shared().viewModel(section));
}

}  // namespace

TEST(LabelFitting, EveryLabelOfEveryScreenShowsItsTextWholeElidedOrWrappedAtBothSizes) {
    // The tour's sweep and benchmark are view models of its own.
    if (ranInAProcessOfItsOwn()) return;
    fillHomeWithCaches();
    fillHomeWithLongNames();
    addLongApplication();
    plantKeyInCache();
    trashAFile();
    // The key and the Trash entry are this test's own: the tests after it meet the home without them.
    struct Planted {
        ~Planted() {
            QDir(testenv::home() + "/" + kKeyCache).removeRecursively();
            const QString trash = testenv::home() + "/.local/share/Trash";
            QFile::remove(trash + "/files/" + kTrashedName);
            QFile::remove(trash + "/info/" + kTrashedName + ".trashinfo");
        }
    } planted;
    TourFixture fx([] {
        useLongSweep();
        useRefusedBenchmark();
    });
    MainWindowView* view = fx.window->view();
    SectionArea* area = view->sectionArea();
    const QString pictures = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(pictures);
    const auto settle = [&](S section) {
        fx.state->navigateTo(section);
        EXPECT_TRUE(waitForSectionToSettle(section));
        EXPECT_TRUE(QTest::qWaitFor([&] { return area->leavingScreen() == nullptr; }, 5000));
        QApplication::processEvents();
    };

    for (const QSize size : {QSize(1024, 700), QSize(1440, 900)}) {
        const QString tag = QString("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(tag.toStdString());
        fx.window->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fx.window->size() == size; }, 3000));

        for (S section : NavigationSections::allCases()) {
            SCOPED_TRACE(NavigationSections::rawValue(section).toStdString());
            settle(section);
            EXPECT_EQ(problemsIn(*area->currentScreen()), "");
            EXPECT_EQ(problemsIn(*view->sidebar()), "");
        }

        {
            SCOPED_TRACE("a file to shred: the note on what shredding cannot reach");
            settle(S::shredder);
            auto* shredder = viewModelOf<ShredderViewModel>(S::shredder);
            ASSERT_NE(shredder, nullptr);
            if (shredder->items().isEmpty())
                shredder->addFiles({testenv::home() + "/" + kUnbrokenFolder + "/" + kLongName});
            ASSERT_TRUE(QTest::qWaitFor([&] { return !shredder->items().isEmpty(); }, 5000));
            auto* note = area->currentScreen()->findChild<QLabel*>("preRunNote");
            ASSERT_NE(note, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return note->isVisible(); }, 5000));
            QApplication::processEvents();
            EXPECT_TRUE(note->text().endsWith("blocks.")) << note->text().toStdString();
            ASSERT_TRUE(fx.window->grab().save(pictures + "/fitting-shredder-" + tag + ".png"));
            EXPECT_EQ(problemsIn(*area->currentScreen()), "");
        }

        {
            SCOPED_TRACE("a folder inspected in the disk lens: the largest items inside it");
            settle(S::explore);
            auto* lens = viewModelOf<DiskLensViewModel>(S::explore);
            ASSERT_NE(lens, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return lens->rootNode() && !lens->isLoading() && !lens->isCheckingContents(); }, 15000));
            const DiskNode::Ptr folder = readAndFind(*lens, testenv::home(), kUnbrokenFolder);
            ASSERT_NE(folder, nullptr);
            lens->setSelectedNode(folder);
            QApplication::processEvents();
            auto* inside = area->currentScreen()->findChild<QLabel*>("insideName");
            ASSERT_NE(inside, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return inside->isVisible(); }, 5000));
            QApplication::processEvents();
            ASSERT_TRUE(fx.window->grab().save(pictures + "/fitting-lens-inspector-" + tag + ".png"));
            EXPECT_EQ(problemsIn(*area->currentScreen()), "");
        }

        {
            SCOPED_TRACE("the dock of a file already in the Trash");
            settle(S::explore);
            auto* lens = viewModelOf<DiskLensViewModel>(S::explore);
            ASSERT_NE(lens, nullptr);
            const DiskNode::Ptr trashed = readAndFind(*lens, testenv::home() + "/.local/share/Trash/files", kTrashedName);
            ASSERT_NE(trashed, nullptr);
            lens->setSelectedNode(trashed);
            QWidget* screen = area->currentScreen();
            ASSERT_TRUE(QTest::qWaitFor([&] {
                auto* notice = screen->findChild<QPushButton*>("removalNotice");
                return notice && notice->isVisible();
            }, 5000));
            pictureDockTitleWhole(*fx.window, *screen, "removalNotice", "Already in the Trash (Empty the Trash to Free It)",
                                  pictures + "/fitting-lens-dock-in-trash-" + tag + ".png");
            EXPECT_EQ(problemsIn(*screen), "");
            // The lens outlives this test: it is left on the home, as the tests after it expect.
            lens->analyzeDirectory(testenv::home(), /*forceRescan=*/true);
            ASSERT_TRUE(QTest::qWaitFor([&] { return lens->rootNode() && !lens->isLoading() && !lens->isCheckingContents(); }, 15000));
        }

        {
            SCOPED_TRACE("a smart scan row kept for the key it holds, with the longest reason");
            // The application's own scan of this home, on a screen of its own at the size the window
            // gives the section: the shared one stays unscanned for the tests after this one.
            settle(S::smartScan);
            const QSize room = area->currentScreen()->size();
            SmartScanViewModel scan(smartscan::standardDependencies());
            SmartScanView view(&scan, *fx.state);
            view.resize(room);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            scan.startSmartScan();
            ASSERT_TRUE(QTest::qWaitFor([&] { return scan.hasCompletedScan() && view.showsResults(); }, 60000));
            view.setExpandedCategory(ScanCategoryID::systemJunk);
            FittedLabel* reason = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                for (QLabel* note : view.findChildren<QLabel*>("itemNote"))
                    if (note->isVisible() && note->text().contains(kKeyInside)) reason = dynamic_cast<FittedLabel*>(note);
                return reason != nullptr;
            }, 5000)) << "no row says why the folder holding the key is kept";
            // The scanning face has faded away: the picture shows the results.
            ASSERT_TRUE(QTest::qWaitFor([&] { return view.findChildren<FadingPicture*>().isEmpty(); }, 3000));
            EXPECT_TRUE(reason->text().endsWith("which is never removed with it")) << reason->text().toStdString();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !reason->isElided(); }, 3000))
                << reason->shownLines().join(" / ").toStdString();
            QApplication::processEvents();
            ASSERT_TRUE(view.grab().save(pictures + "/fitting-smart-scan-kept-row-" + tag + ".png"));
            EXPECT_EQ(problemsIn(view), "");
        }

        {
            SCOPED_TRACE("the disk benchmark refused for the free space, then failed in a folder of a long path");
            settle(S::vitals);
            auto* vitals = viewModelOf<VitalsViewModel>(S::vitals);
            ASSERT_NE(vitals, nullptr);
            vitals->setSelectedTab(SubsystemTab::disk);
            QWidget* screen = area->currentScreen();
            ASSERT_TRUE(QTest::qWaitFor([&] {
                auto* panel = screen->findChild<QWidget*>("diskBenchmarkPanel");
                return panel && panel->isVisible();
            }, 5000));
            // Each run as the fake decides it: what the sentence says, and the words its last line
            // ends with (the failure's cause, after the folder).
            struct Run {
                bool refuse;
                QString says;
                QString endsWith;
                QString picture;
            };
            const Run runs[] = {
                {true, QStringLiteral("and the disk has only 629.1 MB free."), QStringLiteral("629.1 MB free."), "refused"},
                {false, QStringLiteral("Benchmark failed: the test file could not be written and read back in "),
                 QStringLiteral("no such file or directory"), "failed"},
            };
            for (const Run& run : runs) {
                SCOPED_TRACE(run.says.toStdString());
                BenchmarkState& benchmark = vitals->benchmark();
                ASSERT_TRUE(QTest::qWaitFor([&] { return !benchmark.isBenchmarking(); }, 5000));
                refuseNextBenchmark = run.refuse;
                const int before = benchmarkRuns;
                benchmark.start();
                ASSERT_EQ(benchmarkRuns, before + 1) << "the screen's benchmark is not the tour's";
                FittedLabel* sentence = nullptr;
                ASSERT_TRUE(QTest::qWaitFor([&] {
                    sentence = dynamic_cast<FittedLabel*>(screen->findChild<QLabel*>("benchmarkFailureText"));
                    return !benchmark.isBenchmarking() && sentence && sentence->isVisible() &&
                           sentence->text().contains(run.says);
                }, 10000)) << "the benchmark does not say why it did not measure: "
                           << (sentence ? sentence->text().toStdString() : "no fitted sentence");
                // The page makes room for every line the sentence wraps to: none is squeezed away.
                EXPECT_TRUE(QTest::qWaitFor([&] { return sentence->height() >= sentence->heightForWidth(sentence->width()); }, 3000))
                    << sentence->height() << " px high for " << sentence->heightForWidth(sentence->width());
                // The picture shows the whole sentence, the page scrolled down to it.
                for (QWidget* above = sentence->parentWidget(); above; above = above->parentWidget())
                    if (auto* scroller = qobject_cast<QScrollArea*>(above)) scroller->ensureWidgetVisible(sentence);
                QApplication::processEvents();
                ASSERT_TRUE(fx.window->grab().save(pictures + "/fitting-disk-benchmark-" + run.picture + "-" + tag + ".png"));
                EXPECT_EQ(problemsIn(*screen).toStdString(), "");
                EXPECT_EQ(sidewaysScrollers(*screen).join(", ").toStdString(), "");
                // Wrapped, not cut at the end of one line: the sentence is read to its last words.
                QString last = sentence->shownLines().value(sentence->shownLines().size() - 1);
                last.remove(QChar(0x2068)).remove(QChar(0x2069));  // the marks that keep a name apart
                EXPECT_TRUE(last.endsWith(run.endsWith)) << sentence->shownLines().join(" / ").toStdString();
                // A path in it gives up folders in its middle, never its end.
                if (!run.refuse) {
                    EXPECT_TRUE(sentence->shownLines().join(u' ').remove(QChar(0x2069)).contains("/not-made-yet: "))
                        << sentence->shownLines().join(" / ").toStdString();
                }
                // The sentence widens nothing: the page keeps the window's width, its right side in view.
                auto* panel = screen->findChild<QWidget*>("diskBenchmarkPanel");
                EXPECT_LE(panel->mapTo(fx.window.get(), QPoint(panel->width(), 0)).x(), fx.window->width());
            }
            vitals->setSelectedTab(SubsystemTab::overview);
        }

        {
            SCOPED_TRACE("the sweep's result beside its row");
            settle(S::maintenance);
            auto* maintenance = viewModelOf<MaintenanceViewModel>(S::maintenance);
            ASSERT_NE(maintenance, nullptr);
            const auto sweep = MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks;
            const auto done = [&] {
                for (const MaintenanceTaskState& t : maintenance->tasks())
                    if (t.task == sweep) return !t.isRunning && (t.isCompleted || t.error);
                return false;
            };
            if (!done()) maintenance->runSingleTask(sweep);
            ASSERT_TRUE(QTest::qWaitFor(done, 15000));
            QApplication::processEvents();
            ASSERT_TRUE(fx.window->grab().save(pictures + "/fitting-maintenance-" + tag + ".png"));
            EXPECT_EQ(problemsIn(*area->currentScreen()), "");
            // The routine's title keeps its row: it is not given up for the result beside it.
            for (QLabel* title : area->currentScreen()->findChildren<QLabel*>("taskTitle"))
                EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text()) / 2)
                    << title->text().toStdString();
        }

        {
            SCOPED_TRACE("an application with a long name inspected");
            settle(S::uninstaller);
            auto* uninstaller = viewModelOf<UninstallerViewModel>(S::uninstaller);
            ASSERT_NE(uninstaller, nullptr);
            // The list outlives a test: one read before this test wrote its applications reads again.
            uninstaller->scanOrRefresh();
            settle(S::uninstaller);
            ASSERT_TRUE(QTest::qWaitFor([&] {
                for (const InstalledAppInfo& app : uninstaller->apps())
                    if (app.name == kLongApplication) return true;
                return false;
            }, 15000));
            for (const InstalledAppInfo& app : uninstaller->apps())
                if (app.name == kLongApplication) uninstaller->setSelectedApp(app);
            ASSERT_TRUE(QTest::qWaitFor([&] {
                auto* button = area->currentScreen()->findChild<QAbstractButton*>("uninstall");
                return button && button->isVisible();
            }, 5000));
            QApplication::processEvents();
            ASSERT_TRUE(fx.window->grab().save(pictures + "/fitting-uninstaller-" + tag + ".png"));
            EXPECT_EQ(problemsIn(*area->currentScreen()), "");
        }

        {
            SCOPED_TRACE("a standing notice and a toast naming a long path without a blank");
            const QString path = testenv::home() + "/" + kUnbrokenFolder + "/" + kUnbrokenFolder + "/" + kLongName;
            StandingNotices::shared().add({QStringLiteral("Set aside <b>") + kUnbrokenFolder + "</b>",
                                           QStringLiteral("Could not read ") + path, {}});
            fx.state->showToast(kUnbrokenFolder, QStringLiteral("Moved to the Trash: ") + path, false);
            auto* banner = view->findChild<QWidget*>("standingNotices");
            ToastView* toast = view->toastView();
            ASSERT_NE(banner, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return banner->isVisible() && toast->isVisible(); }, 5000));
            // The toast has slid in whole.
            ASSERT_TRUE(QTest::qWaitFor([&] { return toast->parentWidget()->rect().contains(toast->geometry()); }, 5000));
            QApplication::processEvents();
            ASSERT_TRUE(fx.window->grab().save(pictures + "/fitting-notices-" + tag + ".png"));
            ASSERT_TRUE(toast->grab().save(pictures + "/fitting-toast-" + tag + ".png"));
            EXPECT_EQ(problemsIn(*banner), "");
            EXPECT_EQ(problemsIn(*toast), "");
            // The names are shown as written, not read as markup.
            bool markShown = false;
            for (const QLabel* label : banner->findChildren<QLabel*>())
                markShown |= label->textFormat() == Qt::PlainText && label->text().contains("<b>");
            EXPECT_TRUE(markShown);
            while (!StandingNotices::shared().notices().isEmpty()) StandingNotices::shared().dismiss(0);
        }
    }
}

// The lens's dock for a folder holding a file that could not be read, at both sizes: its notice is
// whole. Root reads every file, so as root the scene runs as "nobody", in a process of its own,
// whose pictures come back here.
TEST(LabelFitting, TheDockOfAFolderThatCouldNotBeReadShowsItsNoticeWhole) {
    const QString pictures = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(pictures);
    const QByteArray asUser = qgetenv("HARBORSTEAD_TOUR_PICTURES");
    if (::geteuid() == 0 && asUser.isEmpty()) {
        QTemporaryDir shared;
        ASSERT_TRUE(shared.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HARBORSTEAD_TOUR_PICTURES", shared.path());
        run.setProcessEnvironment(environment);
        run.setChildProcessModifier([] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(4);
        });
        run.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=LabelFitting.TheDockOfAFolderThatCouldNotBeReadShowsItsNoticeWhole"});
        ASSERT_TRUE(run.waitForFinished(180000));
        const QString said = QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
        EXPECT_EQ(run.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains("[  PASSED  ] 1 test")) << said.toStdString();
        for (const QString& name : QDir(shared.path()).entryList({"*.png"}, QDir::Files)) {
            QFile::remove(pictures + "/" + name);
            EXPECT_TRUE(QFile::copy(shared.path() + "/" + name, pictures + "/" + name)) << name.toStdString();
        }
        return;
    }
    const QString saveTo = asUser.isEmpty() ? pictures : QString::fromUtf8(asUser);
    const QString folderName = QStringLiteral("Regional office archive");
    const QByteArray locked = QFile::encodeName(testenv::home() + "/" + folderName + "/locked-notes.txt");
    QDir().mkpath(testenv::home() + "/" + folderName);
    writeFile(locked, 4'000);
    ASSERT_EQ(::chmod(locked.constData(), 0), 0);
    struct Unlock {
        QByteArray path;
        ~Unlock() {
            ::chmod(path.constData(), 0644);
            QFile::remove(QString::fromUtf8(path));
        }
    } unlock{locked};
    ASSERT_FALSE(QFile(QString::fromUtf8(locked)).open(QIODevice::ReadOnly)) << "the file can be read";
    TourFixture fx;
    SectionArea* area = fx.window->view()->sectionArea();
    fx.state->navigateTo(S::explore);
    ASSERT_TRUE(waitForSectionToSettle(S::explore));
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->leavingScreen() == nullptr; }, 5000));
    auto* lens = viewModelOf<DiskLensViewModel>(S::explore);
    ASSERT_NE(lens, nullptr);
    const DiskNode::Ptr folder = readAndFind(*lens, testenv::home(), folderName);
    ASSERT_NE(folder, nullptr);
    lens->setSelectedNode(folder);
    for (const QSize size : {QSize(1024, 700), QSize(1440, 900)}) {
        const QString tag = QString("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(tag.toStdString());
        fx.window->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fx.window->size() == size; }, 3000));
        QWidget* screen = area->currentScreen();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            auto* notice = screen->findChild<QPushButton*>("removalNotice");
            return notice && notice->isVisible() && notice->text().startsWith("Holds What");
        }, 15000)) << "the folder is not kept for the file it could not read";
        pictureDockTitleWhole(*fx.window, *screen, "removalNotice", "Holds What Could Not Be Read (Never Removed Whole)",
                              saveTo + "/fitting-lens-dock-unread-" + tag + ".png");
        EXPECT_EQ(problemsIn(*screen), "");
    }
}
