// SPDX-License-Identifier: GPL-3.0-or-later
// The duplicate scan engine on temporary folder trees: which files are candidates, how the three
// comparison stages decide, how groups and their copies are ordered, and what is dropped.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <xxhash.h>

#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"
#include "platform/files/FileAttributes.h"
#include "support/AttributeMark.h"
#include "support/TestConsent.h"
#include "support/CrowdedTree.h"
#include "support/FileChecks.h"
#include "support/OpenCount.h"
#include "support/SecretFiles.h"
#include "support/TestEnvironment.h"
#include "support/Unprivileged.h"
#include "style/Formatters.h"
#include "tools/files/DuplicateFinderService.h"
#include "tools/files/FilesScreenRules.h"
#include "platform/files/ContentHash.h"
#include "tools/files/WholeContentDigest.h"

namespace {

QByteArray randomBytes(qint64 length, quint32 seed) {
    QByteArray bytes(length, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), int(length / 4));
    for (qint64 i = length / 4 * 4; i < length; ++i) bytes[i] = char(i);
    return bytes;
}

struct Tree {
    testenv::ScratchDir dir;
    SafetyGuard guard{dir.path()};
    DuplicateFinderService service{guard, 3};

    QString root() const { return dir.path() + "/target"; }
    QString write(const QString& relative, const QByteArray& content, qint64 secondsOld = 0) const {
        const QString path = root() + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        if (secondsOld > 0) {
            const time_t when = time(nullptr) - secondsOld;
            struct utimbuf times {when, when};
            ::utime(QFile::encodeName(path).constData(), &times);
        }
        return path;
    }
    // The copies removed for good by the real engine, with the user's yes.
    CleanResult removeForGood(const QList<ScannedItem>& chosen) {
        TrashEngine engine(guard, dir.makeDir("Trash"));
        const auto how = ChosenDeletion::forMode(DeletionMode::permanentDelete, yesTo(platform::IrreversibleAct::permanentDelete));
        return how ? engine.removeChosen(chosen, *how, /*allowUserOverride=*/true) : CleanResult{};
    }
    QList<DuplicateGroup> scan(const DuplicateFinderService::ProgressHandler& progress = {}) const {
        QDir().mkpath(root());
        return service.scanDuplicates(root(), progress);
    }
};

// The 128-bit XXH3 of the bytes, computed here by the library itself, and its hexadecimal form.
QByteArray xxh3(const QByteArray& bytes) {
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits(bytes.constData(), size_t(bytes.size())));
    return QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest);
}
QString xxh3Hex(const QByteArray& bytes) { return QString::fromLatin1(xxh3(bytes).toHex()); }

QStringList pathsOf(const DuplicateGroup& group) {
    QStringList paths;
    for (const ScannedItem& file : group.files) paths << file.path;
    return paths;
}

}  // namespace

TEST(DuplicateScan, EmptyMissingOrUnreadableTargetsGiveNothing) {
    Tree tree;
    EXPECT_TRUE(tree.scan().isEmpty());
    EXPECT_TRUE(tree.service.scanDuplicates(tree.dir / "missing").isEmpty());

    tree.write("a.bin", randomBytes(20000, 1));
    tree.write("b.bin", randomBytes(20000, 1));
    ASSERT_EQ(tree.scan().size(), 1);
    ::chmod(QFile::encodeName(tree.root()).constData(), 0);
    const QString root = tree.root();
    DuplicateFinderService& service = tree.service;
    EXPECT_TRUE(testenv::runUnprivileged([&] { return service.scanDuplicates(root).isEmpty(); }));
    ::chmod(QFile::encodeName(tree.root()).constData(), 0755);
}

TEST(DuplicateScan, OnlyFilesAboveTenKibibytesAreCompared) {
    struct Case {
        qint64 size;
        int groups;
    };
    for (const Case& c : {Case{10240, 0}, Case{10241, 1}, Case{40000, 1}}) {
        Tree tree;
        tree.write("one.bin", randomBytes(c.size, 7));
        tree.write("two.bin", randomBytes(c.size, 7));
        EXPECT_EQ(tree.scan().size(), c.groups) << c.size;
    }
}

