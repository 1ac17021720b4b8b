// SPDX-License-Identifier: GPL-3.0-or-later
// The savings screen's rules: category colours and symbols, card shares and percentages, the
// pillars, the startup-disk card's figures and bar, and the shortcut tables.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "monitoring/sampling/InstalledAppsSize.h"
#include "platform/machine/Volumes.h"
#include "style/Color.h"
#include "tools/savings/SavingsRules.h"

using namespace SavingsRules;

namespace {

TEST(SavingsRules, EveryToolCategoryTakesItsColourAndSymbol) {
    struct Case {
        const char* category;
        QColor colour;
        const char* symbol;
    };
    const QList<Case> cases = {
        {"Zeruv Iror", Color::hex(u"34C759"), "wand.and.stars"},
        {"Developer Cleaner", Color::hex(u"0A84FF"), "hammer.fill"},
        {"AI Space Hub", Color::hex(u"BF5AF2"), "brain.head.profile"},
        {"Browser Privacy", Color::hex(u"0A84FF"), "wand.and.stars"},
        {"App Uninstaller", Color::hex(u"00C7BE"), "app.badge.fill"},
        {"File Shredder", Color::appRed(), "lock.slash.fill"},
        {"Duplicate Finder", Color::hex(u"AF52DE"), "doc.on.doc.fill"},
        {"Large Files", Color::hex(u"FF9500"), "doc.fill"},
        {"RAM Turbo", Color::hex(u"34C759"), "bolt.fill"},
        // The removals of every other tool are in the ledger too, each by its own look ("Maintenance"
        // holds the AI hub's fragment).
        {"Disk Lens", Color::hex(u"5E5CE6"), "internaldrive.fill"},
        {"Maintenance", Color::hex(u"8E8E93"), "wrench.and.screwdriver.fill"},
        {"Extensions", Color::hex(u"FF375F"), "puzzlepiece.extension.fill"},
        {"Trash", Color::hex(u"FF9F0A"), "trash.fill"},
        // Fragments match inside words and ignore case.
        {"Memory Optimizer", Color::hex(u"34C759"), "wand.and.stars"},
        {"Mail Attachments", Color::hex(u"BF5AF2"), "brain.head.profile"},
        {"", Color::hex(u"0A84FF"), "wand.and.stars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(accentForCategory(c.category), c.colour);
        EXPECT_EQ(iconForCategory(c.category), c.symbol);
    }
}

TEST(SavingsRules, PercentageTextsAndBarShares) {
    struct Case {
        qint64 bytes, total;
        const char* text;
        double bar;
    };
    const QList<Case> cases = {
        {1000, 1000, "100% of total savings", 1.0},
        {4, 1000, "< 1% of total savings", 0.04},
        {6, 1000, "< 1% of total savings", 0.04},
        {15, 1000, "2% of total savings", 0.04},
        // A share beside another is never rounded to the whole: 99.57 % beside the shredder's 0.43 %.
        {995, 1000, "> 99% of total savings", 0.995},
        {9957, 10000, "> 99% of total savings", 0.9957},
        {985, 1000, "99% of total savings", 0.985},
        {500, 1000, "50% of total savings", 0.5},
        {0, 1000, "0% of total savings", 0.04},
        {-20, 1000, "0% of total savings", 0.04},
        // A total of 1 or less is taken as 1; the share is capped at 1.
        {5, 0, "100% of total savings", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes << "/" << c.total);
        EXPECT_EQ(percentageText(c.bytes, c.total), c.text);
        EXPECT_DOUBLE_EQ(barShare(c.bytes, c.total), c.bar);
    }
}

TEST(SavingsRules, BreakdownIsSortedLargestFirstWithItsSubtitle) {
    const QMap<QString, qint64> breakdown{{"AI Space Hub", 300}, {"Developer Cleaner", 900}, {"Large Files", 300},
                                          {"RAM Turbo", 50}};
    const QList<CategoryEntry> sorted = sortedBreakdown(breakdown);
    QStringList names;
    for (const CategoryEntry& e : sorted) names << e.name;
    // Equal byte counts keep the map's order.
    EXPECT_EQ(names, (QStringList{"Developer Cleaner", "AI Space Hub", "Large Files", "RAM Turbo"}));
    EXPECT_EQ(breakdownTotal(breakdown), 1550);
    EXPECT_EQ(breakdownSubtitle(breakdown), "4 categories active • 2 KB total cleaned");
    EXPECT_EQ(breakdownSubtitle({{"Zeruv Iror", 250'000'000}}), "1 category active • 250 MB total cleaned");
    EXPECT_EQ(breakdownSubtitle({}), "Real-time cleanup tracking per functional category");
    EXPECT_EQ(cardTotal(0), 1);
    EXPECT_EQ(cardTotal(1), 1);
    EXPECT_EQ(cardTotal(2), 2);
}

TEST(SavingsRules, PillarsShowTheLedgerAndFillAtTheirLimits) {
    // The ledger's figures only, named for what they count: bytes and items a cleanup moved to the
    // Trash or deleted. No memory pillar: nothing records a purge.
    const QList<Pillar> fresh = pillars(0, 0, 0);
    ASSERT_EQ(fresh.size(), 2);
    EXPECT_EQ(fresh[0].label, "Storage Cleaned");
    EXPECT_EQ(fresh[0].value, "Zero KB");
    EXPECT_EQ(fresh[0].subtext, "Moved to the Trash or deleted \u00B7 0 cleanup runs");
    EXPECT_EQ(fresh[1].label, "Items Cleaned");
    EXPECT_EQ(fresh[1].value, "0");
    EXPECT_EQ(fresh[1].subtext, "Files and folders moved to the Trash or deleted");
    for (const Pillar& p : fresh) EXPECT_EQ(p.progress, 0.0);

    const QList<Pillar> full = pillars(21474836480LL, 1, 1000);
    for (const Pillar& p : full) EXPECT_EQ(p.progress, 1.0) << p.label.toStdString();
    EXPECT_EQ(full[0].subtext, "Moved to the Trash or deleted \u00B7 1 cleanup run");
    const QList<Pillar> beyond = pillars(50'000'000'000LL, 3, 123456);
    for (const Pillar& p : beyond) EXPECT_EQ(p.progress, 1.0) << p.label.toStdString();
    EXPECT_EQ(beyond[1].value, "123456");  // no grouping
    EXPECT_DOUBLE_EQ(pillars(0, 0, 250)[1].progress, 0.25);
}

TEST(SavingsRules, StorageCardRatiosColourAndBar) {
    // The share is df's: used ÷ (used + free), rounded up; the blocks reserved for root are neither.
    struct Case {
        qint64 total, free, used;
        int percent;
        bool red;
        double bar;
    };
    const QList<Case> cases = {
        {0, 0, 0, 0, false, 0.02},
        {1000, 150, 850, 85, false, 0.85},
        {1000, 149, 851, 86, true, 0.851},
        {1000, 10, 990, 99, true, 0.98},
        {1000, 996, 4, 1, false, 0.02},
        {1000, 421, 579, 58, false, 0.579},
        // A disk with 5 % reserved: 200 used and 600 free of 1000 is 25 %, not 20 %.
        {1000, 600, 200, 25, false, 0.25},
        {-5, 0, 100, 0, false, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.used << "/" << c.total);
        const DiskSpace disk{c.total, c.free, c.used};
        EXPECT_EQ(capacityPercentage(disk), c.percent);
        EXPECT_EQ(usedFigureIsRed(disk), c.red);
        EXPECT_EQ(usedFigureColor(disk), c.red ? Color::appRed() : Color::hex(u"0A84FF"));
        EXPECT_DOUBLE_EQ(barFraction(disk), c.bar);
    }
}

TEST(SavingsRules, UsedSpaceIsOneUnsplitBarUntilAPartIsMeasured) {
    const DiskSpace disk{1000, 500, 400};  // 100 reserved
    const QList<UsedPart> parts = usedParts(disk, 0, 0);
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].label, "Used");
    EXPECT_EQ(parts[0].bytes, 400);
    const QList<double> widths = segmentWidths(disk, parts, 900);
    ASSERT_EQ(widths.size(), 2);
    EXPECT_DOUBLE_EQ(widths[0], 400);  // 400 of the 900 the user can have
    EXPECT_DOUBLE_EQ(widths[1], 500);
}

TEST(SavingsRules, UsedSpaceIsSplitByWhatWasMeasured) {
    const DiskSpace disk{1000, 500, 400};
    struct Case {
        qint64 apps, caches;
        QList<std::pair<QString, qint64>> expected;
    };
    const QList<Case> cases = {
        {100, 0, {{"Other Files", 300}, {"Applications", 100}}},
        {0, 50, {{"Other Files", 350}, {"Caches & Junk", 50}}},
        {100, 50, {{"Other Files", 250}, {"Applications", 100}, {"Caches & Junk", 50}}},
        // Figures beyond the used space are cut to it: nothing is drawn that the disk does not hold.
        {380, 90, {{"Other Files", 0}, {"Applications", 380}, {"Caches & Junk", 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.apps << " + " << c.caches);
        const QList<UsedPart> parts = usedParts(disk, c.apps, c.caches);
        ASSERT_EQ(parts.size(), c.expected.size());
        qint64 sum = 0;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].label, c.expected[i].first);
            EXPECT_EQ(parts[i].bytes, c.expected[i].second);
            sum += parts[i].bytes;
        }
        EXPECT_EQ(sum, disk.usedBytes);
        const QList<double> widths = segmentWidths(disk, parts, 900);
        ASSERT_EQ(widths.size(), parts.size() + 1);
        for (qsizetype i = 0; i < parts.size(); ++i)
            EXPECT_DOUBLE_EQ(widths[i], parts[i].bytes > 0 ? std::max(double(parts[i].bytes), 4.0) : 0.0);
    }
    // The split follows the figures: another disk gives other widths (no fixed shares).
    const QList<double> other = segmentWidths(disk, usedParts(disk, 10, 0), 900);
    EXPECT_DOUBLE_EQ(other[0], 390);
    EXPECT_DOUBLE_EQ(other[1], 10);
    // Before the first refresh the whole bar is free space and nothing is drawn as used.
    const QList<double> unknown = segmentWidths(DiskSpace{}, usedParts(DiskSpace{}, 0, 0), 800);
    EXPECT_DOUBLE_EQ(unknown[0], 0);
    EXPECT_DOUBLE_EQ(unknown[1], 800);
}

