// SPDX-License-Identifier: GPL-3.0-or-later
// The smart scan's Trash category over a real Trash: every entry (dot-named and tiny ones too, more
// than any former cap), named as the user named it, sized as the tree walk sizes it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <unistd.h>

#include "platform/Locations.h"
#include "support/FileChecks.h"
#include "support/TestEnvironment.h"
#include "toolkit/AdmissionSource.h"
#include "tools/smartscan/SystemJunkTargets.h"

namespace {

// Fills the user's real Trash with seventy photos and four odd entries, then checks that the
// listing keeps every entry that has a record, under the name from its record, largest first.
TEST(SmartScanTrash, EveryEntryIsListedUnderItsOriginalName) {
    const QString trash = platform::userTrashDirectory();
    const QString home = platform::homeDirectory();
    // Each photo is 2000 + i bytes with a record whose Path is under home/Pictures, so seventy
    // entries go past any fixed cap while staying small.
    for (int i = 0; i < 70; ++i) {
        const QString name = QString("photo-%1.jpg").arg(i);
        testenv::put(trash + "/files/" + name, QByteArray(2000 + i, 'p'));
        testenv::put(trash + "/info/" + name + ".trashinfo", "[Trash Info]\nPath=" + QFile::encodeName(home) + "/Pictures/" +
                                                          name.toUtf8() + "\nDeletionDate=2024-05-01T10:00:00\n");
    }
    // A dot-named directory entry; its expected size at the check below is the allocated bytes of
    // the directory, its subdirectory and its one file, added up.
    testenv::put(trash + "/files/.npm/_cacache/index", QByteArray(9000, 'n'));
    testenv::put(trash + "/info/.npm.trashinfo", "[Trash Info]\nPath=" + QFile::encodeName(home) + "/.npm\n");
    testenv::put(trash + "/files/cache.2/blob", QByteArray(5000, 'c'));
    // The Path is percent-encoded, so the listed name must be the decoded "My cache" and not the
    // folder name cache.2 used inside the Trash.
    testenv::put(trash + "/info/cache.2.trashinfo", "[Trash Info]\nPath=" + QFile::encodeName(home) + "/My%20cache\n");
    testenv::put(trash + "/files/tiny.txt", "x");
    testenv::put(trash + "/info/tiny.txt.trashinfo", "[Trash Info]\n");  // a record without a path: shown by its own name
    // A symbolic link to /usr. If the walk followed it, the entry would be sized as the whole /usr
    // tree, so its size staying under 64 KiB shows the link itself was measured.
    ASSERT_TRUE(QFile::link("/usr", trash + "/files/usr-link"));
    testenv::put(trash + "/info/usr-link.trashinfo", "[Trash Info]\nPath=" + QFile::encodeName(home) + "/usr-link\n");
    testenv::put(trash + "/files/stray.bin", "s");  // no record: not the Trash's, never listed

    smartscan::JunkScanContext context;
    context.home = home;
    context.admits = catalogue::AdmissionSource::catalogueRemoval().beginRun();
    const QList<platform::TrashFolder> trashes{{trash, home, "/"}};
    const QList<ScannedItem> items = smartscan::scanTrashFolders(trashes, context);

    // Seventy photos plus .npm, cache.2, tiny.txt and usr-link make 74. stray.bin has no record
    // and is not counted.
    ASSERT_EQ(items.size(), 70 + 4) << "no cap, no minimum size";
    QSet<QString> names;
    for (const ScannedItem& item : items) names.insert(item.name);
    for (const char* name : {".npm", "My cache", "tiny.txt", "usr-link", "photo-0.jpg", "photo-69.jpg"})
        EXPECT_TRUE(names.contains(name)) << name;
    EXPECT_FALSE(names.contains("stray.bin"));
    EXPECT_FALSE(names.contains("cache.2")) << "the internal name is not what the user knows";
    // Each adjacent pair must not grow in size, which holds only if the whole list is sorted
    // largest first.
    for (qsizetype i = 1; i < items.size(); ++i) EXPECT_GE(items[i - 1].size, items[i].size) << "largest first";
    for (const ScannedItem& item : items) {
        EXPECT_EQ(item.category, ScanCategoryID::trashBins);
        EXPECT_TRUE(item.path.startsWith(trash + "/files/"));
        if (item.name == ".npm") {
            EXPECT_EQ(item.size, testenv::allocatedBytes(trash + "/files/.npm") + testenv::allocatedBytes(trash + "/files/.npm/_cacache") +
                                     testenv::allocatedBytes(trash + "/files/.npm/_cacache/index"));
        }
        if (item.name == "usr-link") {
            EXPECT_LT(item.size, 64 * 1024) << "a trashed link is never followed";
        }
    }
    // Removing the Trash keeps these entries out of the tests that follow, which use the same real
    // Trash.
    QDir(trash).removeRecursively();
}

// A name in the Trash cannot disguise itself: the name the user gave it is drawn with a
// right-to-left override, a line break or bytes that are not UTF-8 made visible.
TEST(SmartScanTrash, OriginalNamesAreShownAsTheyAre) {
    const QString trash = platform::userTrashDirectory();
    const QByteArray home = QFile::encodeName(platform::homeDirectory());
    testenv::put(trash + "/files/one.exe", "1");
    // %E2%80%AE decodes to U+202E, the right-to-left override, which could make the name read as a
    // different extension if it were drawn as is.
    testenv::put(trash + "/info/one.exe.trashinfo", "[Trash Info]\nPath=" + home + "/Downloads/big%E2%80%AEosi.exe\n");
    testenv::put(trash + "/files/two", "2");
    // %0A is a line break and %E9 is a lone byte that is not UTF-8. Both must appear as visible
    // escapes.
    testenv::put(trash + "/info/two.trashinfo", "[Trash Info]\nPath=" + home + "/two%0Alines%E9.txt\n");
    smartscan::JunkScanContext context;
    context.home = platform::homeDirectory();
    const QList<ScannedItem> items = smartscan::scanTrashFolders({{trash, context.home, "/"}}, context);
    QSet<QString> names;
    for (const ScannedItem& item : items) names.insert(item.name);
    // The expected names hold a literal backslash followed by the code, so each hidden character
    // is drawn as plain text.
    EXPECT_EQ(names, (QSet<QString>{"big\\u202Eosi.exe", "two\\u000Alines\\xE9.txt"}));
    QDir(trash).removeRecursively();
}

}  // namespace