TEST(DuplicateScan, EqualSizeAndHeadButDifferentContentFormNoGroup) {
    Tree tree;
    // 40,000 bytes: equal first 32,768 bytes, different end -> only the full digest tells them apart.
    QByteArray small = randomBytes(40000, 3);
    tree.write("small-a.bin", small);
    small[39000] = char(small[39000] ^ 1);
    tree.write("small-b.bin", small);
    // 200,000 bytes: equal head and tail, different middle.
    QByteArray big = randomBytes(200000, 4);
    tree.write("big-a.bin", big);
    big[100000] = char(big[100000] ^ 1);
    tree.write("big-b.bin", big);
    // Equal size, different head: never read whole.
    tree.write("other-a.bin", randomBytes(300000, 5));
    tree.write("other-b.bin", randomBytes(300000, 6));

    DuplicateScanProgress last;
    EXPECT_TRUE(tree.scan([&](const DuplicateScanProgress& p) { last = p; }).isEmpty());
    EXPECT_EQ(last.stage, DuplicateScanProgress::Stage::hashing);
    EXPECT_EQ(last.filesToHash, 4);  // the two pairs with equal partial digests
    EXPECT_EQ(last.bytesToHash, 2 * 40000 + 2 * 200000);
    EXPECT_EQ(last.filesHashed, 4);
    // The stage's figure done is the bytes of the files it read whole, each once, as its total is.
    EXPECT_EQ(last.bytesHashed, last.bytesToHash);
}

// Files of one size and one head and tail but other middles are compared with every class so far:
// a file is read several times over, yet the figure done counts each file's bytes once, never
// passes its total and ends on it.
TEST(DuplicateScan, ProgressNeverPassesItsTotalWhenComparisonsReadFilesAgain) {
    Tree tree;
    const QByteArray base = randomBytes(3'000'000, 11);  // several chunks of a whole read
    for (int k = 0; k < 4; ++k) {
        QByteArray middle = base;
        middle[1'500'000] = char(k);
        tree.write(QString("other-%1.bin").arg(k), middle);
    }
    tree.write("copy-of-other-0.bin", [&] {
        QByteArray same = base;
        same[1'500'000] = char(0);
        return same;
    }());
    QList<DuplicateScanProgress> reports;
    const QList<DuplicateGroup> groups = tree.scan([&](const DuplicateScanProgress& p) { reports << p; });
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].files.size(), 2);
    ASSERT_FALSE(reports.isEmpty());
    const DuplicateScanProgress& last = reports.last();
    ASSERT_EQ(last.stage, DuplicateScanProgress::Stage::hashing);
    EXPECT_EQ(last.filesToHash, 5);
    EXPECT_EQ(last.bytesToHash, 5 * 3'000'000);
    for (const DuplicateScanProgress& p : reports) {
        if (p.stage != DuplicateScanProgress::Stage::hashing) continue;
        EXPECT_LE(p.filesHashed, p.filesToHash);
        EXPECT_LE(p.bytesHashed, p.bytesToHash) << p.bytesHashed << " of " << p.bytesToHash;
    }
    EXPECT_EQ(last.filesHashed, last.filesToHash);
    EXPECT_EQ(last.bytesHashed, last.bytesToHash);
}

TEST(DuplicateScan, GroupIsNamedByTheXxh3OfItsContent) {
    Tree tree;
    const QByteArray content = randomBytes(3'000'000, 9);  // several full-digest chunks
    tree.write("x/copy1.dat", content);
    tree.write("y/copy2.dat", content);
    const QList<DuplicateGroup> groups = tree.scan();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].id, xxh3Hex(content));
    EXPECT_EQ(groups[0].size, 3'000'000);
    EXPECT_EQ(Formatters::formatBytes(groups[0].size), "3 MB");
}

