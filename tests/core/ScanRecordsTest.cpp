// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QSet>
#include <unordered_set>

#include "core/ScannedItem.h"
#include "platform/FileIcons.h"
#include "support/TestEnvironment.h"

namespace {

// Builds an item where only the path, size and category vary and the safety level is always safe,
// so each test changes just what it passes in.
ScannedItem item(const QString& path, qint64 size = 10, ScanCategoryID category = ScanCategoryID::systemJunk) {
    return ScannedItem(path, size, false, std::nullopt, category, SafetyLevel::safe, false);
}

// Equality, qHash and both set types must agree that the path alone is the identity. Here size,
// category, selection and note all differ, yet each set keeps a single entry.
TEST(ScannedItem, IdentityIsThePathAlone) {
    const ScannedItem a = item("/tmp/x/cache", 10, ScanCategoryID::systemJunk);
    ScannedItem b = item("/tmp/x/cache", 999, ScanCategoryID::trashBins);
    b.isSelected = true;
    b.detailNote = "note";
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    QSet<ScannedItem> set{a, b};
    EXPECT_EQ(set.size(), 1);
    std::unordered_set<ScannedItem> stdSet{a, b};
    EXPECT_EQ(stdSet.size(), 1u);
}

TEST(ScannedItem, KeepsThePathAsGivenAndDerivesTheName) {
    // The path is stored as given, not normalised. "/tmp/a/../b/file.log" stays unequal to
    // "/tmp/b/file.log" because identity compares the string.
    const ScannedItem raw = item("/tmp/a/../b/file.log");
    EXPECT_EQ(raw.id, "/tmp/a/../b/file.log");
    EXPECT_EQ(raw.path, raw.id);
    EXPECT_EQ(raw.name, "file.log");
    EXPECT_NE(raw, item("/tmp/b/file.log"));
    // A trailing slash is dropped before the name is taken, so "/tmp/folder/" is named "folder".
    EXPECT_EQ(item("/tmp/folder/").name, "folder");
    EXPECT_FALSE(raw.detailNote.has_value());
    // 7,300,000 bytes reads "7.3 MB", which shows the units step by 1000; steps of 1024 would give
    // about 6.96.
    EXPECT_EQ(item("/x", 7'300'000).formattedSize(), "7.3 MB");
}

TEST(ScannedItem, AnItemGoneSinceIsDrawnByItsNameAsTheKindItWas) {
    testenv::ScratchDir dir;
    const QString file = dir.writeFile("present.txt", 3);
    EXPECT_FALSE(item(file).icon().isNull());
    // QIcon has no content equality, so icons are compared as rendered 16-pixel images.
    const auto picture = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
    const QImage folder = picture(platform::genericFolderIcon());
    // "gone.txt" does not exist on disk, so its icon must come from its name and the item's file
    // flag rather than from the file itself.
    EXPECT_NE(picture(item(dir / "gone.txt").icon()), folder) << "a file gone since is no folder";
    EXPECT_EQ(picture(item(dir / "gone.txt").icon()), picture(platform::iconForName("gone.txt", false)));
    ScannedItem goneFolder = item(dir / "gone-folder");
    // A missing entry is drawn as a folder only once the item says it is a directory.
    goneFolder.isDirectory = true;
    EXPECT_EQ(picture(goneFolder.icon()), folder);
}

TEST(ScanCategoryID, RawValuesAreExactAndOrdered) {
    EXPECT_EQ(ScanCategories::fromRawValue("system_junk"), ScanCategoryID::systemJunk);
    // Matching is case-sensitive, and the empty string maps to no category.
    EXPECT_FALSE(ScanCategories::fromRawValue("System_Junk").has_value());
    EXPECT_FALSE(ScanCategories::fromRawValue("").has_value());
    QStringList raws;
    for (auto c : ScanCategories::allCases()) {
        raws << ScanCategories::rawValue(c);
        EXPECT_EQ(ScanCategories::fromRawValue(ScanCategories::rawValue(c)), c);
    }
    // allCases has a fixed order, and every raw value round-trips through fromRawValue.
    EXPECT_EQ(raws, (QStringList{"system_junk", "developer_junk", "app_leftovers", "large_files", "trash_bins"}));
}

TEST(ScanCategoryID, PresentationTable) {
    using namespace ScanCategories;
    EXPECT_EQ(title(ScanCategoryID::largeFiles), "Large & Old Files");
    EXPECT_EQ(subtitle(ScanCategoryID::developerJunk), "Build artifacts, temporary dependencies & compilation caches");
    EXPECT_EQ(iconName(ScanCategoryID::appLeftovers), "shippingbox.fill");
    // Emptying the Trash cannot be undone: neither the badge nor the card calls it risk-free.
    EXPECT_EQ(safetyGuarantee(ScanCategoryID::trashBins),
              "Cannot Be Undone: Files you already moved to the Trash. Emptying the Trash removes them for good.");
    EXPECT_EQ(accentColor(ScanCategoryID::developerJunk), QColor(0x38, 0xBD, 0xF8));
    EXPECT_EQ(gradient(ScanCategoryID::trashBins), Theme::roseGradient());
    EXPECT_EQ(defaultSafety(ScanCategoryID::appLeftovers), SafetyLevel::caution);
    EXPECT_EQ(defaultSafety(ScanCategoryID::largeFiles), SafetyLevel::caution);
    EXPECT_EQ(defaultSafety(ScanCategoryID::trashBins), SafetyLevel::caution);
}

TEST(SafetyLevel, RawValuesBadgesAndColours) {
    EXPECT_EQ(SafetyLevels::rawValue(SafetyLevel::caution), "caution");
    EXPECT_EQ(SafetyLevels::fromRawValue("caution"), SafetyLevel::caution);
    // As with categories, a capitalised raw value is rejected.
    EXPECT_FALSE(SafetyLevels::fromRawValue("Caution").has_value());
    EXPECT_EQ(SafetyLevels::badgeTitle(SafetyLevel::safe), "100% Risk-Free");
    EXPECT_EQ(SafetyLevels::badgeTitle(SafetyLevel::danger), "System Protected");
    EXPECT_EQ(SafetyLevels::badgeColor(SafetyLevel::caution), QColor(0xFF, 0x95, 0x00));
}

}  // namespace