TEST(SavingsRules, EncryptionTextMatchesExactly) {
    EXPECT_EQ(encryptionText("On"), "Disk Encryption On");
    EXPECT_EQ(encryptionText("Off"), "Disk Encryption Off");
    EXPECT_EQ(storageLine("", "On"), "System Disk \u2022 Disk Encryption On");
    EXPECT_EQ(storageLine(" Data ", "Off"), "Data \u2022 Disk Encryption Off");
    for (const char* other : {"N/A", "", "on", "Unknown"})
        EXPECT_EQ(encryptionText(other), "Encryption status unavailable") << other;
}

TEST(SavingsRules, ShortcutsAndHistoryTexts) {
    const QList<Shortcut> header = headerShortcuts();
    ASSERT_EQ(header.size(), 3);
    EXPECT_EQ(header[0].title, "Zeruv Iror");
    EXPECT_EQ(header[0].section, NavigationSection::smartScan);
    EXPECT_EQ(header[1].title, "Dev Cleaner");
    EXPECT_EQ(header[1].section, NavigationSection::developer);
    EXPECT_EQ(header[2].title, "AI Hub");
    EXPECT_EQ(header[2].section, NavigationSection::aiHub);
    const QList<Shortcut> cards = toolCards();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[1].title, "Developer Cleaner");
    EXPECT_EQ(cards[1].section, NavigationSection::developer);
    EXPECT_EQ(cards[2].color, Color::hex(u"BF5AF2"));
    EXPECT_EQ(historyCountText(99), "99 sessions logged");
    // The ledger keeps the latest 100 events: at that count the list says it is cut.
    EXPECT_EQ(historyCountText(100), "Latest 100 sessions; older ones count in the totals");
    EXPECT_EQ(historyIcon(""), "checkmark.circle.fill");
    EXPECT_EQ(historyIcon("bolt.fill"), "bolt.fill");
}

}  // namespace