TEST(DuplicateScan, LinksBundlesAndHardLinksAreNotCopiesNorAreHiddenFiles) {
    Tree tree;
    const QByteArray content = randomBytes(50000, 11);
    const QString real = tree.write("real.bin", content);
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(tree.root() + "/link.bin").constData()), 0);
    tree.write("Tool.app/Contents/payload.bin", content);
    tree.write("Tool.app/Contents/Info.plist", "bundle");  // a bundle's own layout: never entered
    // A hard link is the same file under a second name.
    ASSERT_EQ(::link(QFile::encodeName(real).constData(), QFile::encodeName(tree.root() + "/hardlink.bin").constData()), 0);
    // A link to a folder holding a copy is not entered.
    const QString outside = tree.dir.writeFile("outside/copy.bin", 0);
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    ASSERT_EQ(::symlink(QFile::encodeName(tree.dir / "outside").constData(),
                        QFile::encodeName(tree.root() + "/outside-link").constData()),
              0);
    EXPECT_TRUE(tree.scan().isEmpty());

    // A hidden file and a file in a hidden folder are read but never offered.
    tree.write(".hidden.bin", content);
    tree.write(".hiddendir/inside.bin", content);
    EXPECT_TRUE(tree.scan().isEmpty());
    const QString visible = tree.write("visible/copy.bin", content);
    const QList<DuplicateGroup> groups = tree.scan();
    ASSERT_EQ(groups.size(), 1);
    // The file with two names is offered under one of them, beside the visible copy.
    QStringList offered = pathsOf(groups[0]);
    offered.sort();
    EXPECT_EQ(offered, (QStringList{tree.root() + "/hardlink.bin", visible}));
}

// A Home Folder scan of a Linux home: installed fonts, application settings, a browser profile, a
// project's virtual environment and the Trash hold copies of files in Downloads and Documents;
// only the copies outside them are offered.
TEST(DuplicateScan, AHomeScanOffersNoHiddenCopyAndNothingInTheTrash) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home");
    // The data folder moved out of the dot-folders: its Trash is found by what the platform names,
    // not by a dot in its path.
    const testenv::VariableOverride homeVariable("HOME", QFile::encodeName(home));
    const testenv::VariableOverride dataVariable("XDG_DATA_HOME", QFile::encodeName(home + "/data"));
    SafetyGuard guard{home};
    DuplicateFinderService service{guard, 3};
    auto write = [&](const QString& relative, const QByteArray& content) {
        const QString path = scratch.writeFile("home/" + relative);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    };
    const QByteArray font = randomBytes(40000, 51), settings = randomBytes(30000, 52), profile = randomBytes(35000, 53),
                     module = randomBytes(45000, 54), thrown = randomBytes(25000, 55);
    write(".local/share/fonts/MyFont.ttf", font);
    const QString fontDownload = write("Downloads/MyFont.ttf", font);
    const QString fontCopy = write("Documents/fonts/MyFont.ttf", font);
    write(".config/app/state.bin", settings);
    write("Documents/state.bin", settings);
    write(".mozilla/firefox/abcd.default-release/storage.sqlite", profile);
    write("Downloads/storage.sqlite", profile);
    write("projects/tool/.venv/lib/python3.11/site-packages/native.so", module);
    write("projects/other/lib/native.so", module);
    write("data/Trash/files/old.bin", thrown);
    write("Documents/old.bin", thrown);
    write(".local/share/Trash/files/old-font.ttf", font);

    const QList<DuplicateGroup> groups = service.scanDuplicates(home);
    ASSERT_EQ(groups.size(), 1);
    QStringList offered = pathsOf(groups[0]);
    offered.sort();
    EXPECT_EQ(offered, (QStringList{fontCopy, fontDownload}));
}

TEST(DuplicateScan, OldestCopyComesFirstAndIsKept) {
    Tree tree;
    const QByteArray content = randomBytes(30000, 13);
    const QString middle = tree.write("a-middle.bin", content, 3600);
    const QString newest = tree.write("b-newest.bin", content, 60);
    const QString oldest = tree.write("c-oldest.bin", content, 86400);
    const QList<DuplicateGroup> groups = tree.scan();
    ASSERT_EQ(groups.size(), 1);
    const DuplicateGroup& group = groups[0];
    EXPECT_EQ(pathsOf(group), (QStringList{oldest, middle, newest}));
    EXPECT_FALSE(group.files[0].isSelected);
    EXPECT_EQ(group.files[0].detailNote, "Original file (oldest)");
    for (int i : {1, 2}) {
        EXPECT_TRUE(group.files[i].isSelected);
        EXPECT_EQ(group.files[i].detailNote, "Duplicate copy");
    }
    EXPECT_TRUE(group.files[0].dateModified.has_value());
    EXPECT_EQ(group.files[0].category, ScanCategoryID::largeFiles);
    EXPECT_EQ(group.files[0].safetyLevel, SafetyLevel::caution);
    // The copies' blocks: what removing them frees, the measure the clean reports and records.
    struct stat st {};
    qint64 blocks = 0;
    for (const QString& copy : {middle, newest}) {
        ASSERT_EQ(::lstat(QFile::encodeName(copy).constData(), &st), 0);
        blocks += qint64(st.st_blocks) * 512;
    }
    EXPECT_EQ(group.reclaimableBytes(), blocks);
}

