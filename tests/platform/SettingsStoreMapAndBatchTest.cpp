// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/SettingsStore.h"
#include "support/FileChecks.h"

namespace {

// Checks platform::SettingsStore integer maps and batched writes. A map set by one instance is
// read back whole by a new instance on the same file, while keys of another type, or text only
// shaped like a map, read as absent. Changes made inside writeTogether reach the file only once
// its callback returns, and later writes go straight to the file again.
TEST(SettingsStoreMap, IntegerMapsRoundTripAndDamagedOnesReadAsAbsent) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/s.conf";
    {
        platform::SettingsStore store(file);
        store.setIntegerMap("harborstead.stats.category_breakdown",
                            {{"Zeruv Iror", 9'000'000'000'123}, {"RAM Turbo", 5}, {"", 0}});
        store.setIntegerMap("empty", {});
        store.setInteger("number", 4);
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Appended by hand: a quoted value whose text merely starts with map:, and a map that never
    // closes.
    f.write("textvalue=\"map:{\\\"a\\\":\\\"1\\\"}\"\nbroken=map:{\n");
    f.close();

    platform::SettingsStore store(file);
    const QMap<QString, qint64> expected{{"Zeruv Iror", 9'000'000'000'123}, {"RAM Turbo", 5}, {"", 0}};
    EXPECT_EQ(store.integerMapValue("harborstead.stats.category_breakdown"), expected);
    EXPECT_EQ(store.integerMapValue("empty"), (QMap<QString, qint64>{}));
    // An integer key does not read as a map, nor (below) a map as an integer.
    EXPECT_FALSE(store.integerMapValue("number"));
    EXPECT_FALSE(store.integerMapValue("textvalue"));
    EXPECT_FALSE(store.integerMapValue("broken"));
    EXPECT_FALSE(store.integerValue("harborstead.stats.category_breakdown"));
}

TEST(SettingsStoreBatch, ChangesMadeTogetherReachTheFileTogether) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/s.conf";
    platform::SettingsStore writer(file);
    writer.setInteger("a", 1);
    writer.writeTogether([&] {
        writer.setInteger("a", 2);
        writer.setInteger("b", 3);
        writer.remove("missing");
        // The file on disk holds none of the batch yet (readers in this process share Qt's
        // cached copy, so the file itself is what shows it).
        const QByteArray onDisk = testenv::contents(file);
        EXPECT_TRUE(onDisk.contains("a=int:1")) << onDisk.constData();
        EXPECT_FALSE(onDisk.contains("b=")) << onDisk.constData();
    });
    // Once the callback returns, both batched values are on disk together.
    EXPECT_TRUE(testenv::contents(file).contains("a=int:2"));
    EXPECT_TRUE(testenv::contents(file).contains("b=int:3"));
    platform::SettingsStore reader(file);
    EXPECT_EQ(reader.integerValue("a"), 2);
    EXPECT_EQ(reader.integerValue("b"), 3);

    // Writes after the batch go straight to the file again.
    writer.setInteger("c", 4);
    EXPECT_EQ(platform::SettingsStore(file).integerValue("c"), 4);
}

}  // namespace
