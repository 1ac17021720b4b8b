// SPDX-License-Identifier: GPL-3.0-or-later
// What the deletion engine announces to the screens: exactly the paths that left the disk in a
// clean or a Trash emptying, on the main thread; never a refused item, never a dry run.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <algorithm>

#include "support/TestConsent.h"
#include "core/RemovalAnnouncer.h"
#include "core/TrashEngine.h"
#include "EngineHome.h"

namespace {

// The announcements about one fixture home (other tests' late announcements are ignored).
struct Heard {
    explicit Heard(QString home) : prefix(std::move(home) + "/") {
        connection = QObject::connect(&RemovalAnnouncer::shared(), &RemovalAnnouncer::itemsRemoved,
                                      [this](const QList<QByteArray>& paths) {
                                          onMainThread &= QThread::currentThread() == qApp->thread();
                                          QStringList mine;
                                          for (const QByteArray& p : paths)
                                              if (QFile::decodeName(p).startsWith(prefix)) mine << QFile::decodeName(p);
                                          if (!mine.isEmpty()) calls << mine;
                                      });
    }
    ~Heard() { QObject::disconnect(connection); }
    static QStringList sorted(QStringList list) {
        list.sort();
        return list;
    }

    QString prefix;
    QList<QStringList> calls;
    bool onMainThread = true;
    QMetaObject::Connection connection;
};

class RemovalAnnouncerTest : public ::testing::Test, protected testenv::EngineHome {};

TEST_F(RemovalAnnouncerTest, ACleanAnnouncesWhatWentAndNothingRefusedOrDryRun) {
    for (DeletionMode mode : DeletionModes::allCases()) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        Heard heard(home);
        const QString a = file("Library/Caches/app/a.bin", 300);
        const QString inner = file("Library/Caches/tool/inner/b.bin", 20);
        const QString folder = at("Library/Caches/tool");
        const QString document = file("Downloads/report.pdf");  // the guard refuses documents

        // A dry run removes nothing, so it tells nobody anything.
        engine->cleanItems({item(a), item(folder)}, mode, false, true);
        // Run from a worker, as the screens do.
        QList<ScannedItem> items{item(a), item(folder), item(inner), item(document)};
        QThread* worker = QThread::create([&] { engine->cleanItems(items, mode, false, false); });
        worker->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return worker->isFinished() && !heard.calls.isEmpty(); }, 5000));
        delete worker;
        QCoreApplication::processEvents();

        ASSERT_EQ(heard.calls.size(), 1);
        // `inner` went with `folder`: covered by it, it needs no word of its own.
        EXPECT_EQ(Heard::sorted(heard.calls.front()), Heard::sorted({a, folder}));
        EXPECT_TRUE(heard.onMainThread);
        EXPECT_TRUE(QFileInfo::exists(document));
    }
}

TEST_F(RemovalAnnouncerTest, AnOnlyRefusedOrFailedCleanAnnouncesNothing) {
    Heard heard(home);
    const QString document = file("Downloads/report.pdf");
    const QString marker = file("Library/Caches/marker.bin");
    engine->cleanItems({item(document), item(at("Library/Caches/never-there"))}, DeletionMode::permanentDelete, false,
                       false);
    // A later clean's announcement arrives after anything the first one could have queued.
    engine->cleanItems({item(marker)}, DeletionMode::permanentDelete, false, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.calls.isEmpty(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.calls, (QList<QStringList>{{marker}}));
}

TEST_F(RemovalAnnouncerTest, EmptyingTheTrashAnnouncesTheEntriesItRemoved) {
    engine->cleanItems({item(file("Library/Caches/a.bin")), item(file("Library/Caches/tool/b.bin"))},
                       DeletionMode::moveToTrash, false, false);
    QStringList entries;
    const QDir files(trash + "/files");
    for (const QString& name : files.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) entries << files.filePath(name);
    ASSERT_EQ(entries.size(), 2);
    // Each entry's record goes with it, and is announced too.
    const QDir info(trash + "/info");
    for (const QString& name : info.entryList(QDir::Files)) entries << info.filePath(name);
    ASSERT_EQ(entries.size(), 4);
    QCoreApplication::processEvents();  // the clean's own announcement

    Heard heard(home);
    engine->emptyTrashBin(yesToEmptyTrash());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.calls.isEmpty(); }, 5000));
    EXPECT_EQ(Heard::sorted(heard.calls.front()), Heard::sorted(entries));
}

TEST(RemovalAnnouncer, CoversThePathItselfAndWhatLiesBelowIt) {
    struct Case {
        const char* path;
        QStringList removed;
        bool covered;
    };
    const Case cases[] = {
        {"/h/a", {"/h/a"}, true},          {"/h/a/b/c", {"/x", "/h/a"}, true}, {"/h/ab", {"/h/a"}, false},
        {"/h", {"/h/a"}, false},           {"/h/a", {}, false},                {"/anything", {"/"}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RemovalAnnouncer::isCovered(c.path, c.removed), c.covered) << c.path;
        QList<QByteArray> bytes;
        for (const QString& r : c.removed) bytes << r.toUtf8();
        EXPECT_EQ(RemovalAnnouncer::isCovered(QByteArray(c.path), bytes), c.covered) << c.path;
        EXPECT_EQ(RemovalAnnouncer::isCovered(QString(c.path), bytes), c.covered) << c.path;
    }
}

}  // namespace
