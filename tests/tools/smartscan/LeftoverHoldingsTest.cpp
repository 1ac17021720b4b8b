// SPDX-License-Identifier: GPL-3.0-or-later
// The App Leftovers card over a fixture machine through the application's wiring, the real guard,
// the real measure and the real uninstaller engine: every orphan row says what its folder holds,
// by kind, from the walk that sized it; a folder holding the user's data keeps its reason and is
// ticked by neither Select All nor the card's own box; and the card's heading promises no safety
// while it lists a row it keeps.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <functional>
#include <sys/stat.h>

#include "app/SmartScanWiring.h"
#include "core/SafetyGuard.h"
#include "core/SizeScanner.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"
#include "style/Formatters.h"
#include "support/UserDataStores.h"
#include "toolkit/AdmissionSource.h"
#include "tools/smartscan/SmartScanTexts.h"
#include "tools/smartscan/SmartScanView.h"
#include "tools/smartscan/SmartScanViewModel.h"
#include "tools/uninstaller/UninstallerFixture.h"
#include "tools/smartscan/SmartScanHost.h"

namespace {

namespace ud = testenv::userdata;

qint64 allocated(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

// A home where a chat program that is gone left its messages and settings, and an editor that is
// gone left a state file.
struct GoneProgramsHome {
    uninstallertest::FixtureMachine m;
    std::unique_ptr<platform::SettingsStore> store;
    std::unique_ptr<SafetyGuard> guard;
    std::unique_ptr<TrashEngine> deletion;
    std::unique_ptr<AppUninstallerEngine> engine;
    QString chat;
    QString editor;

    GoneProgramsHome() {
        m.lay({uninstallertest::desk::program("usr/bin/harborstead"), uninstallertest::desk::homeFile(".config/com.removed.Editor/state", 300'000)});
        m.tools.flatpakList = "";
        chat = m.inHome(".config/com.removed.Chat");
        ud::database(chat + "/chat.db", "CREATE TABLE conversations(id TEXT);CREATE TABLE messages(id TEXT, body TEXT);"
                                        "INSERT INTO messages VALUES('1', zeroblob(300000));");
        ud::put(chat + "/settings.json", "{\"theme\": \"dark\"}\n");
        editor = m.inHome(".config/com.removed.Editor");
        store = std::make_unique<platform::SettingsStore>(m.root / "settings.conf");
        guard = std::make_unique<SafetyGuard>(m.home(), store.get());
        deletion = std::make_unique<TrashEngine>(*guard, m.home() + "/.local/share/Trash");
        UninstallerEnvironment env = m.environment();
        env.measure = [](const QString& path, qint64 maxItems) {
            return SizeScanner::shared().measureForRemoval(QFile::encodeName(path), maxItems);
        };
        env.admitLeftover = catalogue::AdmissionSource::leftoverRemoval(*deletion);
        env.admitOwnFile = catalogue::AdmissionSource::chosenRemoval(*deletion);
        engine = std::make_unique<AppUninstallerEngine>(env);
    }

    // The smart scan's dependencies as the application wires them, its leftovers read from this
    // machine; the other phases find nothing.
    SmartScanViewModel::Dependencies dependencies() const {
        SmartScanViewModel::Dependencies deps = smartscan::standardDependenciesWith(*engine);
        deps.scanSystemJunk = [](QStringList*) { return QList<ScannedItem>{}; };
        deps.scanDeveloperCaches = [](QString*) { return QList<DeveloperCacheGroup>{}; };
        deps.scanTrash = [](QStringList*) { return QList<ScannedItem>{}; };
        deps.trashNote = [] { return QString(); };
        deps.admissionNow = [source = catalogue::AdmissionSource::leftoverRemoval(*deletion)](ScanCategoryID) {
            return source.beginRun();
        };
        deps.services.playSound = [](Theme::SoundName) {};
        deps.services.reportFoundCaches = [](const QString&, qint64) {};
        deps.services.refreshMetrics = [] {};
        return deps;
    }
};

const ScannedItem* rowOf(const CategoryScanResult& card, const QString& path) {
    for (const ScannedItem& item : card.items)
        if (item.path == path) return &item;
    return nullptr;
}

TEST(LeftoverHoldings, EveryOrphanSaysWhatItHoldsAndNoSelectAllTicksTheUsersData) {
    GoneProgramsHome home;
    SmartScanViewModel vm(home.dependencies());
    vm.startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 30000));
    const auto card = [&] { return vm.categoryResults().value(ScanCategoryID::appLeftovers); };

    const ScannedItem* chat = rowOf(card(), home.chat);
    const ScannedItem* editor = rowOf(card(), home.editor);
    ASSERT_TRUE(chat && editor);
    EXPECT_EQ(chat->contents, "A database and settings: 2 files, largest chat.db (" +
                                  Formatters::formatBytes(allocated(home.chat + "/chat.db")) + ")");
    EXPECT_EQ(chat->detailNote, "Kept: it holds messages: chat.db");
    EXPECT_EQ(editor->contents,
              "Another file: state (" + Formatters::formatBytes(allocated(home.editor + "/state")) + ")");

    // Select All, the card's own box and a tick of the row itself: the chat's folder stays unticked.
    const std::function<void()> ticks[] = {
        [&] { vm.selectAllGlobal(true); },
        [&] { vm.selectAll(); },
        [&] { vm.toggleCategoryAll(ScanCategoryID::appLeftovers, true); },
        [&] { vm.toggleItemSelection(ScanCategoryID::appLeftovers, home.chat); },
    };
    for (const auto& tick : ticks) {
        vm.selectAllGlobal(false);
        tick();
        EXPECT_FALSE(rowOf(card(), home.chat)->isSelected);
    }
    vm.selectAllGlobal(true);
    EXPECT_TRUE(rowOf(card(), home.editor)->isSelected);

    // The card promises no safety over the row it keeps, and says that it stays.
    EXPECT_EQ(SmartScanTexts::cardSafety(card()), SafetyLevel::caution);
    const QString guarantee = SmartScanTexts::cardGuarantee(card());
    EXPECT_FALSE(guarantee.contains("Safe")) << guarantee.toStdString();
    EXPECT_TRUE(guarantee.endsWith("1 item listed here stays where it is, with why.")) << guarantee.toStdString();

    // Without it, the card's promise is the category's own.
    QDir(home.chat).removeRecursively();
    vm.startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return vm.hasCompletedScan() && rowOf(card(), home.editor) && !rowOf(card(), home.chat); }, 30000));
    EXPECT_EQ(SmartScanTexts::cardGuarantee(card()), ScanCategories::safetyGuarantee(ScanCategoryID::appLeftovers));
}

