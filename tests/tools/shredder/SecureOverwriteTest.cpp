// SPDX-License-Identifier: GPL-3.0-or-later
// The overwrite-and-unlink engine on real temporary trees: the passes, the order of a folder walk
// and its progress, links (chosen, inside, swapped in mid-walk, on the way), hard links, special
// files, protected entries, mount points and a full disk.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <functional>
#include <numeric>
#include <optional>
#include <cstring>
#include <QFile>
#include <QFileInfo>

#include "platform/files/TreeWalk.h"
#include "platform/shred/SecureOverwrite.h"
#include "support/DeepChain.h"
#include "support/DotHome.h"
#include "support/FileChecks.h"
#include "support/StarvedChild.h"
#include "support/TestEnvironment.h"

using namespace platform;

namespace {

QByteArray bytes(const QString& path) { return QFile::encodeName(path); }

ShredRequest quickRequest() {
    ShredRequest r;
    r.passes = {{false, 0x00}};
    return r;
}

QList<ShredOutcome> outcomes(const std::vector<ShredReport>& reports) {
    QList<ShredOutcome> result;
    for (const ShredReport& r : reports) result << r.outcome;
    return result;
}

TEST(SecureOverwrite, EachPassWritesItsBytesOverTheWholeFileInChunks) {
    testenv::ScratchDir dir;
    const QString file = dir.writeFile("data.bin", 1'048'577 + 100, 'x');
    struct Case {
        OverwritePass pass;
        char expected;
    };
    for (const Case& c : {Case{{false, 0x00}, '\0'}, Case{{false, 0xFF}, char(0xFF)}}) {
        const int fd = ::open(bytes(file).constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ShredRequest r;
        r.passes = {c.pass};
        r.chunkBytes = 1 << 20;
        QString why;
        // Only the first 1,048,577 bytes are asked for: two chunks, the second one byte long.
        ASSERT_TRUE(overwriteOpenFile(fd, 1'048'577, r, &why)) << why.toStdString();
        ::close(fd);
        const QByteArray content = testenv::contents(file);
        ASSERT_EQ(content.size(), 1'048'577 + 100);
        EXPECT_EQ(content.left(1'048'577), QByteArray(1'048'577, c.expected));
        EXPECT_EQ(content.mid(1'048'577), QByteArray(100, 'x'));
    }
    // A random pass leaves neither the old bytes nor one repeated value, and differs run to run.
    QByteArray previous;
    for (int run = 0; run < 2; ++run) {
        const int fd = ::open(bytes(file).constData(), O_WRONLY);
        ShredRequest r;
        r.passes = {{true, 0}};
        QString why;
        ASSERT_TRUE(overwriteOpenFile(fd, 4096, r, &why));
        ::close(fd);
        const QByteArray head = testenv::contents(file).left(4096);
        EXPECT_NE(head, QByteArray(4096, '\0'));
        EXPECT_NE(head, QByteArray(4096, char(0xFF)));
        EXPECT_NE(head, previous);
        previous = head;
    }
}

TEST(SecureOverwrite, AFileIsOverwrittenTruncatedRenamedAndUnlinkedWithOneProgressReport) {
    testenv::ScratchDir dir;
    const QString file = dir.writeFile("secret.txt", 5000, 's');
    const QString empty = dir.writeFile("empty.txt", 0);
    // A descriptor kept open shows what happened to the data after the name is gone.
    const int watcher = ::open(bytes(file).constData(), O_RDONLY);
    ASSERT_GE(watcher, 0);
    QList<QPair<QString, double>> progress;
    ShredRequest r = quickRequest();
    r.progress = [&](const QString& name, double f) { progress << qMakePair(name, f); };
    const auto reports = shredItem(bytes(file), r);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].outcome, ShredOutcome::overwritten);
    EXPECT_GT(reports[0].bytes, 0);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"empty.txt"});  // no renamed leftover
    struct stat info {};
    ASSERT_EQ(::fstat(watcher, &info), 0);
    EXPECT_EQ(info.st_size, 0);  // truncated after the passes
    EXPECT_EQ(info.st_nlink, 0u);
    ::close(watcher);
    EXPECT_EQ(progress, (QList<QPair<QString, double>>{{"secret.txt", 0.5}}));

    const auto emptyReports = shredItem(bytes(empty), r);
    EXPECT_EQ(outcomes(emptyReports), QList<ShredOutcome>{ShredOutcome::overwritten});
    EXPECT_FALSE(QFileInfo::exists(empty));
}