// A row from another volume's Trash says which volume it is on; the user's own Trash says nothing more.
TEST(SmartScanTrash, RowsOfAnotherVolumesTrashSayWhichVolume) {
    const QString trash = platform::userTrashDirectory();
    const QString home = platform::homeDirectory();
    testenv::ScratchDir scratch;
    const QString top = scratch.path() + "/usb";
    // The volume's Trash is named .Trash- followed by this user's uid and sits directly under the
    // volume's top folder.
    const QString volumeTrash = top + "/.Trash-" + QString::number(::getuid());
    testenv::put(trash + "/files/mine.bin", QByteArray(3000, 'm'));
    testenv::put(trash + "/info/mine.bin.trashinfo", "[Trash Info]\nPath=" + QFile::encodeName(home) + "/mine.bin\n");
    testenv::put(volumeTrash + "/files/theirs.bin", QByteArray(4000, 't'));
    // A volume Trash record holds a Path relative to the volume's top, so this record has no
    // leading home.
    testenv::put(volumeTrash + "/info/theirs.bin.trashinfo", "[Trash Info]\nPath=theirs.bin\n");

    smartscan::JunkScanContext context;
    context.home = home;
    context.admits = catalogue::AdmissionSource::catalogueRemoval().beginRun();
    // Two Trash folders: the user's own, and the volume's with top passed as both its second and
    // its third field.
    const QList<ScannedItem> items = smartscan::scanTrashFolders({{trash, home, "/"}, {volumeTrash, top, top}}, context);
    ASSERT_EQ(items.size(), 2);
    for (const ScannedItem& item : items) {
        SCOPED_TRACE(item.name.toStdString());
        if (item.name == "theirs.bin")
            EXPECT_EQ(item.detailNote.value_or(QString()),
                      "In the Trash of the volume at " + QString(QChar(0x2068)) + top + QChar(0x2069));
        else
            EXPECT_FALSE(item.detailNote.has_value());
    }
    QDir(trash).removeRecursively();
}
