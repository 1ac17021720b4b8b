// SPDX-License-Identifier: GPL-3.0-or-later
// A row a clean refused for good, on the cleaner screens over a scratch home with the real engine
// and guard: it stays listed as kept, its row saying why inside its card, out of its group's figure,
// the header's badge and Clean All, and no button stays live that has nothing left to do.

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "shell/components/GlowingButton.h"
#include "support/NoticeRecorder.h"
#include "support/TestEnvironment.h"
#include "toolkit/AdmissionSource.h"
#include "toolkit/CleanSelection.h"
#include "tools/cleaners/AIAppsEngine.h"
#include "tools/cleaners/AIHubView.h"
#include "tools/cleaners/AIHubViewModel.h"
#include "tools/cleaners/BrowserCleanerService.h"
#include "tools/cleaners/BrowserCleanerView.h"
#include "tools/cleaners/BrowserCleanerViewModel.h"
#include "tools/cleaners/CleanerRowList.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"
#include "tools/cleaners/DeveloperCleanerView.h"
#include "tools/cleaners/DeveloperCleanerViewModel.h"

namespace {

const QByteArray kKey = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n-----END OPENSSH PRIVATE KEY-----\n";
const QString kKeptWhy = "Not offered: it holds a private key: server.pem";

ToolServices quietServices(testenv::NoticeRecorder& notices) {
    ToolServices env = ToolServices::standard();
    env.deletionMode = [] { return DeletionMode::moveToTrash; };
    env.showToast = notices.toastSink();
    env.playSound = [](Theme::SoundName) {};
    env.revealInFileManager = [](const QString&, std::function<void(bool)>) {};
    return env;
}

// A private key put into a listed cache folder after the scan: its clean keeps the folder whole.
bool plantKey(const QString& folder) {
    QFile file(folder + "/server.pem");
    return file.open(QIODevice::WriteOnly) && file.write(kKey) == kKey.size();
}

// The painted row of `id` and where the list draws it, once the screen has drawn the change.
struct ShownRow {
    CleanerRow row;
    QRect rect;
};
std::optional<ShownRow> shownRow(CleanerRowList* list, const QString& id, const std::function<bool(const CleanerRow&)>& ready) {
    std::optional<ShownRow> shown;
    // No row: none is returned, and the caller asserts it.
    (void)QTest::qWaitFor(
        [&] {
            for (int i = 0; i < list->model()->rowCount(); ++i) {
                const CleanerRow& row = list->model()->rows()[i];
                if (row.id != id || !ready(row)) continue;
                shown = ShownRow{row, list->view()->visualRect(list->model()->index(i))};
                return true;
            }
            return false;
        },
        5000);
    return shown;
}

// The tabs that show a count, each as "title count", in their order.
QStringList tabCounts(QWidget& view) {
    QStringList counted;
    for (QPushButton* chip : view.findChildren<QPushButton*>())
        if (chip->isVisible() && chip->property("chipTitle").isValid()) counted << chip->accessibleName();
    return counted;
}

// Where the row says why it is kept: a line of its own inside the row the list gives it.
void expectReasonInsideItsRow(const ShownRow& shown) {
    const CleanerRowDelegate::Geometry g = CleanerRowDelegate::layout(shown.row, shown.rect);
    EXPECT_FALSE(g.note.isEmpty());
    EXPECT_TRUE(g.card.contains(g.note)) << "the reason is drawn inside its own card";
    EXPECT_EQ(shown.rect.height(), CleanerRowDelegate::rowHeight(shown.row));
}

class KeptRowsOnScreen : public ::testing::Test {
protected:
    KeptRowsOnScreen() : home(scratch.makeDir("home/me")), variables(home) {}
    QString path(const QString& relative) const { return home + "/" + relative; }

    testenv::ScratchDir scratch;
    QString home;
    testenv::HomeVariables variables;
    testenv::NoticeRecorder notices;
};

TEST_F(KeptRowsOnScreen, ADeveloperGroupWhoseCleanKeptItsRowSaysWhyAndLeavesNoLiveClean) {
    scratch.writeFile("home/me/.cache/pip/http/blob.bin", 1'100'000, 'j');
    const QString pip = path(".cache/pip");
    const QString h = home;
    DeveloperCleanerViewModel vm({[h] {
                                      return DeveloperCleanerEngine(h, catalogue::AdmissionSource::catalogueRemoval())
                                          .scanFullDeveloperEnvironment();
                                  },
                                  catalogueClean(), quietServices(notices)});
    vm.loadFullScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 10000));
    std::optional<DeveloperCacheGroup> pipGroup;
    for (const DeveloperCacheGroup& group : vm.toolchainGroups())
        for (const ScannedItem& item : group.items)
            if (item.path == pip) pipGroup = group;
    ASSERT_TRUE(pipGroup);
    ASSERT_EQ(pipGroup->items.size(), 1);

    DeveloperCleanerView view(&vm);
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.toggleExpand(pipGroup->id);
    ASSERT_TRUE(view.findChild<GlowingButton*>()) << "Clean All is offered while the cache is";
    EXPECT_EQ(tabCounts(view), (QStringList{"All Build Caches 1", "Package Managers (npm, pip, cargo) 1"}));

    ASSERT_TRUE(plantKey(pip));
    vm.cleanGroup(*pipGroup);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning() && notices.toasts.size() == 1; }, 10000));
    EXPECT_TRUE(notices.toasts[0].message.contains("was kept: it holds a private key: server.pem"))
        << notices.toasts[0].message.toStdString();
    EXPECT_TRUE(QFile::exists(pip + "/server.pem"));

    // The card: out of its figure, its button dimmed and saying the group is kept.
    const auto card = shownRow(view.list(), "group:" + pipGroup->id, [](const CleanerRow& row) { return !row.actionEnabled; });
    ASSERT_TRUE(card) << "the card's Clean stays live with nothing to clean";
    EXPECT_EQ(card->row.sizeText, "Zero KB");
    EXPECT_EQ(card->row.actionTitle, "Kept");
    // Its row: still listed, marked kept, saying why.
    const auto line = shownRow(view.list(), pip, [](const CleanerRow& row) { return !row.capsule.isEmpty(); });
    ASSERT_TRUE(line);
    EXPECT_EQ(line->row.capsule, "Kept");
    EXPECT_EQ(line->row.detail, kKeptWhy);
    // The header and Clean All dropped it too.
    EXPECT_EQ(vm.totalToolchainsSize(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.findChild<GlowingButton*>(); }, 5000));
    EXPECT_FALSE(view.findChild<QLabel*>("sizeBadge"));
    // The tabs count what they offer: the group is listed for its kept row, and offers nothing.
    EXPECT_EQ(tabCounts(view), QStringList{}) << tabCounts(view).join(", ").toStdString();

    // The dimmed button is pressed: nothing starts and nothing more is said.
    const CleanerRowDelegate::Geometry g = CleanerRowDelegate::layout(card->row, card->rect);
    QTest::mouseClick(view.list()->view()->viewport(), Qt::LeftButton, {}, g.action.center());
    QTest::qWait(100);
    EXPECT_FALSE(vm.isCleaning());
    EXPECT_EQ(notices.toasts.size(), 1);
}