TEST(SecureOverwrite, AFolderGoesContentsFirstWithProgressByPosition) {
    testenv::ScratchDir dir;
    dir.writeFile("root/a-sub/f1.txt", 100);
    dir.writeFile("root/b-file.txt", 100);
    dir.writeFile("root/.hidden", 100);
    QList<QPair<QString, double>> progress;
    ShredRequest r = quickRequest();
    r.progress = [&](const QString& name, double f) { progress << qMakePair(name, f); };
    const auto reports = shredItem(bytes(dir / "root"), r);
    QStringList order;
    for (const ShredReport& rep : reports) order << QFile::decodeName(rep.path).mid(dir.path().size() + 1);
    // Listing: .hidden, a-sub, a-sub/f1.txt, b-file.txt; worked through from the end.
    EXPECT_EQ(order, (QStringList{"root/b-file.txt", "root/a-sub/f1.txt", "root/a-sub", "root/.hidden", "root"}));
    EXPECT_EQ(outcomes(reports),
              (QList<ShredOutcome>{ShredOutcome::overwritten, ShredOutcome::overwritten, ShredOutcome::folderRemoved,
                                   ShredOutcome::overwritten, ShredOutcome::folderRemoved}));
    EXPECT_EQ(progress, (QList<QPair<QString, double>>{{"b-file.txt", 0.0}, {"f1.txt", 0.25}, {".hidden", 0.75}}));
    EXPECT_FALSE(QFileInfo::exists(dir / "root"));
}

