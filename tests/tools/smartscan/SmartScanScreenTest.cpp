// SPDX-License-Identifier: GPL-3.0-or-later
// The smart scan screen over a view model with stand-in sources: the invitation, the live progress
// and the results faces (saved as pictures under build/screens/), the cards and checkboxes, the
// deletion-mode menu, and the permanent-clean confirmation from the button and from Ctrl+Return.

#include <gtest/gtest.h>

#include "style/TextFitting.h"
#include "support/AppearanceSwitch.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QKeySequence>
#include <QToolButton>

#include "support/QtPrinters.h"
#include "platform/SettingsStore.h"
#include "shell/AppState.h"
#include "shell/FadingPicture.h"
#include "shell/ToolRegistry.h"
#include "shell/components/GlowingButton.h"
#include "support/Records.h"
#include "tools/smartscan/SmartScanHost.h"
#include "tools/smartscan/SmartScanView.h"
#include "tools/smartscan/SmartScanViewModel.h"

namespace {

ScannedItem item(const QString& path, qint64 size, ScanCategoryID category, bool selected, QString note = {}) {
    return testenv::scanned(path, size, category, selected, true, note.isEmpty() ? std::nullopt : std::optional(note));
}

class SmartScanScreen : public ::testing::Test, protected SmartScanScreenHost {
protected:
    SmartScanScreen() {
        registry.registerViewModel(NavigationSection::smartScan, [this](QObject* parent) {
            SmartScanViewModel::Dependencies d;
            d.scanSystemJunk = [this](QStringList*) {
                gate.acquire();  // the test decides when the first phase ends
                QList<ScannedItem> junk{item("/h/.cache/google-chrome", 412'000'000, ScanCategoryID::systemJunk, true, "User Application Cache"),
                                        item("/h/.cache/thumbnails/large", 86'000'000, ScanCategoryID::systemJunk, true, "Preview Thumbnails"),
                                        item("/h/.local/state/nvim/lsp.log", 2'400'000, ScanCategoryID::systemJunk, true, "Application Logs")};
                for (int i = 0; i < 24; ++i)
                    junk << item(QString("/h/.cache/app%1").arg(i), 600'000 + i, ScanCategoryID::systemJunk, true, "User Application Cache");
                return junk;
            };
            d.scanDeveloperCaches = [](QString*) {
                DeveloperCacheGroup g;
                g.items = {item("/h/.cache/pip", 730'000'000, ScanCategoryID::developerJunk, false)};
                return QList<DeveloperCacheGroup>{g};
            };
            d.scanOrphanedLeftovers = [this](QString*) { return orphans; };
            d.scanTrash = [](QStringList*) {
                // Its name carries a right-to-left override: "bigexe.iso" if drawn as it acts.
                return QList<ScannedItem>{item(QString::fromUtf8("/h/.local/share/Trash/files/big\u202Eosi.exe"),
                                               1'200'000'000, ScanCategoryID::trashBins, true)};
            };
            d.cleanTrashItems = [this](const QList<ScannedItem>& items, const platform::Consent&) {
                CleanOutcome o;
                o.mode = DeletionMode::permanentDelete;
                for (const ScannedItem& i : items) o.removed << i.path;
                cleans << "trash";
                return o;
            };
            d.clean = [this](const QList<ScannedItem>& items, DeletionMode mode) {
                CleanOutcome o;
                o.mode = mode;
                for (const ScannedItem& i : items) o.removed << i.path;
                cleans << DeletionModes::shortTitle(mode);
                return o;
            };
            d.services = quietSmartScanServices();
            return new SmartScanViewModel(d, parent);
        });
        show();
    }
    ~SmartScanScreen() override { gate.release(10); }

    void save(const QString& name, bool dark) {
        const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
        QDir().mkpath(folder);
        EXPECT_TRUE(faceChangeDone());
        EXPECT_TRUE(view->grab().save(folder + QString("/%1-smart_scan-%2.png").arg(dark ? "dark" : "light", name)));
    }

    // Whether the scan got to its results; the test asserts it.
    [[nodiscard]] bool scanToResults() {
        vm->startSmartScan();
        gate.release();
        return QTest::qWaitFor([&] { return vm->hasCompletedScan(); }, 5000);
    }

    // Whether the face that went has finished fading away over the one that came; the test asserts it.
    [[nodiscard]] bool faceChangeDone() {
        return QTest::qWaitFor([&] { return view->findChildren<FadingPicture*>().isEmpty(); }, 3000);
    }

    QLabel* labelNamed(const QString& name) const { return view->findChild<QLabel*>(name); }
    // The list is rebuilt on every change; the pieces it replaced go at the next turn of the loop.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QSemaphore gate;
    QStringList cleans;
    QList<ScannedItem> orphans;  // what the leftovers' scan finds
};

TEST_F(SmartScanScreen, InvitationProgressAndResultsFaces) {
    ASSERT_TRUE(vm);
    for (const bool dark : {true, false}) {
        AppearanceSwitch appearance(dark);
        // A fresh view model invites the user; nothing scans on its own.
        state->navigateTo(NavigationSection::smartScan);
        if (vm->hasCompletedScan()) {
            // The second round starts from the results: Rescan goes back to the hero at once.
            vm->startSmartScan();
        } else {
            EXPECT_FALSE(view->showsResults());
            // The results page is built once there are results, not with the screen (nor when
            // the appearance changes before).
            EXPECT_FALSE(view->cleanButton());
            EXPECT_FALSE(view->findChild<QWidget*>("rescanButton"));
            EXPECT_EQ(view->heroTitleLabel()->text(), "Zeruv Iror");
            EXPECT_TRUE(view->scanButton()->isVisible());
            save("invitation", dark);
            view->scanButton()->click();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return vm->isScanning() && vm->scanProgress() == 0.2; }, 2000));
        EXPECT_FALSE(view->showsResults());
        EXPECT_EQ(view->heroTitleLabel()->text(), "Scanning System Domains...");
        EXPECT_EQ(view->heroSubtitleLabel()->text(), "Analyzing system & application caches...");
        EXPECT_EQ(view->percentLabel()->text(), "20%");
        EXPECT_FALSE(view->scanButton()->isVisible());
        save("progress", dark);

        gate.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return vm->hasCompletedScan(); }, 5000));
        EXPECT_TRUE(view->showsResults());
        view->setExpandedCategory(ScanCategoryID::systemJunk);
        // The Trash (1.2 GB) waits to be ticked: it would go for good.
        EXPECT_EQ(view->headerTitleLabel()->text(), "2.44 GB Cleanable Space Found");
        EXPECT_EQ(labelNamed("headerTagline")->text(), "514.8 MB of it selected. Tick more below or clean now.");
        EXPECT_EQ(view->cleanButton()->title(), "Clean 514.8 MB");
        save("results", dark);
    }
}