// The browser screen lists one card per folder: a folder its clean kept leaves the badge and every
// total, stays unticked, and says why on a line inside its card (where no toast has to stay). The AI
// hub lists what its rescan after the clean finds: the store is left out, its note saying why.
TEST_F(KeptRowsOnScreen, BrowserAndAIRowsTheCleanKeptLeaveTheBadgeAndSayWhyInTheirCard) {
    const QString h = home;
    {
        SCOPED_TRACE("Browser Privacy");
        scratch.writeFile("home/me/.config/google-chrome/Default/GPUCache/data_1", 1'100'000, 'j');
        const QString cache = path(".config/google-chrome/Default/GPUCache");
        BrowserCleanerViewModel vm({[h] {
                                        return BrowserCleanerService(h, catalogue::AdmissionSource::catalogueRemoval(),
                                                                     catalogue::removalMeasure())
                                            .scan();
                                    },
                                    catalogueClean(), quietServices(notices)});
        vm.scanBrowserCaches();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 10000));
        ASSERT_EQ(vm.items().size(), 1);
        vm.selectAll(true);
        BrowserCleanerView view(&vm, nullptr);
        view.resize(1000, 700);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.findChild<QLabel*>("sizeBadge"); }, 5000));
        EXPECT_NE(view.findChild<QLabel*>("sizeBadge")->text(), "Zero KB");

        ASSERT_TRUE(plantKey(cache));
        vm.cleanSelectedCaches();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning() && notices.toasts.size() == 1; }, 10000));
        EXPECT_TRUE(QFile::exists(cache + "/server.pem"));
        ASSERT_EQ(vm.items().size(), 1);
        EXPECT_FALSE(vm.items()[0].isSelected);
        EXPECT_EQ(vm.totalSize(), 0);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto* badge = view.findChild<QLabel*>("sizeBadge");
                return badge && badge->isVisible() && badge->text() == "Zero KB";
            },
            5000))
            << "the badge still counts the kept folder";
        const auto row = shownRow(view.list(), vm.items()[0].id, [](const CleanerRow& r) { return !r.note.isEmpty(); });
        ASSERT_TRUE(row);
        EXPECT_EQ(row->row.note, kKeptWhy);
        EXPECT_FALSE(row->row.checkable);
        expectReasonInsideItsRow(*row);
        // Ticking it again is refused: a kept row is never offered.
        vm.selectAll(true);
        EXPECT_EQ(vm.selectedCount(), 0);
    }
    notices.toasts.clear();
    {
        SCOPED_TRACE("AI Space Hub");
        scratch.writeFile("home/me/.ollama/models/blobs/sha256-1", 1'100'000, 'j');
        const QString models = path(".ollama/models");
        AIHubViewModel vm({[h] {
                               return AIAppsEngine(h, catalogue::AdmissionSource::catalogueRemoval(), catalogue::removalMeasure())
                                   .scan();
                           },
                           catalogueClean(), quietServices(notices)});
        vm.scanAIStorage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 10000));
        std::optional<AIItem> store;
        for (const AIItem& item : vm.items())
            if (item.path == models) store = item;
        ASSERT_TRUE(store);
        vm.selectAll(true);
        AIHubView view(&vm);
        view.resize(1000, 700);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        const qint64 before = vm.totalAISize();

        ASSERT_TRUE(plantKey(models));
        vm.cleanSelected();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning() && notices.toasts.size() == 1; }, 10000));
        EXPECT_TRUE(QFile::exists(models + "/server.pem"));
        EXPECT_EQ(vm.totalAISize(), before - store->size);
        // The hub lists what its rescan finds: the store is left out whole and its note says why.
        for (const AIItem& item : vm.items()) EXPECT_NE(item.path, models);
        auto* note = view.findChild<QLabel*>("keptWholeNote");
        ASSERT_TRUE(QTest::qWaitFor([&] { return (note = view.findChild<QLabel*>("keptWholeNote")) && note->isVisible(); }, 5000));
        EXPECT_EQ(note->text(), "Not offered, never removed whole: ~/.ollama/models holds a private key: server.pem.");
    }
}

}  // namespace
