// SPDX-License-Identifier: GPL-3.0-or-later
// The smart scan's clean of Trash entries through the real guard and deletion engine: each entry
// goes with its record, by its exact bytes, and only while the record is there at the act.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

#include "platform/Locations.h"
#include "support/FileChecks.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"
#include "tools/smartscan/SmartScanDeletion.h"
#include "tools/smartscan/SystemJunkTargets.h"

namespace {

bool writeBytes(const QByteArray& path, const QByteArray& text) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    return ::close(fd) == 0 && written;
}

// One entry of the user's Trash with its record, named by exact bytes.
bool trashed(const QByteArray& trash, const QByteArray& name) {
    return writeBytes(trash + "/files/" + name, QByteArray(3000, 'x')) &&
           writeBytes(trash + "/info/" + name + ".trashinfo",
                      "[Trash Info]\nPath=/home/someone/" + name.toPercentEncoding() + "\nDeletionDate=2024-05-01T10:00:00\n");
}

TEST(SmartScanTrashClean, EachEntryGoesWithItsRecordByItsBytesAndOnlyWhileTheRecordIsThere) {
    const QString trashPath = platform::userTrashDirectory();
    const QByteArray trash = QFile::encodeName(trashPath);
    ASSERT_TRUE(QDir().mkpath(trashPath + "/files"));
    ASSERT_TRUE(QDir().mkpath(trashPath + "/info"));
    const QByteArray plain = "kept-record.bin";
    const QByteArray notUtf8 = "trash-\xe9\xe8.bin";
    const QByteArray late = "late.bin";
    for (const QByteArray& name : {plain, notUtf8, late}) ASSERT_TRUE(trashed(trash, name)) << name.constData();

    smartscan::JunkScanContext context;
    context.home = platform::homeDirectory();
    const QList<ScannedItem> listed =
        smartscan::scanTrashFolders({{trashPath, context.home, "/"}}, context);
    ASSERT_EQ(listed.size(), 3);
    // The record goes after the listing: the entry is no longer the Trash's when the clean comes.
    ASSERT_TRUE(::unlink(trash + "/info/" + late + ".trashinfo") == 0);

    const CleanOutcome outcome = smartscan::deleteTrashItems(listed, yesToEmptyTrash());

    for (const QByteArray& name : {plain, notUtf8}) {
        EXPECT_FALSE(testenv::existsAt(trash + "/files/" + name)) << name.constData();
        EXPECT_FALSE(testenv::existsAt(trash + "/info/" + name + ".trashinfo")) << name.constData() << ": its record stays";
    }
    EXPECT_TRUE(testenv::existsAt(trash + "/files/" + late)) << "an entry without its record is not the Trash's";
    EXPECT_EQ(outcome.removedCount(), 2);
    EXPECT_EQ(outcome.leftCount(), 1);
    EXPECT_FALSE(outcome.isGone(QFile::decodeName(trash + "/files/" + late)));
    EXPECT_TRUE(testenv::removeTree(trashPath));
}

}  // namespace
