// SPDX-License-Identifier: GPL-3.0-or-later
// A row a clean refused for good, on the cleaner screens over a scratch home with the real engine
// and guard: it stays listed as kept, its row saying why inside its card, out of the header's badge
// and Clean All (its group's figure then shows what its rows hold), and no button stays live that
// has nothing left to do. An empty tab or family says where the header's bytes are.

#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include "core/SafetyGuard.h"
#include "core/ScanCategory.h"
#include "platform/SettingsStore.h"
#include "shell/components/GlowingButton.h"
#include "support/NoticeRecorder.h"
#include "style/Formatters.h"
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

// The row's "Kept" mark is painted on its title line: pixels of the caution colour there (the
// reason's line below it is painted in that colour too, and is left out).
void expectKeptMarkPainted(CleanerRowList* list, const ShownRow& shown) {
    QApplication::processEvents();
    const QImage picture = list->view()->viewport()->grab().toImage();
    const qreal scale = picture.devicePixelRatio();
    const CleanerRowDelegate::Geometry g = CleanerRowDelegate::layout(shown.row, shown.rect);
    const QRect titleLine(g.text.left(), g.card.top(), g.text.width(), g.note.top() - g.card.top());
    const QColor caution = SafetyLevels::badgeColor(SafetyLevel::caution);
    int marked = 0;
    for (int y = int(titleLine.top() * scale); y < int(titleLine.bottom() * scale); ++y)
        for (int x = int(titleLine.left() * scale); x < int(titleLine.right() * scale); ++x) {
            const QColor c = picture.pixelColor(x, y);
            marked += std::abs(c.red() - caution.red()) + std::abs(c.green() - caution.green()) +
                          std::abs(c.blue() - caution.blue()) <
                      60;
        }
    EXPECT_GT(marked, 10) << "no Kept mark is painted beside the title";
}

class KeptRowsOnScreen : public ::testing::Test {
protected:
    KeptRowsOnScreen() : home(scratch.makeDir("home/me")), variables(home) {}
    QString path(const QString& relative) const { return home + "/" + relative; }
    // The developer and browser cleaners over this home with the real guard and engine.
    DeveloperCleanerViewModel::Dependencies developers() {
        const QString h = home;
        return {[h] { return DeveloperCleanerEngine(h, catalogue::AdmissionSource::catalogueRemoval()).scanFullDeveloperEnvironment(); },
                catalogueClean(), quietServices(notices)};
    }
    BrowserCleanerViewModel::Dependencies browsers() {
        const QString h = home;
        return {[h] { return BrowserCleanerService(h, catalogue::AdmissionSource::catalogueRemoval(), catalogue::removalMeasure()).scan(); },
                catalogueClean(), quietServices(notices)};
    }

    testenv::ScratchDir scratch;
    QString home;
    testenv::HomeVariables variables;
    testenv::NoticeRecorder notices;
};

TEST_F(KeptRowsOnScreen, ADeveloperGroupWhoseCleanKeptItsRowSaysWhyAndLeavesNoLiveClean) {
    scratch.writeFile("home/me/.cache/pip/http/blob.bin", 1'100'000, 'j');
    const QString pip = path(".cache/pip");
    DeveloperCleanerViewModel vm(developers());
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
    EXPECT_EQ(card->row.actionTitle, "Kept");
    // Its row: still listed, marked kept, saying why.
    const auto line = shownRow(view.list(), pip, [](const CleanerRow& row) { return !row.mark.isEmpty(); });
    ASSERT_TRUE(line);
    EXPECT_EQ(line->row.mark, "Kept");
    EXPECT_EQ(line->row.detail, kKeptWhy);
    // The card's figure is its row's as it stands, never "Zero KB" above a kept row of a megabyte.
    EXPECT_EQ(card->row.sizeText, line->row.sizeText);
    EXPECT_EQ(line->row.sizeText, pipGroup->items[0].formattedSize());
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

// The ignore list holds `entries` while it lives.
class IgnoreList {
public:
    explicit IgnoreList(const QStringList& entries) {
        platform::SettingsStore::shared().setStringList(SafetyGuard::ignorePathsKey, entries);
    }
    ~IgnoreList() { platform::SettingsStore::shared().remove(SafetyGuard::ignorePathsKey); }
};

// The select-all control of a screen: shown while a row it can tick is listed.
QPushButton* selectAllControl(QWidget& view) {
    for (QPushButton* button : view.findChildren<QPushButton*>())
        if (button->isVisible() && (button->text().startsWith("Select All") || button->text().startsWith("Deselect All")))
            return button;
    return nullptr;
}

// The first shown label named `name`; none while no such label shows.
QLabel* shownLabel(QWidget& view, const QString& name) {
    for (QLabel* label : view.findChildren<QLabel*>(name))
        if (label->isVisible()) return label;
    return nullptr;
}

// The browser screen's list, empty under folders named above it as kept: it says what is left is
// kept, never that the browsers are clean, and no badge stands over what is kept.
void expectKeptEmptyState(QWidget& view) {
    QLabel* title = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (title = shownLabel(view, "emptyTitle")) && shownLabel(view, "keptWholeNote"); }, 5000));
    EXPECT_EQ(title->text(), "Nothing Else to Clean");
    QLabel* message = shownLabel(view, "emptyMessage");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), "What is left is not offered: the folders named above are kept, with why.");
    for (QLabel* label : view.findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisible() && label->text().contains("clean and optimized")) << label->text().toStdString();
    EXPECT_FALSE(shownLabel(view, "sizeBadge"));
}