// A folder deeper than the descriptors the process may open, with the budget spent by others: each
// level waits for the one below without a descriptor of its own, taken back as its ".." after, and
// the whole chain is overwritten and removed.
TEST(SecureOverwrite, AFolderDeeperThanTheDescriptorsLeftIsShreddedWhole) {
    testenv::ScratchDir dir;
    const QString top = dir / "deep";
    constexpr int kLevels = 500;
    const int bottom = deepchain::make(top, "d", kLevels);
    ASSERT_GE(bottom, 0);
    const int file = ::openat(bottom, "last.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ::close(bottom);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, "secret", 6), 6);
    ::close(file);
    EXPECT_TRUE(testenv::inChildShortOfDescriptors(128, [&] {
        int files = 0, folders = 0, others = 0;
        for (const ShredReport& report : shredItem(bytes(top), quickRequest()))
            ++(report.outcome == ShredOutcome::overwritten     ? files
               : report.outcome == ShredOutcome::folderRemoved ? folders
                                                               : others);
        return files == 1 && folders == kLevels + 1 && others == 0;
    }));
    EXPECT_FALSE(QFileInfo::exists(top));
}

TEST(SecureOverwrite, LinksAreRemovedAsLinksAndTheirTargetsStayIntact) {
    testenv::ScratchDir dir;
    const QString outside = dir.writeFile("outside/keep.txt", 300, 'k');
    ASSERT_EQ(::symlink(bytes(outside).constData(), bytes(dir / "chosen-link").constData()), 0);
    dir.makeDir("root");
    ASSERT_EQ(::symlink(bytes(dir / "outside").constData(), bytes(dir / "root/folder-link").constData()), 0);
    ASSERT_EQ(::symlink(bytes(outside).constData(), bytes(dir / "root/file-link").constData()), 0);

    EXPECT_EQ(outcomes(shredItem(bytes(dir / "chosen-link"), quickRequest())),
              QList<ShredOutcome>{ShredOutcome::linkRemoved});
    EXPECT_EQ(outcomes(shredItem(bytes(dir / "root"), quickRequest())),
              (QList<ShredOutcome>{ShredOutcome::linkRemoved, ShredOutcome::linkRemoved, ShredOutcome::folderRemoved}));
    EXPECT_EQ(testenv::contents(outside), QByteArray(300, 'k'));
    EXPECT_FALSE(QFileInfo(dir / "chosen-link").isSymLink());
}

TEST(SecureOverwrite, AFolderSwappedForALinkDuringTheWalkIsNotFollowed) {
    testenv::ScratchDir dir;
    dir.writeFile("root/a-dir/inner.txt", 200, 'i');
    dir.writeFile("root/b.txt", 200);
    const QString precious = dir.writeFile("documents/inner.txt", 200, 'p');
    ShredRequest r = quickRequest();
    bool swapped = false;
    r.progress = [&](const QString& name, double) {
        if (name != "b.txt" || swapped) return;
        swapped = true;
        ASSERT_TRUE(QDir().rename(dir / "root/a-dir", dir / "moved-away"));
        ASSERT_EQ(::symlink(bytes(dir / "documents").constData(), bytes(dir / "root/a-dir").constData()), 0);
    };
    const auto reports = shredItem(bytes(dir / "root"), r);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(testenv::contents(precious), QByteArray(200, 'p'));
    EXPECT_EQ(testenv::contents(dir / "moved-away/inner.txt"), QByteArray(200, 'i'));
    // The link that took the folder's place went as a link.
    EXPECT_FALSE(QFileInfo(dir / "root/a-dir").isSymLink());
}

TEST(SecureOverwrite, APathThroughALinkIsRefused) {
    testenv::ScratchDir dir;
    const QString file = dir.writeFile("real/secret.txt", 50, 's');
    ASSERT_EQ(::symlink(bytes(dir / "real").constData(), bytes(dir / "via").constData()), 0);
    const auto reports = shredItem(bytes(dir / "via/secret.txt"), quickRequest());
    EXPECT_EQ(outcomes(reports), QList<ShredOutcome>{ShredOutcome::refused});
    EXPECT_EQ(testenv::contents(file), QByteArray(50, 's'));
    for (const QByteArray& bad : {QByteArray("/"), QByteArray("relative/path"), QByteArray("")})
        EXPECT_EQ(outcomes(shredItem(bad, quickRequest())), QList<ShredOutcome>{ShredOutcome::refused}) << bad.data();
}

TEST(SecureOverwrite, AHardLinkedFileIsUnlinkedButNotOverwritten) {
    testenv::ScratchDir dir;
    const QString file = dir.writeFile("cache/copy.bin", 4096, 'h');
    ASSERT_EQ(::link(bytes(file).constData(), bytes(dir / "mine.bin").constData()), 0);
    const auto reports = shredItem(bytes(file), quickRequest());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].outcome, ShredOutcome::removedWithoutOverwrite);
    EXPECT_TRUE(reports[0].reason.contains("hard links"));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(testenv::contents(dir / "mine.bin"), QByteArray(4096, 'h'));
}

// Hears what a shred takes, entry by entry, as the record of a removal does; `endAfter` entries in,
// the program ends (as its quit ends every walk).
struct HeardRemovals : RemovalProgress {
    explicit HeardRemovals(int endAfter = -1) : endAfter(endAfter) {}
    void took(qint64 bytes) override {
        heard << bytes;
        if (int(heard.size()) == endAfter) files::endEveryWalk();
    }
    void countedBefore(qint64) override {}
    qint64 sum() const { return std::accumulate(heard.begin(), heard.end(), qint64(0)); }
    int endAfter;
    QList<qint64> heard;
};