// What the bar says the selected copies take is what removing them frees: the engine's measure,
// which its notice reports and the ledger records, for copies whose length is not whole blocks.
TEST(DuplicateScan, TheSelectedBytesAreWhatRemovingTheCopiesFrees) {
    Tree tree;
    const QByteArray content = randomBytes(15000, 29);  // above the 10 KiB a candidate needs
    tree.write("a.bin", content, 300);
    tree.write("b.bin", content, 200);
    tree.write("sub/c.bin", content, 100);
    const QList<DuplicateGroup> groups = tree.scan();
    ASSERT_EQ(groups.size(), 1);
    const qint64 shown = groups[0].reclaimableBytes();
    QList<ScannedItem> chosen;
    for (const ScannedItem& file : groups[0].files)
        if (file.isSelected) chosen << file;
    ASSERT_EQ(chosen.size(), 2);
    const CleanResult removed = tree.removeForGood(chosen);
    ASSERT_EQ(removed.deletedCount, 2);
    EXPECT_EQ(removed.freedBytes, shown);
    EXPECT_NE(shown, 2 * 15000);
}

// A copy whose data keeps another name outside the scanned folder frees nothing when it goes: the
// bar counts nothing for it and its line says why, while a copy of one name counts its blocks.
TEST(DuplicateScan, ACopyWhoseDataKeepsAnotherNameCountsNothing) {
    Tree tree;
    const QByteArray content = randomBytes(40000, 31);
    tree.write("a.bin", content, 300);
    const QString linked = tree.write("b.bin", content, 200);
    const QString plain = tree.write("sub/c.bin", content, 100);
    tree.dir.makeDir("backup");
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(tree.dir / "backup/b.bin").constData()), 0);
    const QList<DuplicateGroup> groups = tree.scan();
    ASSERT_EQ(groups.size(), 1);
    QList<ScannedItem> chosen;
    for (const ScannedItem& file : groups[0].files) {
        if (!file.isSelected) continue;
        chosen << file;
        const bool shared = file.path == linked;
        EXPECT_EQ(file.freedBytes(), shared ? 0 : testenv::allocatedBytes(plain)) << file.path.toStdString();
        EXPECT_EQ(file.freedNote().isEmpty(), !shared) << file.path.toStdString();
    }
    ASSERT_EQ(chosen.size(), 2);
    const qint64 shown = groups[0].reclaimableBytes();
    EXPECT_EQ(shown, testenv::allocatedBytes(plain));
    const CleanResult removed = tree.removeForGood(chosen);
    ASSERT_EQ(removed.deletedCount, 2);
    EXPECT_EQ(removed.freedBytes, shown);
}

TEST(DuplicateScan, EqualDatesKeepWalkOrder) {
    Tree tree;
    const QByteArray content = randomBytes(30000, 17);
    const QString b = tree.write("b.bin", content, 500);
    const QString a = tree.write("a.bin", content, 500);
    const QString c = tree.write("sub/c.bin", content, 500);
    const QList<DuplicateGroup> groups = tree.scan();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(pathsOf(groups[0]), (QStringList{a, b, c}));
}

// On equal dates the copy kept is the one the user filed, not the one that landed in Downloads or
// on the Desktop.
TEST(DuplicateScan, OnEqualDatesTheFiledCopyIsKeptNotTheDownload) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home");
    const testenv::VariableOverride homeVariable("HOME", QFile::encodeName(home));
    SafetyGuard guard{home};
    DuplicateFinderService service{guard, 3};
    const QByteArray photo = randomBytes(30000, 61);
    const time_t when = time(nullptr) - 600;
    const auto write = [&](const QString& relative) {
        const QString path = scratch.writeFile("home/" + relative);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photo);
        file.close();
        struct utimbuf times {when, when};
        ::utime(QFile::encodeName(path).constData(), &times);
        return path;
    };
    const QString downloaded = write("Downloads/photo.jpg");
    const QString onDesktop = write("Desktop/photo.jpg");
    const QString filed = write("Pictures/photo.jpg");
    const QList<DuplicateGroup> groups = service.scanDuplicates(home);
    ASSERT_EQ(groups.size(), 1);
    ASSERT_EQ(groups[0].files.size(), 3);
    EXPECT_EQ(groups[0].files[0].path, filed);
    EXPECT_FALSE(groups[0].files[0].isSelected);
    QStringList ticked;
    for (const ScannedItem& file : groups[0].files)
        if (file.isSelected) ticked << file.path;
    ticked.sort();
    EXPECT_EQ(ticked, (QStringList{onDesktop, downloaded}));
}