// The browser screen lists one card per folder: a folder its clean kept leaves the badge and every
// total, stays unticked, marked and saying why on a line inside its card (where no toast has to
// stay). With only kept rows listed, Select All has nothing to tick: neither the screen's control
// nor the shell's command is offered.
TEST_F(KeptRowsOnScreen, BrowserRowsTheCleanKeptLeaveTheBadgeAndSelectAll) {
    scratch.writeFile("home/me/.config/google-chrome/Default/GPUCache/data_1", 1'100'000, 'j');
    const QString cache = path(".config/google-chrome/Default/GPUCache");
    BrowserCleanerViewModel vm(browsers());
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
    ASSERT_TRUE(selectAllControl(view)) << "the control is offered while the cache is";

    ASSERT_TRUE(plantKey(cache));
    vm.cleanSelectedCaches();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning() && notices.toasts.size() == 1; }, 10000));
    EXPECT_TRUE(QFile::exists(cache + "/server.pem"));
    ASSERT_EQ(vm.items().size(), 1);
    EXPECT_FALSE(vm.items()[0].isSelected);
    EXPECT_EQ(vm.totalSize(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shownLabel(view, "sizeBadge"); }, 5000))
        << "a badge stands over a kept folder alone";
    const auto row = shownRow(view.list(), vm.items()[0].id, [](const CleanerRow& r) { return !r.note.isEmpty(); });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->row.note, kKeptWhy);
    EXPECT_EQ(row->row.mark, "Kept");
    EXPECT_FALSE(row->row.checkable);
    expectReasonInsideItsRow(*row);
    expectKeptMarkPainted(view.list(), *row);
    // Only a kept row is listed: Select All has nothing to tick, on the screen or in the menu.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !selectAllControl(view); }, 5000))
        << "Select All stays offered over kept rows alone";
    EXPECT_FALSE(vm.hasWorkFor(ToolViewModel::Command::selectAll));
    vm.selectAll();
    EXPECT_EQ(vm.selectedCount(), 0);

    // The user's own scan leaves the folder out, named above the list; the list is not called clean.
    vm.scanBrowserCaches();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 10000));
    EXPECT_TRUE(vm.items().isEmpty());
    expectKeptEmptyState(view);
}

// A fresh home whose every browser cache holds a key: the real guard keeps each folder whole and
// the scan lists none. The note names them, the list under it says that what is left is kept,
// never that the browsers are clean, and no badge stands over the kept folders.
TEST_F(KeptRowsOnScreen, BrowserCachesEachHoldingAKeyAreNeverCalledClean) {
    for (const QString& cache : {QString(".config/google-chrome/Default/GPUCache"), QString(".cache/mozilla/firefox/ab12.default/cache2")}) {
        scratch.writeFile("home/me/" + cache + "/data_1", 1'100'000, 'j');
        ASSERT_TRUE(plantKey(path(cache)));
    }
    BrowserCleanerViewModel vm(browsers());
    BrowserCleanerView view(&vm, nullptr);
    view.resize(1000, 700);
    view.show();  // its first showing scans
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.lastScannedDate().has_value() && !vm.isLoading(); }, 10000));
    EXPECT_TRUE(vm.items().isEmpty());
    ASSERT_EQ(vm.keptWhole().size(), 2) << vm.keptWhole().join("\n").toStdString();
    expectKeptEmptyState(view);
    QLabel* note = shownLabel(view, "keptWholeNote");
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->text().startsWith("Not offered, never removed whole: ")) << note->text().toStdString();
    // A search that matches nothing still says so.
    vm.setSearchQuery("zzz");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QLabel* message = shownLabel(view, "emptyMessage");
            return message && message->text() == "No browser items match 'zzz'.";
        },
        5000));
}