// The card drawn on screen: its heading from its rows, and each row's line of what it holds.
class LeftoverHoldingsScreen : public ::testing::Test, protected SmartScanScreenHost {
protected:
    GoneProgramsHome home;
};

TEST_F(LeftoverHoldingsScreen, TheCardsHeadingAndRowsSayWhatItKeepsAndHolds) {
    registry.registerViewModel(NavigationSection::smartScan,
                               [this](QObject* parent) { return new SmartScanViewModel(home.dependencies(), parent); });
    show();
    vm->startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm->hasCompletedScan(); }, 30000));
    QWidget* cardWidget = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (cardWidget = view->findChild<QWidget*>("card-app_leftovers")) != nullptr; },
                                5000));
    const auto* guarantee = cardWidget->findChild<QLabel*>("categoryGuarantee");
    ASSERT_TRUE(guarantee);
    EXPECT_EQ(guarantee->text(), SmartScanTexts::cardGuarantee(vm->categoryResults().value(ScanCategoryID::appLeftovers)));
    EXPECT_TRUE(guarantee->text().startsWith("Review Recommended:")) << guarantee->text().toStdString();

    auto* open = cardWidget->findChild<QAbstractButton*>("openButton");
    ASSERT_TRUE(open);
    open->click();
    QStringList said;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        said.clear();
        if (QWidget* card = view->findChild<QWidget*>("card-app_leftovers"))
            for (QLabel* line : card->findChildren<QLabel*>("itemContents")) said << line->text();
        return said.size() == 2;
    }, 5000));
    said.sort();
    EXPECT_TRUE(said[0].startsWith("A database and settings: 2 files, largest chat.db")) << said[0].toStdString();
    EXPECT_TRUE(said[1].startsWith("Another file: state")) << said[1].toStdString();
}

}  // namespace