// A row its clean keeps (one holding a key) has no tick box: one drawn would look live and do
// nothing. Its place stays, so its name lines up with the others'.
TEST_F(SmartScanScreen, AKeptRowHasNoTickBox) {
    ScannedItem key = item("/h/.config/OldTool", 40'000, ScanCategoryID::appLeftovers, false);
    key.heldCredential = "it holds a private key, which is never removed";
    orphans = {key, item("/h/.config/GoneTool", 90'000, ScanCategoryID::appLeftovers, true)};
    ASSERT_TRUE(scanToResults());
    view->findChild<QWidget*>("card-app_leftovers")->findChild<QToolButton*>("openButton")->click();
    settle();
    const QList<QWidget*> rows = view->findChildren<QWidget*>("itemRow");
    ASSERT_EQ(rows.size(), 2);
    QWidget* keptTick = nullptr;
    QWidget* offeredTick = nullptr;
    int keptNameX = -1, offeredNameX = -1;
    for (QWidget* row : rows) {
        QWidget* tick = row->findChild<QWidget*>("itemTick");
        ASSERT_TRUE(tick);
        for (const QLabel* label : row->findChildren<QLabel*>()) {
            if (label->toolTip().isEmpty()) continue;  // the name is the label that shows its path on hover
            const bool isKept = label->toolTip().contains("OldTool");
            (isKept ? keptTick : offeredTick) = tick;
            (isKept ? keptNameX : offeredNameX) = label->mapTo(row, QPoint(0, 0)).x();
        }
    }
    ASSERT_TRUE(keptTick && offeredTick);
    EXPECT_FALSE(keptTick->isVisible());
    EXPECT_TRUE(offeredTick->isVisible());
    EXPECT_EQ(keptNameX, offeredNameX) << "its place stays, so the names line up";
}

TEST_F(SmartScanScreen, CardsShowFourCategoriesAndAtMostTwentyRows) {
    ASSERT_TRUE(scanToResults());
    for (const QString raw : {"system_junk", "developer_junk", "app_leftovers", "trash_bins"})
        EXPECT_TRUE(view->findChild<QWidget*>("card-" + raw)) << raw.toStdString();
    EXPECT_FALSE(view->findChild<QWidget*>("card-large_files"));
    EXPECT_TRUE(view->findChildren<QWidget*>("itemRow").isEmpty());

    // Opening a card shows its first 20 items; opening another closes it.
    auto chevronOf = [&](const QString& raw) {
        return view->findChild<QWidget*>("card-" + raw)->findChild<QToolButton*>("openButton");
    };
    chevronOf("system_junk")->click();
    settle();
    EXPECT_EQ(view->findChildren<QWidget*>("itemRow").size(), 20);
    // What the rows leave out is said under them.
    auto* more = view->findChild<QLabel*>("moreItemsNote");
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), "7 more items (4.2 MB) not listed; selecting the category includes them.");
    chevronOf("trash_bins")->click();
    settle();
    EXPECT_EQ(view->expandedCategory(), ScanCategoryID::trashBins);
    ASSERT_EQ(view->findChildren<QWidget*>("itemRow").size(), 1);
    // The name is drawn as it is, the override made visible, in the row and its tooltip.
    QStringList shown;
    for (const QLabel* label : view->findChildren<QWidget*>("itemRow").first()->findChildren<QLabel*>())
        shown << label->text() << label->toolTip();
    EXPECT_TRUE(shown.contains("big\\u202Eosi.exe")) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains("/h/.local/share/Trash/files/big\\u202Eosi.exe")) << shown.join('|').toStdString();
    for (const QString& text : shown) EXPECT_FALSE(text.contains(QChar(0x202E)));
    chevronOf("trash_bins")->click();
    settle();
    EXPECT_FALSE(view->expandedCategory());

    // The category checkbox of an unselected category selects it all; the bar then deselects all.
    for (const QString raw : {"developer_junk", "trash_bins"}) {
        view->findChild<QWidget*>("card-" + raw)->findChild<QToolButton*>("categoryCheckbox")->click();
        settle();
    }
    EXPECT_EQ(vm->totalSelectedCleanableSize(), vm->totalScannedSize());
    auto* bar = view->findChild<QPushButton*>("selectAllButton");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->text().contains("Deselect All Items")) << bar->text().toStdString();
    bar->click();
    settle();
    EXPECT_EQ(vm->totalSelectedCount(), 0);
    EXPECT_EQ(view->headerTitleLabel()->text(), "2.44 GB Cleanable Space Found");
    EXPECT_FALSE(view->cleanButton()->isEnabled());
    EXPECT_EQ(labelNamed("selectionCount")->text(), "0 items selected (Zero KB)");
}

