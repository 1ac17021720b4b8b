// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"

namespace {

// Checks platform::SettingsStore against files in a temporary folder. It covers where the shared
// file lies and that each setter's value comes back with its type through a new instance. It also
// checks that a getter asked for another type, a missing key, or a hand-edited or damaged value
// returns an empty optional.
TEST(SettingsStore, SharedStoreLivesUnderTheConfigFolder) {
    // testenv::home() is the test environment's home, so the expected path is
    // .config/Harborstead/Harborstead.conf below it.
    EXPECT_EQ(platform::SettingsStore::defaultFilePath(), testenv::home() + "/.config/Harborstead/Harborstead.conf");
}

TEST(SettingsStore, ValuesRoundTripAcrossInstancesWithTheirTypes) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/Harborstead.conf";
    // The trailing 123 ms makes the round trip keep millisecond precision.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1'765'000'000'123, Qt::UTC);
    {
        platform::SettingsStore store(file);
        store.setBool("vellomar.sound_effects", true);
        store.setInteger("harborstead.low_disk_gb", 20);
        store.setDouble("harborstead.ratio", 0.25);
        store.setString("harborstead.default_deletion_mode", "Move to Trash (Safe & Reversible)");
        store.setStringList("vellomar.pinned_sections_v3", {"smart_scan"});
        store.setStringList("harborstead.ignore_paths", {});
        // Length 13 is the literal's 12 bytes plus its closing NUL, so an embedded and a trailing
        // zero byte must both survive.
        store.setData("harborstead.stats.recent_events", QByteArray("[{\"a\":1}]\n\0x", 13));
        store.setDate("harborstead.stats.first_used_date", when);
    }
    platform::SettingsStore store(file);
    EXPECT_EQ(store.boolValue("vellomar.sound_effects"), true);
    EXPECT_EQ(store.integerValue("harborstead.low_disk_gb"), 20);
    EXPECT_EQ(store.doubleValue("harborstead.ratio"), 0.25);
    // An integer key also reads as a double: 20 comes back as 20.0.
    EXPECT_EQ(store.doubleValue("harborstead.low_disk_gb"), 20.0);
    EXPECT_EQ(store.stringValue("harborstead.default_deletion_mode"), "Move to Trash (Safe & Reversible)");
    // A one-element and an empty list stay lists (plain QSettings would turn them into text).
    EXPECT_EQ(store.stringListValue("vellomar.pinned_sections_v3"), QStringList{"smart_scan"});
    EXPECT_EQ(store.stringListValue("harborstead.ignore_paths"), QStringList{});
    EXPECT_EQ(store.dataValue("harborstead.stats.recent_events"), QByteArray("[{\"a\":1}]\n\0x", 13));
    EXPECT_EQ(store.dateValue("harborstead.stats.first_used_date"), when);
    EXPECT_TRUE(store.contains("vellomar.sound_effects"));
    store.remove("vellomar.sound_effects");
    // After remove, the key reads as absent.
    EXPECT_FALSE(store.boolValue("vellomar.sound_effects").has_value());
}

TEST(SettingsStore, WrongTypedValuesReadAsAbsent) {
    QTemporaryDir dir;
    platform::SettingsStore store(dir.path() + "/s.conf");
    // Text that spells a boolean stays text, so boolValue on it is empty.
    store.setString("k.text", "true");
    store.setInteger("k.number", 3);
    store.setBool("k.flag", false);
    store.setStringList("k.list", {"a", "b"});

    EXPECT_FALSE(store.boolValue("k.text").has_value());
    EXPECT_FALSE(store.integerValue("k.text").has_value());
    EXPECT_FALSE(store.stringListValue("k.text").has_value());
    EXPECT_FALSE(store.boolValue("k.number").has_value());
    EXPECT_FALSE(store.stringValue("k.number").has_value());
    EXPECT_FALSE(store.integerValue("k.flag").has_value());
    EXPECT_FALSE(store.stringValue("k.list").has_value());
    EXPECT_FALSE(store.dateValue("k.list").has_value());
    EXPECT_FALSE(store.boolValue("missing").has_value());
}

TEST(SettingsStore, HandEditedOrDamagedValuesReadAsAbsent) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/s.conf";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written directly, so each line is what a hand edit or damage could leave: a value with no
    // type prefix, an integer with trailing letters, a quoted list that is only text, a list whose
    // brackets never close, and a date and a bool in words the store does not accept.
    f.write("[General]\n"
            "plain=true\n"
            "badint=int:12abc\n"
            "badlist=\"list:[1,2]\"\n"
            "notjson=list:[oops\n"
            "baddate=date:yesterday\n"
            "badbool=bool:yes\n");
    f.close();
    platform::SettingsStore store(file);
    EXPECT_FALSE(store.boolValue("plain").has_value());
    EXPECT_FALSE(store.integerValue("badint").has_value());
    EXPECT_FALSE(store.stringListValue("badlist").has_value());
    EXPECT_FALSE(store.stringListValue("notjson").has_value());
    EXPECT_FALSE(store.dateValue("baddate").has_value());
    EXPECT_FALSE(store.boolValue("badbool").has_value());
}

}  // namespace
