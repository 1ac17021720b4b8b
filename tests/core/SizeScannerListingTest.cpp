// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/SizeScanner.h"
#include "core/SafetyGuard.h"
#include "platform/SettingsStore.h"
#include "platform/files/FileAttributes.h"
#include "support/AttributeMark.h"
#include "support/FileChecks.h"
#include "support/Sanitized.h"
#include "support/TestEnvironment.h"
#include "support/Unprivileged.h"

namespace {

const SizeScanner& scanner() { return SizeScanner::shared(); }

// A fixture folder inside the private test home, under a given relative folder ("Library/Caches"
// is where the guard lets cleaners delete; elsewhere only listing the user's files is allowed).
class HomeFixture {
public:
    explicit HomeFixture(const QString& under = "Library/Caches")
        : m_dir((QDir().mkpath(testenv::home() + "/" + under), testenv::home() + "/" + under + "/fixture-XXXXXX")) {}
    QString path() const { return m_dir.path(); }
    QString operator/(const QString& rel) const { return m_dir.path() + "/" + rel; }
    QString write(const QString& rel, qint64 bytes) const {
        const QString full = *this / rel;
        QDir().mkpath(full.section('/', 0, -2));
        QFile f(full);
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(bytes, 'x'));
        return full;
    }

private:
    QTemporaryDir m_dir;
};

// Sets the user's ignore list for the life of the object.
class IgnoreList {
public:
    explicit IgnoreList(const QStringList& entries) {
        platform::SettingsStore::shared().setStringList(SafetyGuard::ignorePathsKey, entries);
    }
    ~IgnoreList() { platform::SettingsStore::shared().remove(SafetyGuard::ignorePathsKey); }
};

QStringList names(const QList<ScannedItem>& items) {
    QStringList out;
    for (const auto& i : items) out << i.name;
    return out;
}