// A home on a volume of its own (a tmpfs here): the bar of its volume counts as applications only
// those on that volume (an AppImage in ~/Applications), never the packages installed on "/", and
// names the rest for what it is. Read through the real inventory and the real disk figures.
TEST(SavingsRules, AHomeOnItsOwnVolumeCountsOnlyTheApplicationsOnIt) {
    QTemporaryDir home(QStringLiteral("/dev/shm/harborstead-home-XXXXXX"));
    if (!home.isValid() || platform::machine::fileSystemTypeOfPath(home.path()) != "tmpfs")
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    ASSERT_TRUE(QDir(home.path()).mkpath("Applications"));
    ASSERT_TRUE(QDir(home.path()).mkpath("Documents"));
    const auto write = [](const QString& path, qsizetype bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(bytes, 'x')), bytes);
    };
    write(home.path() + "/Applications/Tool.AppImage", 1 << 20);
    write(home.path() + "/Documents/notes.bin", 3 << 20);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(home.path() + "/Applications/Tool.AppImage").constData(), &st), 0);
    const qint64 appImage = qint64(st.st_blocks) * 512;

    EXPECT_TRUE(InstalledAppsSize::onSameVolume(home.path() + "/Applications", home.path()));
    EXPECT_FALSE(InstalledAppsSize::onSameVolume("/usr", home.path()));
    const QString shown = home.path();
    const qint64 apps = InstalledAppsSize::measure(InstalledAppsSize::folders("/", shown), [&shown](const QString& place) {
        return InstalledAppsSize::onSameVolume(place, shown);
    });
    EXPECT_EQ(apps, appImage);

    const auto capacity = platform::machine::volumeCapacity(shown);
    ASSERT_TRUE(capacity.has_value());
    const DiskSpace disk = DiskSpace::of(*capacity);
    ASSERT_GE(disk.usedBytes, appImage + (3 << 20));
    const QList<UsedPart> parts = usedParts(disk, apps, 0);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].label, "Other Files");  // the user's own files: never "System"
    EXPECT_EQ(parts[0].bytes, disk.usedBytes - appImage);
    EXPECT_EQ(parts[1].label, "Applications");
    EXPECT_EQ(parts[1].bytes, appImage);
}