TEST_F(SmartScanScreen, PermanentCleanAsksFirstFromTheButtonAndFromTheKeyboard) {
    ASSERT_TRUE(scanToResults());
    state->navigateTo(NavigationSection::smartScan);

    // The menu sets everyone's default mode, and the clean button follows it.
    QMenu* menu = view->modeMenuButton()->menu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), "Delete Permanently (Instant Space)");
    // "Safe & Reversible" shows its ampersand as a word, not as a mnemonic mark under a blank.
    for (QAction* entry : menu->actions())
        EXPECT_TRUE(QKeySequence::mnemonic(entry->text()).isEmpty()) << entry->text().toStdString();
    menu->actions()[1]->trigger();
    EXPECT_EQ(state->defaultDeletionMode(), DeletionMode::permanentDelete);
    EXPECT_EQ(view->cleanButton()->icon(), std::optional<QString>("bolt.fill"));
    EXPECT_TRUE(view->modeMenuButton()->text().startsWith("Delete Permanently"));

    vm->toggleCategoryAll(ScanCategoryID::trashBins, true);  // the Trash goes too, for good
    for (const bool fromKeyboard : {false, true}) {
        SCOPED_TRACE(fromKeyboard ? "Ctrl+Return" : "button");
        const qint64 before = vm->totalSelectedCleanableSize();
        if (fromKeyboard) state->handlePrimaryAction();
        else view->cleanButton()->click();
        ASSERT_TRUE(view->permanentDeleteAlert());
        // The box keeps each size with its unit on one line.
        // Then the largest of what goes, each with what it holds.
        EXPECT_TRUE(view->permanentDeleteAlert()->text().startsWith(
            TextFitting::keptTogether("This will permanently erase 1.71 GB from your computer immediately without "
                                      "moving them to Trash. This cannot be undone.\n\n\u2022 ")));
        EXPECT_EQ(view->permanentDeleteAlert()->text(),
                  TextFitting::keptTogether(vm->confirmationMessage(DeletionMode::permanentDelete)));
        EXPECT_TRUE(cleans.isEmpty()) << "nothing starts before the answer";
        if (!fromKeyboard) {
            // Cancel leaves everything as it was.
            view->permanentDeleteAlert()->defaultButton()->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return view->permanentDeleteAlert() == nullptr; }, 2000));
            EXPECT_TRUE(cleans.isEmpty());
            EXPECT_EQ(vm->totalSelectedCleanableSize(), before);
            EXPECT_EQ(state->defaultDeletionMode(), DeletionMode::permanentDelete);
            continue;
        }
        QAbstractButton* confirm = nullptr;
        for (QAbstractButton* b : view->permanentDeleteAlert()->buttons())
            if (b->text() == "Delete Permanently") confirm = b;
        ASSERT_TRUE(confirm);
        confirm->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return vm->lastCleanResult().has_value() && !vm->isCleaning(); }, 5000));
        EXPECT_EQ(cleans, (QStringList{"Delete Permanently", "trash"}));
        EXPECT_EQ(vm->lastCleanResult()->mode, DeletionMode::permanentDelete);
    }
}