TEST(ScanDirectory, ListsSizedEntriesLargestFirstHiddenOnesIncluded) {
    HomeFixture dir;
    dir.write("big.bin", 50'000);
    dir.write("folder/a", 20'000);
    dir.write("folder/b", 20'000);
    dir.write("small.log", 0);
    dir.write(".hidden", 900'000);
    // A link to the folder beside it: the guard admits it (its target is in the caches too).
    ASSERT_EQ(::symlink(QFile::encodeName(dir / "folder").constData(), QFile::encodeName(dir / "link").constData()), 0);

    auto items = scanner().scanDirectoryNow(dir.path(), ScanCategoryID::systemJunk, 0, 100);
    // A hidden entry takes space like any other: cleaning the folder frees it too.
    ASSERT_EQ(names(items), (QStringList{".hidden", "big.bin", "folder", "link", "small.log"}));
    items.removeFirst();
    for (const auto& item : items) {
        EXPECT_EQ(item.size, scanner().calculateSize(item.path, 10000)) << item.name.toStdString();
        EXPECT_EQ(item.path, dir / item.name);
        EXPECT_EQ(item.category, ScanCategoryID::systemJunk);
        EXPECT_TRUE(item.dateModified);
    }
    EXPECT_TRUE(items[1].isDirectory);
    EXPECT_FALSE(items[0].isDirectory);
    EXPECT_FALSE(items[2].isDirectory);  // a link is a link, even to a folder
    EXPECT_EQ(items[2].size, testenv::allocatedBytes(dir / "link"));  // measured as the link itself
    EXPECT_LT(items[2].size, items[1].size);
}

struct CategoryCase {
    ScanCategoryID category;
    SafetyLevel level;
    bool selected;
};

class ScanDirectoryCategory : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(ScanDirectoryCategory, LevelAndSelectionFollowTheCategory) {
    HomeFixture dir;
    dir.write("entry.bin", 10'000);
    const auto items = scanner().scanDirectoryNow(dir.path(), GetParam().category, 0, 10);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].safetyLevel, GetParam().level);
    EXPECT_EQ(items[0].isSelected, GetParam().selected);
    EXPECT_EQ(items[0].category, GetParam().category);
}

INSTANTIATE_TEST_SUITE_P(Table, ScanDirectoryCategory,
                         ::testing::Values(CategoryCase{ScanCategoryID::systemJunk, SafetyLevel::safe, true},
                                           CategoryCase{ScanCategoryID::trashBins, SafetyLevel::safe, true},
                                           CategoryCase{ScanCategoryID::developerJunk, SafetyLevel::caution, false},
                                           CategoryCase{ScanCategoryID::appLeftovers, SafetyLevel::caution, false},
                                           CategoryCase{ScanCategoryID::largeFiles, SafetyLevel::caution, false}));

TEST(ScanDirectory, EntriesPassTheGuardOfTheirCategory) {
    HomeFixture caches;
    caches.write("data.bin", 5'000);
    caches.write("cert.pem", 5'000);   // refused for deleting, still the user's file
    caches.write("secret.key", 5'000); // refused for both
    caches.write("ignored/x", 5'000);
    HomeFixture documents("Documents");
    documents.write("report.bin", 5'000);
    IgnoreList ignore({caches / "ignored"});

    EXPECT_EQ(names(scanner().scanDirectoryNow(caches.path(), ScanCategoryID::systemJunk, 0, 100)),
              QStringList{"data.bin"});
    EXPECT_EQ(names(scanner().scanDirectoryNow(caches.path(), ScanCategoryID::largeFiles, 0, 100)),
              (QStringList{"cert.pem", "data.bin"}));
    // Outside the known cache folders nothing may be offered for deleting, but files may be listed.
    EXPECT_TRUE(scanner().scanDirectoryNow(documents.path(), ScanCategoryID::appLeftovers, 0, 100).isEmpty());
    EXPECT_EQ(names(scanner().scanDirectoryNow(documents.path(), ScanCategoryID::largeFiles, 0, 100)),
              QStringList{"report.bin"});
}

// A mark (chattr +i, +a) on what an entry holds keeps the entry from its listing on, unticked and
// said with the marked file; a mark on the entry itself keeps it only from a user who may not take
// the mark off (root may: the removal takes it off). Each listing, a Rescan's too, says the same.
TEST(ScanDirectory, AMarkedEntryIsListedKeptAndSaidFromTheListingOn) {
    HomeFixture dir;
    dir.write("thumbnails/normal/a.png", 5'000);
    dir.write("thumbnails/large/b.png", 6'000);
    dir.write("locked.bin", 4'000);
    dir.write("loose.bin", 3'000);
    // Handed to "nobody" first (a marked file's owner cannot change): the last listing runs as them.
    ASSERT_TRUE(testenv::handOverToNobody(testenv::home(), dir.path()));
    const testenv::AttributeMark inner(dir / "thumbnails/large/b.png", FS_APPEND_FL);
    const testenv::AttributeMark own(dir / "locked.bin", FS_IMMUTABLE_FL);
    if (!inner.isSet() || !own.isSet()) GTEST_SKIP() << "this file system keeps no attribute flags, or no right to set them";
    const auto rowOf = [](const QList<ScannedItem>& items, const QString& name) -> const ScannedItem* {
        for (const ScannedItem& item : items)
            if (item.name == name) return &item;
        return nullptr;
    };
    for (int listing = 1; listing <= 2; ++listing) {
        SCOPED_TRACE(listing);
        const auto items = scanner().scanDirectoryNow(dir.path(), ScanCategoryID::systemJunk, 0, 100);
        const ScannedItem* thumbnails = rowOf(items, "thumbnails");
        ASSERT_NE(thumbnails, nullptr);
        EXPECT_EQ(thumbnails->heldCredential, QStringLiteral("holds a file marked append-only: large/b.png"));
        EXPECT_FALSE(thumbnails->isSelected);
        const ScannedItem* locked = rowOf(items, "locked.bin");
        ASSERT_NE(locked, nullptr);
        EXPECT_EQ(locked->heldCredential.has_value(), !platform::mayTakeOffRemovalMarks());
        EXPECT_TRUE(rowOf(items, "loose.bin") && rowOf(items, "loose.bin")->isSelected);
    }
    // A user who may not take the mark off: the marked file itself is kept, unticked, said.
    const QString folder = dir.path();
    const bool keptAndSaid = testenv::runUnprivileged([&] {
        if (platform::mayTakeOffRemovalMarks()) return false;  // nothing to show as this user
        const auto items = scanner().scanDirectoryNow(folder, ScanCategoryID::systemJunk, 0, 100);
        const ScannedItem* locked = rowOf(items, "locked.bin");
        const ScannedItem* loose = rowOf(items, "loose.bin");
        return locked && locked->heldCredential == QStringLiteral("is a file marked immutable") && !locked->isSelected &&
               loose && loose->isSelected && !loose->heldCredential;
    });
    EXPECT_TRUE(keptAndSaid);
}

TEST(ScanDirectory, TheMinimumSizeIsInclusive) {
    HomeFixture dir;
    const QString file = dir.write("exact.bin", 30'000);
    const qint64 size = testenv::allocatedBytes(file);
    EXPECT_EQ(scanner().scanDirectoryNow(dir.path(), ScanCategoryID::systemJunk, size, 10).size(), 1);
    EXPECT_EQ(scanner().scanDirectoryNow(dir.path(), ScanCategoryID::systemJunk, size + 1, 10).size(), 0);
}

// A cap on the items listed keeps the largest, whatever their names: a big cache that comes late
// in the alphabet is never left out for small ones before it.
TEST(ScanDirectory, EveryEntryIsLookedAtAndTheLargestAreKept) {
    HomeFixture dir;
    for (int i = 0; i < 300; ++i) dir.write(QString("e%1").arg(i, 3, 10, QLatin1Char('0')), 0);
    dir.write("z-largest", 500'000);
    const auto items = scanner().scanDirectoryNow(dir.path(), ScanCategoryID::systemJunk, 0, 200);
    ASSERT_EQ(items.size(), 200);
    EXPECT_EQ(items.first().name, "z-largest");
    EXPECT_EQ(items[1].name, "e000");  // equal sizes keep the listing order
    EXPECT_EQ(items.last().name, "e198");
}

// An entry left to another list takes no place in this one: a cap keeps the largest of the rest.
TEST(ScanDirectory, AnEntryLeftToAnotherListTakesNoPlaceInIt) {
    HomeFixture dir;
    dir.write("elsewhere/blob", 500'000);
    dir.write("here", 10'000);
    const auto items = scanner().scanDirectoryNow(dir.path(), ScanCategoryID::systemJunk, 0, 1, nullptr,
                                                  [&](const QString& path) { return path == dir / "elsewhere"; });
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().name, "here");
}

// An entry holding more files than any estimate would look at is still measured whole.
TEST(ScanDirectory, AnEntryWithManyFilesIsMeasuredWhole) {
    HomeFixture dir;
    constexpr int kFiles = 12'000;
    for (int i = 0; i < kFiles; ++i) dir.write(QString("many/%1/f%2").arg(i % 100).arg(i), 1);
    qint64 expected = testenv::allocatedBytes(dir / "many");
    for (int i = 0; i < kFiles; ++i)
        expected += testenv::allocatedBytes(dir / QString("many/%1/f%2").arg(i % 100).arg(i));
    for (int f = 0; f < 100; ++f) expected += testenv::allocatedBytes(dir / QString("many/%1").arg(f));
    const auto items = scanner().scanDirectoryNow(dir.path(), ScanCategoryID::systemJunk, 0, 10);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().size, expected);  // the files' blocks and the folders' own, as du counts them
}

double residentPeakMegabytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// A flat folder of many small entries costs what is kept, not what was looked at: the listing
// never holds every entry (nor every entry's description) at once.
TEST(ScanDirectory, AFlatFolderOfManyEntriesCostsWhatIsKept) {
    HomeFixture dir;
    constexpr int kEntries = 200'000;
    for (int i = 0; i < kEntries; ++i) {
        const QByteArray name = QFile::encodeName(dir / QString("entry-with-a-longish-cache-name-%1").arg(i));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    dir.write("zz-largest", 100'000);
    QFile clear("/proc/self/clear_refs");
    ASSERT_TRUE(clear.open(QIODevice::WriteOnly));
    clear.write("5");  // the peak mark starts again from what is resident now
    clear.close();
    const double before = residentPeakMegabytes();
    const auto items = scanner().scanDirectoryNow(dir.path(), ScanCategoryID::systemJunk, 0, 10);
    const double growth = residentPeakMegabytes() - before;
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items.first().name, "zz-largest");
    EXPECT_EQ(items[1].name, "entry-with-a-longish-cache-name-0") << "equal sizes keep the name order";
    // The sanitizer's quarantine holds what was freed, so its peak says nothing of the listing's.
    if (!kSanitized) {
        EXPECT_LT(growth, 40) << "the listing's peak grew by " << growth << " MB";
    }
}

TEST(ScanDirectory, MissingFoldersAndZeroBudgetsGiveNothing) {
    HomeFixture dir;
    dir.write("a", 10);
    EXPECT_TRUE(scanner().scanDirectoryNow(dir / "missing", ScanCategoryID::systemJunk, 0, 10).isEmpty());
    EXPECT_TRUE(scanner().scanDirectoryNow(dir.path(), ScanCategoryID::systemJunk, 0, 0).isEmpty());
    auto future = scanner().scanDirectory(dir.path(), ScanCategoryID::systemJunk, 0, 10);
    future.waitForFinished();
    EXPECT_EQ(future.result().size(), 1);
}

TEST(SpotlightOutput, ParsesRecordedOutput) {
    const QByteArray recorded = "/Users/me/Downloads/installer.dmg\n"
                                "  /Users/me/Movies/Holiday 2023.mov  \r\n"
                                "\n"
                                "/Users/me/Library/Caches/Résumé archive.zip\n";
    EXPECT_EQ(SizeScanner::parseSpotlightOutput(recorded),
              (QStringList{"/Users/me/Downloads/installer.dmg", "/Users/me/Movies/Holiday 2023.mov",
                           QString::fromUtf8("/Users/me/Library/Caches/Résumé archive.zip")}));
    EXPECT_EQ(SizeScanner::parseSpotlightOutput(""), QStringList{});
    EXPECT_FALSE(SizeScanner::parseSpotlightOutput("/Users/me/a\n/Users/me/\xff\xfe.bin\n"));
}

}  // namespace