TEST(DuplicateScan, HeavierGroupsComeFirst) {
    Tree tree;
    const QByteArray two = randomBytes(100000, 19);
    const QByteArray three = randomBytes(50000, 23);
    const QByteArray four = randomBytes(20000, 29);
    for (int i = 0; i < 3; ++i) tree.write(QString("three%1.bin").arg(i), three);
    for (int i = 0; i < 4; ++i) tree.write(QString("four%1.bin").arg(i), four);
    for (int i = 0; i < 2; ++i) tree.write(QString("two%1.bin").arg(i), two);
    const QList<DuplicateGroup> groups = tree.scan();
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].size, 100000);  // weight 200,000
    EXPECT_EQ(groups[1].size, 50000);   // weight 150,000
    EXPECT_EQ(groups[2].size, 20000);   // weight 80,000
}

TEST(DuplicateScan, FilesTheGuardWillNotListAreLeftOut) {
    Tree tree;
    const QByteArray content = randomBytes(20000, 31);
    tree.write("server.key", content);  // key files
    tree.write("backup/server.key", content);
    tree.write("vault.kdbx", content);
    EXPECT_TRUE(tree.scan().isEmpty());
    // Left out, and counted so the screen never calls the folder tidy over it.
    const DuplicatesFound found = tree.service.findDuplicates(tree.root());
    EXPECT_EQ(found.secretSets, 1);
    EXPECT_EQ(found.keptSets, 0);
    tree.write("copies/one.bin", randomBytes(30000, 32));
    tree.write("copies/two.bin", randomBytes(30000, 32));
    const DuplicatesFound more = tree.service.findDuplicates(tree.root());
    EXPECT_EQ(more.groups.size(), 1);
    EXPECT_EQ(more.secretSets, 1) << "a listed set is not counted as left out";
}