// A folder shred tells the removal's record of every entry as it goes, with the bytes its removal
// freed as du counts them (a hard-linked file's only at its last name); once the program ends the
// walk stops at its next entry, and what it told is exactly what left the disk.
TEST(SecureOverwrite, AFolderShredIsHeardEntryByEntryAndStopsWhenTheProgramEnds) {
    for (const int endAfter : {-1, 4}) {
        SCOPED_TRACE(endAfter < 0 ? "shredded whole" : "the program ends four entries in");
        testenv::ScratchDir dir;
        for (int i = 0; i < 6; ++i) dir.writeFile(QString("item/f%1.bin").arg(i), 5000, 'd');
        for (int i = 0; i < 6; ++i) dir.writeFile(QString("item/sub/g%1.bin").arg(i), 9000, 'e');
        ASSERT_EQ(::link(bytes(dir / "item/f0.bin").constData(), bytes(dir / "item/sub/linked.bin").constData()), 0);
        ASSERT_EQ(::symlink("f1.bin", bytes(dir / "item/link").constData()), 0);
        const qint64 before = testenv::referenceAllocatedBytes(dir / "item");
        HeardRemovals heard(endAfter);
        ShredRequest request = quickRequest();
        request.removed = &heard;
        const auto reports = shredItem(bytes(dir / "item"), request);
        files::resumeWalks();
        const qint64 left = QFileInfo::exists(dir / "item") ? testenv::referenceAllocatedBytes(dir / "item") : 0;
        EXPECT_EQ(heard.sum(), before - left);
        int went = 0;
        for (const ShredReport& r : reports)
            if (r.outcome != ShredOutcome::failed && r.outcome != ShredOutcome::refused) ++went;
        EXPECT_EQ(int(heard.heard.size()), went);
        if (endAfter < 0) {
            EXPECT_EQ(left, 0);
            EXPECT_EQ(heard.heard.size(), 16);  // 13 files, a link, two folders
        } else {
            EXPECT_EQ(heard.heard.size(), endAfter) << "the walk stopped at its next entry";
            EXPECT_GT(left, 0);
            EXPECT_EQ(reports.back().outcome, ShredOutcome::failed);
            EXPECT_TRUE(reports.back().reason.contains("program ended")) << reports.back().reason.toStdString();
        }
    }
}

TEST(SecureOverwrite, SpecialAndReadOnlyFilesNeverHangOrSurvive) {
    testenv::ScratchDir dir;
    dir.makeDir("root");
    ASSERT_EQ(::mkfifo(bytes(dir / "root/pipe").constData(), 0600), 0);
    const QString readOnly = dir.writeFile("root/readonly.txt", 100, 'r');
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
    const auto reports = shredItem(bytes(dir / "root"), quickRequest());
    ASSERT_EQ(reports.size(), 3u);
    // An administrator may still write to a read-only file; anyone else removes it unwritten.
    EXPECT_TRUE(reports[0].outcome == ShredOutcome::overwritten ||
                reports[0].outcome == ShredOutcome::removedWithoutOverwrite);
    EXPECT_EQ(reports[1].outcome, ShredOutcome::specialRemoved);  // the pipe, never opened
    EXPECT_EQ(reports[2].outcome, ShredOutcome::folderRemoved);
    EXPECT_FALSE(QFileInfo::exists(dir / "root"));
}

TEST(SecureOverwrite, AProtectedEntryIsRefusedAndKeepsItsFolder) {
    testenv::ScratchDir dir;
    const QString keep = dir.writeFile("root/keys/id_ed25519", 64, 'k');
    dir.writeFile("root/notes.txt", 64);
    ShredRequest r = quickRequest();
    r.admit = [](const QByteArray& path) { return !path.contains("/keys"); };
    const auto reports = shredItem(bytes(dir / "root"), r);
    EXPECT_EQ(outcomes(reports), (QList<ShredOutcome>{ShredOutcome::overwritten, ShredOutcome::refused,
                                                     ShredOutcome::failed}));
    EXPECT_EQ(testenv::contents(keep), QByteArray(64, 'k'));
    EXPECT_FALSE(QFileInfo::exists(dir / "root/notes.txt"));
    r.admit = [](const QByteArray&) { return false; };
    EXPECT_EQ(outcomes(shredItem(bytes(dir / "root/keys/id_ed25519"), r)), QList<ShredOutcome>{ShredOutcome::refused});
}