// The AI hub keeps what its clean kept as the developer cleaner does: the store its clean kept
// (whole for a key put into it after the scan, or put on the ignore list) stays listed, marked and
// saying why, out of every figure; the user's own scan then leaves it out, named above the list,
// and the empty prompt says what is left is kept, not that all is clean.
TEST_F(KeptRowsOnScreen, AIRowsTheCleanKeptStayListedMarkedAndSaid) {
    struct Case {
        const char* name;
        bool byKey;                 // else by the ignore list
        const char* toastSays;
        const char* rowSays;
        const char* noteAboveList;  // after the user's scan
    };
    const Case cases[] = {
        {"a key put into it", true, "was kept: it holds a private key: server.pem", "Not offered: it holds a private key: server.pem",
         "Not offered, never removed whole: ~/.ollama/models holds a private key: server.pem."},
        {"put on the ignore list", false, "1 item on your ignore list was kept.", "Not offered: it is on your ignore list",
         "Not offered: ~/.ollama/models (it is on your ignore list)."},
    };
    const QString h = home;
    scratch.writeFile("home/me/.ollama/models/blobs/sha256-1", 1'100'000, 'j');
    const QString models = path(".ollama/models");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.toasts.clear();
        AIHubViewModel vm({[h] {
                               return AIAppsEngine(h, catalogue::AdmissionSource::catalogueRemoval(), catalogue::removalMeasure())
                                   .scan();
                           },
                           catalogueClean(), quietServices(notices)});
        vm.scanAIStorage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 10000));
        ASSERT_EQ(vm.items().size(), 1);
        ASSERT_EQ(vm.items()[0].path, models);
        vm.selectAll(true);
        AIHubView view(&vm);
        view.resize(1000, 700);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_GT(vm.totalAISize(), 0);

        std::optional<IgnoreList> ignored;
        if (c.byKey) ASSERT_TRUE(plantKey(models));
        else ignored.emplace(QStringList{"~/.ollama/models"});
        vm.cleanSelected();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isCleaning() && notices.toasts.size() == 1; }, 10000));
        EXPECT_TRUE(QFile::exists(models + "/blobs/sha256-1"));
        EXPECT_TRUE(notices.toasts[0].message.contains(c.toastSays)) << notices.toasts[0].message.toStdString();
        // Still listed, counted on "All", out of every figure, marked and saying why inside its card.
        ASSERT_EQ(vm.items().size(), 1);
        EXPECT_EQ(vm.count(std::nullopt), 1);
        EXPECT_EQ(vm.totalAISize(), 0);
        EXPECT_EQ(vm.selectedCount(), 0);
        const auto row = shownRow(view.list(), models, [](const CleanerRow& r) { return !r.note.isEmpty(); });
        ASSERT_TRUE(row) << "the kept store left the list";
        EXPECT_EQ(row->row.note, c.rowSays);
        EXPECT_EQ(row->row.mark, "Kept");
        EXPECT_FALSE(row->row.checkable);
        expectReasonInsideItsRow(*row);
        expectKeptMarkPainted(view.list(), *row);
        EXPECT_FALSE(view.findChild<QLabel*>("emptyMessage"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !selectAllControl(view); }, 5000));
        EXPECT_FALSE(vm.hasWorkFor(ToolViewModel::Command::selectAll));

        // The user's own scan: the store is left out, named above the list; the prompt says so.
        vm.scanAIStorage();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 10000));
        EXPECT_TRUE(vm.items().isEmpty());
        QLabel* note = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (note = view.findChild<QLabel*>("keptWholeNote")) && note->isVisible(); }, 5000));
        EXPECT_EQ(note->text(), c.noteAboveList);
        QLabel* empty = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (empty = view.findChild<QLabel*>("emptyMessage")) && empty->isVisible(); }, 5000));
        EXPECT_EQ(empty->text(), "What is left is not offered: the folders named above are kept, with why.");
        QFile::remove(models + "/server.pem");
    }
}