TEST_F(SmartScanScreen, TrashIsNeverTickedByDefaultAndAsksFirstEvenInTheTrashMode) {
    ASSERT_TRUE(scanToResults());
    state->navigateTo(NavigationSection::smartScan);
    ASSERT_EQ(state->defaultDeletionMode(), DeletionMode::moveToTrash);
    ASSERT_EQ(vm->categoryResults()[ScanCategoryID::trashBins].items.size(), 1);
    EXPECT_FALSE(vm->categoryResults()[ScanCategoryID::trashBins].items[0].isSelected);

    vm->toggleCategoryAll(ScanCategoryID::trashBins, true);
    view->cleanButton()->click();
    ASSERT_TRUE(view->permanentDeleteAlert()) << "emptying the Trash asks first in the Trash mode too";
    EXPECT_TRUE(view->permanentDeleteAlert()->text().startsWith(
        TextFitting::keptTogether("Emptying the selected Trash items permanently erases 1.2 GB. This cannot be "
                                  "undone. The other 514.8 MB selected go to the Trash.\n\n\u2022 ")));
    EXPECT_EQ(view->permanentDeleteAlert()->text(),
              TextFitting::keptTogether(vm->confirmationMessage(DeletionMode::moveToTrash)));
    EXPECT_NE(view->permanentDeleteAlert()->defaultButton()->text(), "Delete Permanently");
    EXPECT_TRUE(cleans.isEmpty());
    view->permanentDeleteAlert()->defaultButton()->click();  // the default answer is Cancel
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->permanentDeleteAlert() == nullptr; }, 2000));
    EXPECT_TRUE(cleans.isEmpty());

    // Ctrl+Return asks the same question in the Trash mode.
    state->handlePrimaryAction();
    ASSERT_TRUE(view->permanentDeleteAlert()) << "the shortcut empties no Trash without asking";
    EXPECT_TRUE(cleans.isEmpty());
    view->permanentDeleteAlert()->defaultButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->permanentDeleteAlert() == nullptr; }, 2000));
    EXPECT_TRUE(cleans.isEmpty());

    view->cleanButton()->click();
    ASSERT_TRUE(view->permanentDeleteAlert());
    QAbstractButton* confirm = nullptr;
    for (QAbstractButton* b : view->permanentDeleteAlert()->buttons())
        if (b->text() == "Delete Permanently") confirm = b;
    ASSERT_TRUE(confirm);
    confirm->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm->lastCleanResult().has_value() && !vm->isCleaning(); }, 5000));
    // The rest went the Trash mode's way; only the Trash items were deleted for good.
    EXPECT_EQ(cleans, (QStringList{"Move to Trash", "trash"}));
    EXPECT_EQ(vm->lastCleanResult()->mode, DeletionMode::moveToTrash);
}