// Mounting needs privileges a test run may not have: such tests say so and skip.
bool mountTmpfs(const QString& where, const char* options) {
    return ::mount("tmpfs", bytes(where).constData(), "tmpfs", 0, options) == 0;
}

TEST(SecureOverwrite, AMountPointInsideIsNeverEnteredOrRemoved) {
    testenv::ScratchDir dir;
    dir.writeFile("root/plain.txt", 10);
    dir.makeDir("root/mnt");
    if (!mountTmpfs(dir / "root/mnt", "size=1m")) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    const QString inside = dir / "root/mnt/other-fs.txt";
    { QFile f(inside); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); f.write("keep"); }
    const auto reports = shredItem(bytes(dir / "root"), quickRequest());
    EXPECT_EQ(testenv::contents(inside), QByteArray("keep"));
    EXPECT_EQ(outcomes(reports),
              (QList<ShredOutcome>{ShredOutcome::overwritten, ShredOutcome::refused, ShredOutcome::failed}));
    EXPECT_EQ(outcomes(shredItem(bytes(dir / "root/mnt"), quickRequest())), QList<ShredOutcome>{ShredOutcome::refused});
    ::umount(bytes(dir / "root/mnt").constData());
}

// A file of `apparent` bytes holding data only in one page at `dataAt`; none when the file
// system here does not keep holes.
std::optional<QString> sparseFile(const QString& path, qint64 apparent, qint64 dataAt) {
    const int fd = ::open(bytes(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return std::nullopt;
    const QByteArray page(4096, 'D');
    const bool written = ::ftruncate(fd, apparent) == 0 && ::pwrite(fd, page.constData(), 4096, dataAt) == 4096;
    struct stat info {};
    const bool sparse = written && ::fstat(fd, &info) == 0 && qint64(info.st_blocks) * 512 < apparent / 2;
    ::close(fd);
    if (!sparse) return std::nullopt;
    return path;
}

TEST(SecureOverwrite, OnlyTheDataOfASparseFileIsOverwrittenAndItNeverGrows) {
    testenv::ScratchDir dir;
    constexpr qint64 gib = qint64(1) << 30;
    constexpr qint64 page = 512LL << 20;  // the one page with data, in the middle
    const auto file = sparseFile(dir / "image.raw", gib, page);
    if (!file) GTEST_SKIP() << "the file system here keeps no holes";
    const qint64 before = testenv::allocatedBytes(*file);
    const int fd = ::open(bytes(*file).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    const std::vector<DataRange> ranges = allocatedRanges(fd, gib);
    ASSERT_FALSE(ranges.empty());
    EXPECT_LE(ranges.front().offset, page);
    EXPECT_GE(ranges.back().offset + ranges.back().length, page + 4096);
    EXPECT_LE(ranges.back().offset + ranges.back().length, gib);
    ShredRequest r;
    r.passes = {{false, 0xAA}, {true, 0}, {false, 0x00}};
    QString why;
    ASSERT_TRUE(overwriteOpenFile(fd, gib, r, &why)) << why.toStdString();
    char head[4096];
    ASSERT_EQ(::pread(fd, head, sizeof head, page), 4096);
    EXPECT_EQ(QByteArray(head, 4096), QByteArray(4096, '\0'));  // the data page carries the last pass
    struct stat info {};
    ASSERT_EQ(::fstat(fd, &info), 0);
    EXPECT_EQ(info.st_size, gib);
    ::close(fd);
    EXPECT_LE(testenv::allocatedBytes(*file), before);  // writing holes would have taken a whole gibibyte
}

TEST(SecureOverwrite, ASparseFileLargerThanItsFileSystemIsShreddedWithoutFillingIt) {
    testenv::ScratchDir dir;
    dir.makeDir("small");
    if (!mountTmpfs(dir / "small", "size=64m")) GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    const auto file = sparseFile(dir / "small/sparse.bin", qint64(1) << 30, 4096 * 10);
    ASSERT_TRUE(file.has_value());
    struct statvfs fs {};
    ASSERT_EQ(::statvfs(bytes(dir / "small").constData(), &fs), 0);
    const qint64 freeBefore = qint64(fs.f_bavail) * qint64(fs.f_frsize);
    ShredRequest r;
    r.passes = {{false, 0x00}, {false, 0xFF}, {true, 0}};
    const auto reports = shredItem(bytes(*file), r);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].outcome, ShredOutcome::overwritten) << reports[0].reason.toStdString();
    EXPECT_FALSE(QFileInfo::exists(*file));
    ASSERT_EQ(::statvfs(bytes(dir / "small").constData(), &fs), 0);
    EXPECT_GE(qint64(fs.f_bavail) * qint64(fs.f_frsize), freeBefore);
    ::umount(bytes(dir / "small").constData());
}

// Runs `work` as a user who is not an administrator (an administrator writes to any file), in a
// child process when this run is root. The child's answer is its exit code.
int asOrdinaryUser(const QString& tree, const std::function<int()>& work) {
    if (::geteuid() != 0) return work();
    constexpr uid_t nobody = 65534;
    QDirIterator it(tree, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    (void)::chown(bytes(tree).constData(), nobody, nobody);
    while (it.hasNext()) (void)::lchown(bytes(it.next()).constData(), nobody, nobody);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(99);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST(SecureOverwrite, AReadOnlyFileOfTheUsersOwnIsOverwrittenNotJustUnlinked) {
    testenv::ScratchDir dir;
    const QString file = dir.writeFile("box/readonly.txt", 5000, 'r');
    ASSERT_EQ(::chmod(bytes(dir.path()).constData(), 0711), 0);
    ASSERT_EQ(::chmod(bytes(dir / "box").constData(), 0755), 0);
    ASSERT_EQ(::chmod(bytes(file).constData(), 0400), 0);
    // A second name kept by the test shows what became of the data once the shredded name is gone.
    const int watcher = ::open(bytes(file).constData(), O_RDONLY);
    ASSERT_GE(watcher, 0);
    const int answer = asOrdinaryUser(dir / "box", [&] {
        const auto reports = shredItem(bytes(file), quickRequest());
        if (reports.size() != 1) return 1;
        if (reports[0].outcome != ShredOutcome::overwritten) return 2;
        return QFileInfo::exists(file) ? 3 : 0;
    });
    EXPECT_EQ(answer, 0);
    struct stat info {};
    ASSERT_EQ(::fstat(watcher, &info), 0);
    EXPECT_EQ(info.st_size, 0);  // overwritten and truncated, not only unlinked
    ::close(watcher);
}

// A read-only file with another name is neither overwritten nor changed: its other name keeps
// the data and the mode it had, whoever shreds this name.
TEST(SecureOverwrite, AReadOnlyFileWithAnotherNameKeepsItsModeAndData) {
    testenv::ScratchDir dir;
    const QString file = dir.writeFile("box/Downloads/report.pdf", 5000, 'd');
    dir.makeDir("box/Documents");
    const QString other = dir / "box/Documents/report.pdf";
    ASSERT_EQ(::link(bytes(file).constData(), bytes(other).constData()), 0);
    ASSERT_EQ(::chmod(bytes(dir.path()).constData(), 0711), 0);
    ASSERT_EQ(::chmod(bytes(file).constData(), 0444), 0);
    const int answer = asOrdinaryUser(dir / "box", [&] {
        const auto reports = shredItem(bytes(file), quickRequest());
        if (reports.size() != 1) return 1;
        if (reports[0].outcome != ShredOutcome::removedWithoutOverwrite) return 2;
        return QFileInfo::exists(file) ? 3 : 0;
    });
    EXPECT_EQ(answer, 0);
    struct stat info {};
    ASSERT_EQ(::stat(bytes(other).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t(0444));
    EXPECT_EQ(testenv::contents(other), QByteArray(5000, 'd'));
}

}  // namespace