// The visible texts of the screen's labels, in one line to read a failure by.
QString shownTexts(QWidget& view) {
    QStringList texts;
    for (QLabel* label : view.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty()) texts << label->text();
    return texts.join(" | ");
}

// A tab or a browser family with no row, while kept folders are named above the list and the
// header still offers a cache under another tab or family: the empty list says where the offered
// bytes are, from the header's own figure, never "Nothing Else to Clean" under a live badge.
TEST_F(KeptRowsOnScreen, AnEmptyTabOrFamilySaysWhereTheHeadersBytesAreOffered) {
    // Offered: pip's cache (a package manager), Chrome's GPU cache. Named above as kept: npm's
    // cache and Firefox's, each holding a key.
    scratch.writeFile("home/me/.cache/pip/http/blob.bin", 1'100'000, 'j');
    scratch.writeFile("home/me/.npm/_cacache/blob.bin", 700'000, 'j');
    ASSERT_TRUE(plantKey(path(".npm/_cacache")));
    scratch.writeFile("home/me/.config/google-chrome/Default/GPUCache/data_1", 1'500'000, 'j');
    scratch.writeFile("home/me/.cache/mozilla/firefox/ab12.default/cache2/data_1", 600'000, 'j');
    ASSERT_TRUE(plantKey(path(".cache/mozilla/firefox/ab12.default/cache2")));

    {
        SCOPED_TRACE("the developer cleaner's IDE tab");
        DeveloperCleanerViewModel vm(developers());
        DeveloperCleanerView view(&vm);
        view.resize(1000, 700);
        view.show();  // its first showing scans
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_TRUE(QTest::qWaitFor([&] { return vm.lastScannedDate().has_value() && !vm.isLoading(); }, 10000));
        ASSERT_FALSE(vm.keptWhole().isEmpty()) << "npm's cache is not named as kept";
        ASSERT_GE(vm.totalToolchainsSize(), 1'000'000);
        vm.setSelectedTab(DevTabCategory::ideAndContainers);
        const QString offered = "The " + vm.formattedTotalReclaimableSize() + " offered above lies under the other tabs.";
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownTexts(view).contains(offered); }, 5000)) << shownTexts(view).toStdString();
        EXPECT_TRUE(shownTexts(view).contains("Nothing Offered in This Tab")) << shownTexts(view).toStdString();
        EXPECT_FALSE(shownTexts(view).contains("Nothing Else to Clean")) << shownTexts(view).toStdString();
        EXPECT_TRUE(shownLabel(view, "sizeBadge"));
    }
    {
        SCOPED_TRACE("the browser cleaner's Gecko family");
        BrowserCleanerViewModel vm(browsers());
        BrowserCleanerView view(&vm, nullptr);
        view.resize(1000, 700);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_TRUE(QTest::qWaitFor([&] { return vm.lastScannedDate().has_value() && !vm.isLoading(); }, 10000));
        ASSERT_FALSE(vm.keptWhole().isEmpty()) << "Firefox's cache is not named as kept";
        ASSERT_GE(vm.totalSize(), 1'000'000);
        vm.setSelectedFamily(BrowserFamily::gecko);
        QLabel* title = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (title = shownLabel(view, "emptyTitle")) != nullptr; }, 5000));
        EXPECT_EQ(title->text(), "Nothing Offered for This Family");
        QLabel* message = shownLabel(view, "emptyMessage");
        ASSERT_TRUE(message);
        EXPECT_EQ(message->text(), "The " + Formatters::formatBytes(vm.totalSize()) +
                                       " offered above lies under the other browser families. Besides, the folders "
                                       "named above are kept, with why.");
        ASSERT_TRUE(shownLabel(view, "sizeBadge"));
        EXPECT_EQ(shownLabel(view, "sizeBadge")->text(), Formatters::formatBytes(vm.totalSize()));
    }
}

}  // namespace
