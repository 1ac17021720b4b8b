// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMutex>
#include <QStackedLayout>
#include <QTest>
#include <QThread>
#include <memory>

#include "platform/processes/RunningApplications.h"
#include "support/TestEnvironment.h"
#include "toolkit/AppIconStore.h"
#include "toolkit/RunningAppRows.h"

namespace {

QString writePicture(const testenv::ScratchDir& dir, const QString& name) {
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(Qt::red);
    const QString path = dir / name;
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(image.save(path));
    return path;
}

// Every call of the injected file lookup, and whether it ran on the main thread.
struct LookupLog {
    QMutex mutex;
    QStringList keys;
    int onMainThread = 0;
};

TEST(AppIconStore, PaintingAsksWithoutSearchingAndTheIconArrivesFromAWorker) {
    testenv::ScratchDir fx;
    const QString picture = writePicture(fx, "editor.png");
    auto log = std::make_shared<LookupLog>();
    app_icons::AppIconStore store([log, picture](const QString& key) {
        QMutexLocker locker(&log->mutex);
        log->keys << key;
        if (QThread::currentThread() == qApp->thread()) ++log->onMainThread;
        return key == "editor" ? picture : QString();
    });
    int arrivals = 0;
    QObject::connect(&store, &app_icons::AppIconStore::iconsArrived, [&] { ++arrivals; });

    // What a row does while painting: both come back at once, nothing searched yet.
    EXPECT_TRUE(store.iconForKey("editor").isNull());
    EXPECT_TRUE(store.iconForKey("nothing").isNull());
    EXPECT_TRUE(store.iconForKey("editor").isNull());  // a second row with the same key
    EXPECT_TRUE(store.iconForKey("").isNull());
    {
        QMutexLocker locker(&log->mutex);
        EXPECT_TRUE(log->keys.isEmpty());
    }

    ASSERT_TRUE(QTest::qWaitFor([&] { return arrivals > 0; }));
    const QIcon icon = store.iconForKey("editor");
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(28, 28).toImage().pixelColor(14, 14), QColor(Qt::red));
    EXPECT_TRUE(store.isSettled("nothing"));
    EXPECT_TRUE(store.iconForKey("nothing").isNull());

    // Asked again on later paints: answered from memory, each key searched once, never here.
    store.iconForKey("editor");
    store.iconForKey("nothing");
    QCoreApplication::processEvents();
    QMutexLocker locker(&log->mutex);
    EXPECT_EQ(log->onMainThread, 0);
    EXPECT_EQ(log->keys.count("editor"), 1);
    EXPECT_EQ(log->keys.count("nothing"), 1);
    EXPECT_EQ(log->keys.size(), 2);
    EXPECT_EQ(arrivals, 1);  // one worker job for every row painted in the pass
}

TEST(AppIconStore, ARunningApplicationsRowShowsTheSymbolThenItsIconInPlace) {
    testenv::ScratchDir fx;
    const QString picture = writePicture(fx, "pictures/viewer.png");
    QDir().mkpath(fx / "system/applications");
    QFile entry(fx / "system/applications/fixture.viewer.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer\nIcon=" + picture.toUtf8() + "\n");
    entry.close();
    testenv::VariableOverride dataHome("XDG_DATA_HOME", (fx / "home").toUtf8());
    testenv::VariableOverride dataDirs("XDG_DATA_DIRS", (fx / "system").toUtf8());
    platform::processes::installedDesktopEntries();  // what the sampling worker does on each pass

    std::unique_ptr<QWidget> row(running_apps::appIcon(QStringLiteral("fixture.viewer"), 19, "FF9500"));
    auto* stack = qobject_cast<QStackedLayout*>(row->layout());
    ASSERT_TRUE(stack);
    auto* pictureLabel = row->findChild<QLabel*>("appIconPicture");
    ASSERT_TRUE(pictureLabel);
    QWidget* tile = stack->currentWidget();
    EXPECT_NE(tile, pictureLabel);  // the generic symbol while the worker looks

    ASSERT_TRUE(QTest::qWaitFor([&] { return stack->currentWidget() == pictureLabel; }));
    EXPECT_EQ(pictureLabel->pixmap().toImage().pixelColor(9, 9), QColor(Qt::red));
    EXPECT_EQ(stack->widget(0), tile);  // the same row, updated in place

    // An application without an entry keeps its symbol.
    std::unique_ptr<QWidget> unknown(running_apps::appIcon(QStringLiteral("no.such.app"), 19, "FF9500"));
    auto* unknownStack = qobject_cast<QStackedLayout*>(unknown->layout());
    ASSERT_TRUE(unknownStack);
    QTest::qWait(50);
    EXPECT_EQ(unknownStack->currentIndex(), 0);
}

}  // namespace
