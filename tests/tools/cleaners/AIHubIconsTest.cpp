// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QTest>
#include <QThread>
#include <atomic>

#include "platform/apps/AppIconLookup.h"
#include "support/NoticeRecorder.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "tools/cleaners/AIAppsEngine.h"
#include "tools/cleaners/AIHubView.h"
#include "tools/cleaners/AIHubViewModel.h"
#include "tools/cleaners/CleanerRowList.h"

namespace {

// An installed application as the desktop knows it: its entry, and its picture in hicolor.
struct InstalledOllama {
    testenv::ScratchDir data;
    QList<platform::processes::DesktopEntry> entries;

    InstalledOllama() {
        data.makeDir("applications");
        QFile entry(data / "applications/ollama-desktop.desktop");
        EXPECT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Ollama\nExec=ollama-app\nIcon=ollama-app\n");
        entry.close();
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(data.makeDir("icons/hicolor/256x256/apps") + "/ollama-app.png"));
        entries = platform::processes::readDesktopEntries({data / "applications"});
    }
    // An item as the scan hands it over: with its owner's Icon key when one is installed.
    AIItem item(const QString& owner, const QString& path) const {
        AIItem found(owner + " Models", owner, path, 200'000, AICategoryType::models, "note", false, std::nullopt,
                     std::nullopt);
        found.desktopIconKey = AIAppsEngine::desktopIconKeyFor(entries, owner, std::nullopt);
        return found;
    }
};

const CleanerRow* rowOf(const CleanerRowList* list, const QString& id) {
    for (const CleanerRow& row : list->model()->rows())
        if (row.id == id) return &row;
    return nullptr;
}

// The hub finds each owner's picture once, on a worker, and the rows take it in place; a rescan
// asks only about owners it has not seen.
TEST(AIHubIcons, RowsTakeTheirOwnersIconFoundOnceOffTheMainThread) {
    InstalledOllama fx;
    const platform::apps::IconSearch search{"", {fx.data / "icons"}, {fx.data.path()}};
    QList<AIItem> found{fx.item("Ollama", "/h/.ollama/models"), fx.item("Ollama", "/h/.ollama/blobs"),
                        fx.item("Claude", "/h/.cache/claude")};
    ASSERT_EQ(found[0].desktopIconKey, "ollama-app");
    std::atomic<int> lookups{0};
    std::atomic<bool> onMainThread{false};
    std::atomic<int> scans{0};
    testenv::NoticeRecorder notices;
    AIHubViewModel::Dependencies deps;
    deps.scan = [&] {
        ++scans;
        QList<AIItem> items = found;
        if (scans > 1) items << fx.item("LM Studio", "/h/.lmstudio/models");
        return items;
    };
    deps.services.showToast = notices.toastSink();
    std::atomic<bool> lookupsMayAnswer{false};
    deps.iconFile = [&](const AIItem& item) {
        QDeadlineTimer patience(10000);
        while (!lookupsMayAnswer && !patience.hasExpired()) QThread::msleep(1);
        ++lookups;
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) onMainThread = true;
        return platform::apps::iconFileForKey(item.desktopIconKey, search);
    };
    AIHubViewModel vm(deps);
    AIHubView view(&vm);
    view.resize(900, 600);
    view.show();  // showing the screen starts its first scan
    CleanerRowList* list = view.list();
    // Listed before any picture is found: the rows show the folder's icon meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rows().size() == 3; }, 10000));
    EXPECT_EQ(rowOf(list, "/h/.ollama/models")->iconKey, "place:folder");
    lookupsMayAnswer = true;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const CleanerRow* row = rowOf(list, "/h/.ollama/blobs");
        return row && row->iconKey.startsWith("app:");
    }, 10000));
    EXPECT_EQ(lookups, 2) << "one lookup per owner, not per row";
    EXPECT_FALSE(onMainThread);
    for (const QString id : {"/h/.ollama/models", "/h/.ollama/blobs"}) {
        const CleanerRow* row = rowOf(list, id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->icon.pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::red)) << id.toStdString();
    }
    // No application installed: the folder's icon stays.
    EXPECT_EQ(rowOf(list, "/h/.cache/claude")->iconKey, "place:folder");
    const QListView* listView = list->view();

    vm.scanAIStorage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scans == 2 && !vm.isLoading() && rowOf(list, "/h/.lmstudio/models"); }, 10000));
    // Straight after the rescan the known owner's rows still show its icon: no flash of the folder.
    EXPECT_TRUE(rowOf(list, "/h/.ollama/models")->iconKey.startsWith("app:"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lookups == 3; }, 10000));
    QTest::qWait(50);
    EXPECT_EQ(lookups, 3) << "only the owner the second scan added is looked up";
    EXPECT_EQ(rowOf(list, "/h/.lmstudio/models")->iconKey, "place:folder");
    EXPECT_EQ(list->view(), listView) << "the rows are updated in place";
}

}  // namespace