// A category with one of its items ticked shows the partial mark; the header says what was found and,
// apart, what is selected; with nothing selected "Clean Zero KB" is disabled and drawn so (no blue).
TEST_F(SmartScanScreen, PartialCategoriesFoundAndSelectedApartAndADisabledCleanLooksIt) {
    ASSERT_TRUE(scanToResults());
    state->navigateTo(NavigationSection::smartScan);
    const auto checkbox = [&](const QString& raw) {
        settle();
        return view->findChild<QWidget*>("card-" + raw)->findChild<QToolButton*>("categoryCheckbox")->property("symbol").toString();
    };
    vm->selectAllGlobal(false);
    EXPECT_EQ(checkbox("system_junk"), "square");
    EXPECT_EQ(view->headerTitleLabel()->text(), "2.44 GB Cleanable Space Found");
    EXPECT_EQ(labelNamed("headerTagline")->text(), "Nothing selected yet: tick what to clean below.");
    EXPECT_EQ(view->cleanButton()->title(), "Clean Zero KB");
    EXPECT_FALSE(view->cleanButton()->isEnabled());
    QApplication::processEvents();
    const QImage off = view->cleanButton()->grab().toImage();
    const QRect body = view->cleanButton()->bodyRect().toRect();
    const auto blue = [&](const QImage& image) {
        for (int y = body.top(); y <= body.bottom(); ++y)
            for (int x = body.left(); x <= body.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.blue() > 170 && c.blue() - c.red() > 80) return true;
            }
        return false;
    };
    EXPECT_FALSE(blue(off)) << "a disabled clean button drawn as an enabled one";
    view->cleanButton()->click();
    EXPECT_TRUE(cleans.isEmpty());

    // One of the 27 junk items ticked: the partial mark, and the header says 412 MB of 2.44 GB.
    vm->toggleItemSelection(ScanCategoryID::systemJunk, vm->categoryResults()[ScanCategoryID::systemJunk].items.first().id);
    EXPECT_EQ(checkbox("system_junk"), "minus.square.fill");
    EXPECT_EQ(checkbox("developer_junk"), "square");
    EXPECT_EQ(view->headerTitleLabel()->text(), "2.44 GB Cleanable Space Found");
    EXPECT_EQ(labelNamed("headerTagline")->text(), "412 MB of it selected. Tick more below or clean now.");
    EXPECT_TRUE(view->cleanButton()->isEnabled());
    QApplication::processEvents();
    EXPECT_TRUE(blue(view->cleanButton()->grab().toImage()));
    vm->toggleCategoryAll(ScanCategoryID::developerJunk, true);
    EXPECT_EQ(checkbox("developer_junk"), "checkmark.square.fill");
}

}  // namespace

namespace {

// What the window shows on screen now (not a fresh rendering of its widgets).
QImage onScreen(QWidget* window) { return window->screen()->grabWindow(window->winId()).toImage(); }

// Of the pixels in `area` where the settled picture differs plainly from the one before the change,
// the share that `shown` already draws as settled: how far the change has come there.
double settledShare(const QImage& shown, const QImage& before, const QImage& settled, const QRect& area) {
    const auto apart = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    };
    int changing = 0, come = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (apart(before.pixel(x, y), settled.pixel(x, y)) < 60) continue;
            ++changing;
            if (apart(shown.pixel(x, y), settled.pixel(x, y)) < 30) ++come;
        }
    return changing == 0 ? 1.0 : double(come) / changing;
}

}  // namespace

// When the results come back after a rescan, an open card's rows come on screen with its header: the
// place of its first row never keeps the scan's picture (its title) while the header above is drawn.
TEST_F(SmartScanScreen, AnOpenCardsRowsComeOnScreenWithItsHeaderAfterARescan) {
    ASSERT_TRUE(scanToResults());
    view->setExpandedCategory(ScanCategoryID::systemJunk);
    settle();
    QTest::qWait(700);  // past any change of face
    view->findChild<QPushButton*>("rescanButton")->click();
    QTest::qWait(700);
    ASSERT_TRUE(vm->isScanning());
    const QImage scanning = onScreen(view.get());

    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm->hasCompletedScan(); }, 5000));
    QList<QImage> frames;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 700) {
        QTest::qWait(10);
        frames << onScreen(view.get());
    }
    QTest::qWait(300);
    const QImage settled = onScreen(view.get());

    QWidget* card = view->findChild<QWidget*>("card-system_junk");
    ASSERT_TRUE(card);
    QWidget* header = card->findChild<QWidget*>("categoryHeader");
    const QList<QWidget*> rows = card->findChildren<QWidget*>("itemRow");
    ASSERT_TRUE(header && !rows.isEmpty());
    const QRect headerArea(header->mapTo(view.get(), QPoint(0, 0)), header->size());
    const QRect rowArea(rows.first()->mapTo(view.get(), QPoint(0, 0)), rows.first()->size());
    ASSERT_TRUE(view->rect().contains(rowArea));
    // Laid out whole: the header keeps its height, above the first row.
    EXPECT_GE(header->height(), header->minimumSizeHint().height());
    EXPECT_LT(headerArea.bottom(), rowArea.top());
    EXPECT_EQ(settledShare(settled, scanning, settled, rowArea), 1.0);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const double headerCome = settledShare(frames[i], scanning, settled, headerArea);
        const double rowCome = settledShare(frames[i], scanning, settled, rowArea);
        EXPECT_FALSE(headerCome >= 0.9 && rowCome <= 0.5)
            << "frame " << i << ": the header is " << headerCome << " drawn, its first row " << rowCome;
    }
}