// A set of copies whose names leave it to their bytes is judged from the head its hashing read: it
// is left out for the secret it holds as a reading of its own would find, and the search opens no
// more files than for the same copies under names that say they hold no secret. Only a file whose
// first bytes say its secret may come further on is read again, as far as that.
TEST(DuplicateScan, ASetIsJudgedFromTheBytesItsHashingRead) {
    const QByteArray key = testenv::openSshPrivateKey();
    const auto padded = [&](qint64 length) { return key + QByteArray(length - key.size(), '\n'); };
    struct Case {
        const char* what;
        QByteArray content;
        bool secret;
        bool readFurther;
    };
    const Case cases[] = {
        {"a key read whole by its first block", padded(12'000), true, false},
        {"a key longer than one block", padded(50'000), true, false},
        {"a key at the head of a long file", padded(300'000), true, false},
        {"a kubeconfig whose user key lies past its head", testenv::kubeconfigOfManyClusters(), true, true},
        {"copies holding nothing", randomBytes(50'000, 71), false, false},
    };
    // Sets of two copies in two folders, a set a line longer than the one before, named `first`
    // and `second` with the set's number and `extension`: what the search finds, and the files and
    // folders it opens.
    constexpr int kSets = 4;
    const auto scanned = [](const QByteArray& content, const char* extension) {
        Tree tree;
        for (int set = 0; set < kSets; ++set) {
            const QByteArray copy = content + QByteArray(set + 1, '\n');
            tree.write(QString("one/backup-%1%2").arg(set).arg(extension), copy);
            tree.write(QString("two/backup-%1-copy%2").arg(set).arg(extension), copy);
        }
        const opencount::Counting counting;
        const DuplicatesFound found = tree.service.findDuplicates(tree.root());
        return std::pair{found, counting.opens()};
    };
    // The search's own opens vary by a few between runs of one tree (its threads judge each folder
    // at once); reading a set again opens at least the file and the folders that lead to it.
    constexpr long long kVariance = kSets;
    scanned(randomBytes(20'000, 73), "");  // what a first search sets up once
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.content.size(), DuplicateFinderService::kMinFileSize);
        const auto [judged, judgedOpens] = scanned(c.content, "");
        EXPECT_EQ(judged.secretSets, c.secret ? kSets : 0);
        EXPECT_EQ(judged.groups.size(), c.secret ? 0 : kSets);
        // A name that says a picture is never read for a secret: the search's own opens.
        const auto [pictures, pictureOpens] = scanned(c.content, ".jpg");
        EXPECT_EQ(pictures.groups.size(), kSets);
        if (c.readFurther) EXPECT_GT(judgedOpens - pictureOpens, kVariance) << judgedOpens << " against " << pictureOpens;
        else EXPECT_LT(std::abs(judgedOpens - pictureOpens), kVariance) << judgedOpens << " against " << pictureOpens;
    }
}

TEST(DuplicateScan, TheWholeTreeIsSearchedButNothingHiddenThroughALinkOrOnAMountIsOffered) {
    testenv::CrowdedTree crowded;
    if (crowded.mountReason) GTEST_SKIP() << qPrintable(*crowded.mountReason);
    SafetyGuard guard{crowded.root};
    DuplicateFinderService service{guard, 3};
    // Two more copies past every entry the walk once stopped at, in name order.
    const QByteArray late = randomBytes(20000, 41);
    crowded.dir.writeFile("zz/one.bin");
    QFile one(crowded.dir / "zz/one.bin"), two(crowded.dir / "zz/two.bin");
    ASSERT_TRUE(one.open(QIODevice::WriteOnly) && two.open(QIODevice::WriteOnly));
    one.write(late);
    two.write(late);
    one.close();
    two.close();
    DuplicateScanProgress last;
    const QList<DuplicateGroup> groups = service.scanDuplicates(crowded.root, [&](const DuplicateScanProgress& p) { last = p; });
    // The dot-folder's copy is read but not offered, so the plain one has no copy left; the
    // link's and the mount's copies are not reached.
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(pathsOf(groups[0]), (QStringList{crowded.dir / "zz/one.bin", crowded.dir / "zz/two.bin"}));
    EXPECT_GT(last.entriesSeen, testenv::CrowdedTree::kSmallFiles);
}

TEST(DuplicateScan, FileChangedDuringTheScanIsDropped) {
    Tree tree;
    const QByteArray content = randomBytes(500000, 43);
    tree.write("a.bin", content);
    tree.write("b.bin", content);
    const QString c = tree.write("c.bin", content);
    bool changed = false;
    // Once the sizes are known, one copy grows: it is no longer the file the walk measured.
    const QList<DuplicateGroup> groups = tree.scan([&](const DuplicateScanProgress& p) {
        if (changed || p.stage != DuplicateScanProgress::Stage::comparing) return;
        QFile f(c);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("more");
        changed = true;
    });
    ASSERT_TRUE(changed);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].files.size(), 2);
    EXPECT_FALSE(pathsOf(groups[0]).contains(c));
}

namespace {
// Hands out `chunks` reads of `content`, then fails or ends as told.
struct ScriptedReader {
    QByteArray content;
    qint64 failAfter = -1;  // reads before a failure; -1: never fails
    qint64 position = 0;
    qint64 reads = 0;
    qint64 read(char* buffer, qint64 capacity) {
        if (failAfter >= 0 && reads++ >= failAfter) return -1;
        const qint64 n = std::min(capacity, qint64(content.size()) - position);
        memcpy(buffer, content.constData() + position, size_t(n));
        position += n;
        return n;
    }
};
}  // namespace

TEST(DuplicateScan, WholeContentDigestRefusesPartialOrChangedReads) {
    const QByteArray content = randomBytes(5000, 47);
    platform::files::ContentHash sha;
    char buffer[1024];
    struct Case {
        const char* name;
        qint64 failAfter;
        qint64 expectedLength;
        bool digest;
    };
    for (const Case& c : {Case{"whole", -1, 5000, true}, Case{"fails part-way", 2, 5000, false},
                          Case{"shorter than recorded", -1, 6000, false}, Case{"longer than recorded", -1, 4000, false}}) {
        ScriptedReader reader{content, c.failAfter};
        const auto digest = wholeContentDigest(reader, c.expectedLength, sha, buffer, sizeof buffer);
        EXPECT_EQ(digest.has_value(), c.digest) << c.name;
        if (digest) {
            EXPECT_EQ(*digest, xxh3(content)) << c.name;
        }
    }
}

TEST(DuplicateScan, FilesAlikeInHeadAndTailSplitIntoSetsOfEqualContent) {
    Tree tree;
    QByteArray a = randomBytes(300000, 53);
    QByteArray b = a;
    b[150000] = char(b[150000] ^ 0x55);
    QByteArray c = a;
    c[200000] = char(c[200000] ^ 0x55);
    const QString a1 = tree.write("1.bin", a), b1 = tree.write("2.bin", b), a2 = tree.write("3.bin", a);
    const QString c1 = tree.write("4.bin", c), b2 = tree.write("5.bin", b), a3 = tree.write("6.bin", a);
    QList<DuplicateGroup> groups = tree.scan();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(pathsOf(groups[0]), (QStringList{a1, a2, a3}));
    EXPECT_EQ(groups[0].id, xxh3Hex(a));
    EXPECT_EQ(pathsOf(groups[1]), (QStringList{b1, b2}));
    EXPECT_EQ(groups[1].id, xxh3Hex(b));
}

TEST(DuplicateScan, FirstCopyChangingBeforeTheComparisonLeavesTheOthersGrouped) {
    Tree tree;
    const QByteArray content = randomBytes(400000, 59);
    const QString first = tree.write("1.bin", content);
    const QString second = tree.write("2.bin", content);
    const QString third = tree.write("3.bin", content);
    bool changed = false;
    // After the head-and-tail digests, the copy every other is compared with is rewritten.
    const QList<DuplicateGroup> groups = tree.scan([&](const DuplicateScanProgress& p) {
        if (changed || p.stage != DuplicateScanProgress::Stage::hashing) return;
        QFile f(first);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(randomBytes(1000, 61));
        changed = true;
    });
    ASSERT_TRUE(changed);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(pathsOf(groups[0]), (QStringList{second, third}));
    EXPECT_EQ(groups[0].id, xxh3Hex(content));
}

namespace {

// A home with a guard that reads its ignore list from its own settings, and a folder to scan in it.
struct IgnoringTree {
    testenv::ScratchDir dir;
    platform::SettingsStore settings{dir.path() + "/settings.conf"};
    SafetyGuard guard{dir.path(), &settings};
    const DuplicateFinderService service{guard, 2};
    const QString root = dir.path() + "/target";

    void write(const QString& relative, const QByteArray& content) const {
        QDir().mkpath(QFileInfo(root + "/" + relative).absolutePath());
        QFile file(root + "/" + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

}  // namespace

// Files on the ignore list are compared but never listed: the scan counts those that have an
// identical file in the folder, so the screen can say the ignore list kept them, never "tidy".
TEST(DuplicateScan, CopiesTheIgnoreListKeepsAreCountedNotListed) {
    IgnoringTree tree;
    const QString& root = tree.root;
    platform::SettingsStore& settings = tree.settings;
    const DuplicateFinderService& service = tree.service;
    const auto write = [&](const QString& relative, const QByteArray& content) { tree.write(relative, content); };
    write("kept/a1.bin", randomBytes(20000, 21));  // a pair the ignore list hides whole
    write("kept/a2.bin", randomBytes(20000, 21));
    write("kept/b.bin", randomBytes(30000, 22));  // half of a pair: the other half alone lists nothing
    write("loose/b.bin", randomBytes(30000, 22));
    write("kept/c.bin", randomBytes(40000, 23));  // one of three: the two others are a group
    write("loose/c1.bin", randomBytes(40000, 23));
    write("loose/c2.bin", randomBytes(40000, 23));
    write("kept/alone.bin", randomBytes(50000, 24));  // no copy anywhere: nothing to say
    settings.setStringList(SafetyGuard::ignorePathsKey, {root + "/kept"});

    const DuplicatesFound found = service.findDuplicates(root);
    ASSERT_EQ(found.groups.size(), 1);
    EXPECT_EQ(pathsOf(found.groups[0]), (QStringList{root + "/loose/c1.bin", root + "/loose/c2.bin"}));
    EXPECT_EQ(found.ignoredCopies, 4);
    settings.setStringList(SafetyGuard::ignorePathsKey, {});
    EXPECT_EQ(service.findDuplicates(root).ignoredCopies, 0);
    EXPECT_EQ(service.findDuplicates(root).groups.size(), 3);
}

// Past what the guard reads for the links of a protected place, no file of the folder is listed:
// an ignored file is still counted by its copies there, which are compared but never listed.
TEST(DuplicateScan, IgnoredCopiesCountCopiesTheGuardKeepsOutOfTheList) {
    IgnoringTree tree;
    const QString& root = tree.root;
    platform::SettingsStore& settings = tree.settings;
    SafetyGuard& guard = tree.guard;
    const auto write = [&](const QString& relative, const QByteArray& content) { tree.write(relative, content); };
    for (int i = 0; i < 300; ++i) {
        QDir().mkpath(tree.dir.path() + "/.gnupg/many");
        QFile entry(tree.dir.path() + QString("/.gnupg/many/entry-%1").arg(i));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    }
    for (int i = 0; i < 5; ++i) {  // each with a copy the bound keeps out of the list
        write(QString("kept/k%1.bin").arg(i), randomBytes(20000 + i, 40 + quint32(i)));
        write(QString("loose/k%1.bin").arg(i), randomBytes(20000 + i, 40 + quint32(i)));
    }
    write("kept/p1.bin", randomBytes(30000, 50));  // a pair the ignore list holds whole
    write("kept/p2.bin", randomBytes(30000, 50));
    write("kept/alone.bin", randomBytes(40000, 51));  // its size shared, its content not
    write("loose/other.bin", randomBytes(40000, 52));
    write("loose/a.bin", randomBytes(50000, 53));  // copies of nothing ignored: never counted
    write("loose/b.bin", randomBytes(50000, 53));
    settings.setStringList(SafetyGuard::ignorePathsKey, {root + "/kept"});
    guard.setLinkSearchEntries(200);

    const DuplicatesFound found = tree.service.findDuplicates(root);
    EXPECT_FALSE(found.linksUnread.isEmpty());
    EXPECT_TRUE(found.groups.isEmpty());
    EXPECT_EQ(found.ignoredCopies, 7);
}

// A copy marked immutable (chattr +i) that the user may not unmark cannot go: listed in its group,
// never ticked, its line saying why, while the other copies are ticked as ever. Root may take the
// mark off: the copy is ticked as any.
TEST(DuplicateScan, ACopyTheUserMayNotUnmarkIsListedUntickedWithWhy) {
    Tree tree;
    const QByteArray content = randomBytes(20000, 7);
    tree.write("a.bin", content, 3600);
    const QString locked = tree.write("b.bin", content);
    tree.write("c.bin", content);
    ASSERT_TRUE(testenv::handOverToNobody(tree.dir.path(), tree.root()));
    const testenv::AttributeMark mark(locked, FS_IMMUTABLE_FL);
    if (!mark.isSet()) GTEST_SKIP() << "this file system keeps no attribute flags, or no right to set them";
    const auto copyOf = [](const QList<DuplicateGroup>& groups, const QString& name) -> std::optional<ScannedItem> {
        for (const DuplicateGroup& group : groups)
            for (const ScannedItem& file : group.files)
                if (file.name == name) return file;
        return std::nullopt;
    };
    const QList<DuplicateGroup> asRoot = tree.scan();
    ASSERT_TRUE(copyOf(asRoot, "b.bin"));
    EXPECT_EQ(copyOf(asRoot, "b.bin")->isSelected, platform::mayTakeOffRemovalMarks());

    const QString root = tree.root();
    DuplicateFinderService& service = tree.service;
    const bool keptAndSaid = testenv::runUnprivileged([&] {
        if (platform::mayTakeOffRemovalMarks()) return false;  // nothing to show as this user
        const QList<DuplicateGroup> groups = service.scanDuplicates(root);
        const std::optional<ScannedItem> kept = copyOf(groups, "b.bin");
        const std::optional<ScannedItem> other = copyOf(groups, "c.bin");
        const std::optional<ScannedItem> original = copyOf(groups, "a.bin");
        return groups.size() == 1 && kept && !kept->isSelected && kept->isKept() &&
               FilesScreenRules::duplicateDetailLine(*kept).startsWith(
                   QStringLiteral("Left in place: it is a file marked immutable")) &&
               other && other->isSelected && original && !original->isSelected;
    });
    EXPECT_TRUE(keptAndSaid);
}
