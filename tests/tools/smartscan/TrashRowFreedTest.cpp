// SPDX-License-Identifier: GPL-3.0-or-later
// A Trash entry whose file keeps another name outside the Trash, listed by the real Trash scan and
// emptied by the real engine: the Trash card, its row, the header and the clean button say what
// emptying frees (nothing) and why, and the toast afterwards says the entry went.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

#include "platform/Locations.h"
#include "platform/SettingsStore.h"
#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "shell/components/GlowingButton.h"
#include "style/Formatters.h"
#include "support/FileChecks.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"
#include "tools/smartscan/SmartScanDeletion.h"
#include "tools/smartscan/SmartScanHost.h"
#include "tools/smartscan/SmartScanView.h"
#include "tools/smartscan/SmartScanViewModel.h"
#include "tools/smartscan/SystemJunkTargets.h"

namespace {

class TrashRowFreed : public ::testing::Test, protected SmartScanScreenHost {
protected:
    TrashRowFreed() {
        // One file of 300 KB thrown away from Downloads, its second name still there.
        const QByteArray kept = QFile::encodeName(downloads + "/album.flac");
        const QByteArray thrown = QFile::encodeName(trash + "/files/album.flac");
        EXPECT_TRUE(QDir().mkpath(downloads) && QDir().mkpath(trash + "/files") && QDir().mkpath(trash + "/info"));
        QFile file(QFile::decodeName(kept));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(QByteArray(300'000, 'a')) == 300'000);
        file.close();
        EXPECT_EQ(::link(kept.constData(), thrown.constData()), 0);
        QFile record(trash + "/info/album.flac.trashinfo");
        EXPECT_TRUE(record.open(QIODevice::WriteOnly));
        record.write("[Trash Info]\nPath=" + kept + "\nDeletionDate=2024-05-01T10:00:00\n");
        record.close();
        holds = testenv::allocatedBytes(QFile::decodeName(thrown));

        registry.registerViewModel(NavigationSection::smartScan, [this](QObject* parent) {
            SmartScanViewModel::Dependencies d;
            d.scanSystemJunk = [](QStringList*) { return QList<ScannedItem>{}; };
            d.scanDeveloperCaches = [](QString*) { return QList<DeveloperCacheGroup>{}; };
            d.scanOrphanedLeftovers = [](QString*) { return QList<ScannedItem>{}; };
            d.scanTrash = [this](QStringList*) {
                smartscan::JunkScanContext context;
                context.home = platform::homeDirectory();
                return smartscan::scanTrashFolders({{trash, context.home, "/"}}, context);
            };
            d.cleanTrashItems = smartscan::deleteTrashItems;
            d.clean = [](const QList<ScannedItem>&, DeletionMode mode) {
                CleanOutcome o;
                o.mode = mode;
                return o;
            };
            d.services = quietSmartScanServices();
            d.services.showToast = [this](const QString&, const QString& message, bool) { toasts << message; };
            return new SmartScanViewModel(d, parent);
        });
        show();
    }
    ~TrashRowFreed() override {
        QDir(trash).removeRecursively();
        QDir(downloads).removeRecursively();
    }

    QString textOf(QWidget* in, const QString& name) const {
        auto* label = in ? in->findChild<QLabel*>(name) : nullptr;
        return label ? label->text() : QStringLiteral("<no %1>").arg(name);
    }
    QWidget* trashCard() const { return view->findChild<QWidget*>("card-trash_bins"); }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QString downloads = platform::homeDirectory() + "/Downloads";
    QString trash = platform::userTrashDirectory();
    qint64 holds = 0;
    QStringList toasts;
};

TEST_F(TrashRowFreed, AnEntryWhoseDataKeepsAnotherNameFreesNothingOnEveryFigureAndSaysWhy) {
    ASSERT_GT(holds, 0);
    vm->startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm->hasCompletedScan(); }, 10000));
    state->navigateTo(NavigationSection::smartScan);
    ASSERT_EQ(vm->categoryResults()[ScanCategoryID::trashBins].items.size(), 1);
    const QString none = Formatters::formatBytes(0);
    const QString why = QStringLiteral("Frees nothing: another name keeps its data");

    settle();
    EXPECT_EQ(textOf(trashCard(), "categorySize"), none);
    EXPECT_TRUE(textOf(trashCard(), "categoryNote").contains(why)) << textOf(trashCard(), "categoryNote").toStdString();
    EXPECT_TRUE(textOf(view.get(), "headerTitle").startsWith(none + " ")) << textOf(view.get(), "headerTitle").toStdString();

    // Its row keeps the size it holds and says why emptying it frees nothing.
    view->setExpandedCategory(ScanCategoryID::trashBins);
    settle();
    QStringList rowTexts;
    for (QLabel* label : trashCard()->findChildren<QLabel*>()) rowTexts << label->text();
    EXPECT_TRUE(rowTexts.contains(Formatters::formatBytes(holds))) << rowTexts.join('|').toStdString();
    EXPECT_TRUE(rowTexts.contains(why)) << rowTexts.join('|').toStdString();

    // Ticked, it is still there to empty (and asked about), and the button promises what it frees.
    vm->toggleCategoryAll(ScanCategoryID::trashBins, true);
    settle();
    EXPECT_EQ(vm->selectedFreedSize(), 0);
    EXPECT_EQ(view->cleanButton()->title(), "Clean " + none);
    EXPECT_TRUE(vm->cleanNeedsConfirmation(DeletionMode::moveToTrash));

    // Emptied through the real engine: the entry goes, its other name stays, and the toast says so.
    vm->performSafeClean(DeletionMode::moveToTrash, yesToEmptyTrash());
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm->lastCleanResult().has_value() && !vm->isCleaning(); }, 10000));
    EXPECT_FALSE(testenv::existsAt(QFile::encodeName(trash + "/files/album.flac")));
    EXPECT_TRUE(testenv::existsAt(QFile::encodeName(downloads + "/album.flac")));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].contains("Permanently deleted 1 item from the Trash")) << toasts[0].toStdString();
    EXPECT_TRUE(toasts[0].contains("another name keeps its data")) << toasts[0].toStdString();
}

}  // namespace
