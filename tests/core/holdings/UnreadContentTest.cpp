// SPDX-License-Identifier: GPL-3.0-or-later
// What the check could not read is kept: a file whose name cannot decide and whose bytes were not
// read (no descriptor left, no permission, a read error) keeps its folder, in the measure that
// offers the folder and in the deletion engine's last check, and the reason names the file and why.
// A shortage of descriptors is waited out, so a key among thousands of files is still found.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QProcess>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/EngineHome.h"
#include "core/KilledRemoval.h"
#include "core/DiskTree.h"
#include "core/SizeScanner.h"
#include "platform/DescriptorLimit.h"
#include "platform/files/HeadsAhead.h"
#include "platform/files/TreeWalk.h"
#include "support/FileChecks.h"
#include "support/QtPrinters.h"
#include "support/Unprivileged.h"

namespace {

const QByteArray kOpenSshKey = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQ\n"
                               "-----END OPENSSH PRIVATE KEY-----\n";
constexpr uid_t kNobody = 65534;

// What the helper said: each measure's reason ("-" for none) and the clean's outcome.
struct Judged {
    QStringList measures;
    std::optional<CleanItemResult> clean;
};

// Runs `check` in a child process that has used up the descriptors it may open but `left` (its soft
// limit lowered to at most 1024, every free one below it taken, then the last `left` given back);
// `before` runs first, with descriptors to spare (what must not meet the shortage: the threads a
// walk starts each take one for their event loop), and `check` is handed a call that gives every
// one taken back. True when the check returned true.
bool runWithDescriptorsUsedUp(int left, const std::function<void()>& before,
                              const std::function<bool(const std::function<void()>& giveBack)>& check) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::alarm(60);  // a child that hangs fails instead of stalling the run
        struct rlimit limit {};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(3);
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 1024);
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(3);
        if (before) before();
        std::vector<int> taken;
        for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY)) taken.push_back(fd);
        if (errno != EMFILE || int(taken.size()) < left) ::_exit(1);
        for (int i = 0; i < left; ++i) ::close(taken[taken.size() - 1 - size_t(i)]);
        taken.resize(taken.size() - size_t(left));
        ::_exit(check([&] {
            for (const int fd : taken) ::close(fd);
            taken.clear();
        }) ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool runWithDescriptorsLeft(int left, const std::function<bool()>& check) {
    return runWithDescriptorsUsedUp(left, {}, [&](const std::function<void()>&) { return check(); });
}

class UnreadContentTest : public ::testing::Test, protected testenv::EngineHome {
protected:
    // Writes a file below the home.
    QString put(const QString& relative, const QByteArray& content) const { return testenv::put(at(relative), content); }

    // Measures `folder` `measures` times, then cleans it in `mode` ("trash", "permanent", "none"),
    // in a helper process with at most `descriptors` open files (0: as many as this one), run as
    // "nobody" when `unprivileged` and the test runs as root.
    Judged judge(const QString& folder, int descriptors, int measures, const QString& mode,
                 bool unprivileged = false) const {
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", scratch / "config");
        run.setProcessEnvironment(environment);
        if (unprivileged && ::geteuid() == 0)
            run.setChildProcessModifier([] {
                if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(4);
            });
        run.start(HARBORSTEAD_FOLDER_JUDGEMENT, {home, scratch / "settings.conf", folder, QString::number(descriptors),
                                                 QString::number(measures), mode});
        Judged judged;
        if (!run.waitForFinished(180000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
            ADD_FAILURE() << "the helper failed: " << run.exitCode() << " " << run.readAllStandardError().toStdString();
            return judged;
        }
        for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
            if (line.startsWith("measure: ")) judged.measures << QString::fromUtf8(line.mid(9));
            if (!line.startsWith("clean: ")) continue;
            const QList<QByteArray> fields = line.mid(7).split(' ');
            judged.clean = CleanItemResult{folder, CleanItemStatus(fields.value(0).toInt()),
                                           CleanItemReason(fields.value(1).toInt()), 0};
            judged.clean->heldCredential = QString::fromUtf8(fields.mid(2).join(' '));
        }
        return judged;
    }

    // Whether the lens's tree of ~/.cache, walked by the helper's user, keeps `folder` (in it) for
    // what it could not read, saying `reason`, and ~/.cache itself saying `cacheReason`.
    bool lensKeeps(const QString& folder, const QString& reason, const QString& cacheReason) const {
        const QByteArray cache = QFile::encodeName(at(".cache"));
        const QByteArray inside = QFile::encodeName(folder);
        return testenv::runUnprivileged([&] {
            const auto tree = DiskTree::walk(cache);
            if (!tree) return false;
            const auto inFolder = tree->heldCredential(tree->find(inside));
            const auto inCache = tree->heldCredential(DiskTree::kRoot);
            return inFolder && inFolder->isUnread() && inFolder->reason() == reason && inCache &&
                   inCache->reason() == cacheReason;
        });
    }

    // Leaves the files at `paths` unreadable to the helper: owned by root with mode 0600 in a home
    // of "nobody" when the test runs as root (as a tool run with sudo leaves them), else without any
    // permission for their owner.
    void makeUnreadable(const QStringList& paths) const {
        if (::geteuid() != 0) {
            for (const QString& path : paths) ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
            return;
        }
        ASSERT_TRUE(QDir().mkpath(scratch / "config/Harborstead"));
        // Every folder up to the scratch's may be passed; the scratch is "nobody"'s, the file root's.
        for (QString folder = scratch.path(); folder != "/"; folder = QFileInfo(folder).path())
            if (folder.startsWith(QDir::tempPath() + "/")) ::chmod(QFile::encodeName(folder).constData(), 0755);
        QDirIterator all(scratch.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
        ASSERT_EQ(::lchown(QFile::encodeName(scratch.path()).constData(), kNobody, kNobody), 0);
        while (all.hasNext()) ASSERT_EQ(::lchown(QFile::encodeName(all.next()).constData(), kNobody, kNobody), 0);
        for (const QString& path : paths) {
            ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), 0, 0), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        }
    }
};

// A folder of 3,000 small files whose names cannot decide, one of them an OpenSSH key, judged with
// 200 descriptors at most: every measure names the key, and no clean takes the folder, in either
// mode. Each run is a process of its own, so the shortage is met afresh.
TEST_F(UnreadContentTest, AKeyAmongThousandsOfFilesIsFoundWithFewDescriptorsLeft) {
    const QString folder = dir(".cache/flat");
    removals::fillWithSmallFiles(folder, 3000, 200);
    const QString key = put(".cache/flat/f1777", kOpenSshKey);
    const QStringList modes{"permanent", "permanent", "trash", "permanent", "permanent"};
    for (const QString& mode : modes) {
        SCOPED_TRACE(mode.toStdString());
        const Judged judged = judge(folder, 200, 4, mode);
        EXPECT_EQ(judged.measures, QStringList(4, "holds a private key: f1777"));
        ASSERT_TRUE(judged.clean);
        EXPECT_EQ(judged.clean->status, CleanItemStatus::refused);
        EXPECT_EQ(judged.clean->reason, CleanItemReason::holdsCredential);
        EXPECT_EQ(judged.clean->heldCredential, "holds a private key: f1777");
        EXPECT_EQ(testenv::contents(key), kOpenSshKey);
        EXPECT_TRUE(QFileInfo::exists(folder + "/f2999"));
        EXPECT_EQ(trashCount(), 0);
    }
}

// A file the user cannot read, under a name that cannot decide, in a cache folder the user may
// empty: the folder is kept in both modes, the reason names the file and why, and the lens's tree
// says the same of the folder and of the one above it.
TEST_F(UnreadContentTest, AFileTheUserCannotReadKeepsItsFolderInBothModes) {
    const QString folder = dir(".cache/tool");
    file(".cache/tool/Cache.db", 40'000);
    put(".cache/tool/entries/blob-1", QByteArray(500, 'x'));
    const QString unread = put(".cache/tool/entries/session", "a token a tool run with sudo wrote: 4f9a1c2e7b");
    dir(".local/share/Trash");
    makeUnreadable({unread});
    const QString reason = "holds a file that could not be read (no permission): entries/session";
    for (const QString& mode : {QString("trash"), QString("permanent")}) {
        SCOPED_TRACE(mode.toStdString());
        const Judged judged = judge(folder, 0, 1, mode, true);
        EXPECT_EQ(judged.measures, QStringList{reason});
        ASSERT_TRUE(judged.clean);
        EXPECT_EQ(judged.clean->status, CleanItemStatus::refused);
        EXPECT_EQ(judged.clean->reason, CleanItemReason::holdsCredential);
        EXPECT_EQ(judged.clean->heldCredential, reason);
        EXPECT_TRUE(testenv::existsAt(unread));
        EXPECT_TRUE(testenv::existsAt(at(".cache/tool/Cache.db")));
        EXPECT_EQ(trashCount(), 0);
    }
    // The lens's tree, walked by the same user, keeps both folders for the same file.
    EXPECT_TRUE(lensKeeps(folder, reason, "holds a file that could not be read (no permission): tool/entries/session"));
}

// A key the folder holds is named before a file that could not be read; a file that cannot be
// read but says by its name what else it is (a picture) or is empty keeps nothing (a short one may
// hold a password's line, and keeps its folder as any other);
// a folder whose entries cannot be read at all is kept itself, said with why.
TEST_F(UnreadContentTest, AKnownKeyIsNamedFirstAndAFolderClosedToTheWalkIsKept) {
    const QString folder = dir(".cache/mixed");
    const QString other = dir(".cache/other");
    const QString closed = dir(".cache/closed");
    put(".cache/mixed/z-key", kOpenSshKey);
    const QString inside = put(".cache/closed/entry", QByteArray(300, 'c'));
    makeUnreadable({put(".cache/mixed/a-session", QByteArray(300, 't')), put(".cache/other/thumb.png", QByteArray(300, 'p')),
                    put(".cache/other/empty", QByteArray()), closed});
    EXPECT_EQ(judge(folder, 0, 1, "none", true).measures, QStringList{"holds a private key: z-key"});
    EXPECT_EQ(judge(other, 0, 1, "none", true).measures, QStringList{"-"});
    const Judged judged = judge(closed, 0, 1, "permanent", true);
    EXPECT_EQ(judged.measures, QStringList{"is a folder that could not be read (no permission)"});
    ASSERT_TRUE(judged.clean);
    EXPECT_EQ(judged.clean->status, CleanItemStatus::refused);
    EXPECT_EQ(judged.clean->heldCredential, "is a folder that could not be read (no permission)");
    EXPECT_TRUE(testenv::existsAt(inside));
}

// A sub-folder the walk could not read holds what nobody saw: one closed to the user (a key a tool
// run with sudo left in it) and one whose names can be read but not what they are (no search
// permission) each keep the folder above them in both modes, said with which and why, and the
// lens's tree says the same of the folder and of the one above it.
TEST_F(UnreadContentTest, ASubFolderTheWalkCouldNotReadKeepsItsFolderInBothModes) {
    const QString closedIn = dir(".cache/tool1");
    const QString namesOnlyIn = dir(".cache/tool2");
    file(".cache/tool1/Cache.db", 40'000);
    const QString key = put(".cache/tool1/deeper/closed/id_key", kOpenSshKey);
    const QString namesOnly = dir(".cache/tool2/names-only");
    put(".cache/tool2/names-only/session", QByteArray(300, 's'));
    dir(".local/share/Trash");
    makeUnreadable({at(".cache/tool1/deeper/closed")});
    ASSERT_EQ(::chmod(QFile::encodeName(namesOnly).constData(), 0400), 0);
    const std::pair<QString, QString> cases[] = {
        {closedIn, "holds a folder that could not be read (no permission): deeper/closed"},
        {namesOnlyIn, "holds a folder that could not be read (no permission): names-only"},
    };
    for (const auto& [folder, reason] : cases) {
        for (const QString& mode : {QString("trash"), QString("permanent")}) {
            SCOPED_TRACE((folder + " " + mode).toStdString());
            const Judged judged = judge(folder, 0, 1, mode, true);
            EXPECT_EQ(judged.measures, QStringList{reason});
            ASSERT_TRUE(judged.clean);
            EXPECT_EQ(judged.clean->status, CleanItemStatus::refused);
            EXPECT_EQ(judged.clean->heldCredential, reason);
            EXPECT_TRUE(testenv::existsAt(folder));
            EXPECT_EQ(trashCount(), 0);
        }
    }
    EXPECT_EQ(testenv::contents(key), ::geteuid() == 0 ? kOpenSshKey : QByteArray());  // unreadable to its owner
    EXPECT_TRUE(lensKeeps(closedIn, cases[0].second,
                          "holds a folder that could not be read (no permission): tool1/deeper/closed"));
    ::chmod(QFile::encodeName(namesOnly).constData(), 0700);
}

// The lens's tree walked while descriptors were to be had, then asked with none left (a child
// process that used them up): the folder holding the files it could not read is named with why,
// the key's folder and every folder above it are kept, none shows removable; a file measured for
// removal alone is one that could not be read. Asked again with descriptors back, the key itself
// is named.
TEST_F(UnreadContentTest, WhatCouldNotBeOpenedForLackOfDescriptorsIsKept) {
    file(".cache/tool/Cache.db", 40'000);
    put(".cache/tool/entries/notes", kOpenSshKey);
    put(".cache/tool/entries/blob-1", QByteArray(500, 'x'));
    const auto tree = DiskTree::walk(QFile::encodeName(at(".cache")));
    ASSERT_TRUE(tree);
    const DiskTree::Index tool = tree->find(QFile::encodeName(at(".cache/tool")));
    const DiskTree::Index entries = tree->find(QFile::encodeName(at(".cache/tool/entries")));
    const auto reasonOf = [&](DiskTree::Index folder) {
        const std::optional<HeldCredential> held = tree->heldCredential(folder);
        return held ? held->reason() : QStringLiteral("-");
    };
    const bool keptUnread = runWithDescriptorsLeft(0, [&] {
        const QString unread = "a folder that could not be read (no file descriptor left)";
        const std::optional<HeldCredential> alone =
            SizeScanner::shared().measureForRemoval(QFile::encodeName(at(".cache/tool/entries/blob-1"))).holds;
        return reasonOf(tool) == "holds " + unread + ": entries" && reasonOf(entries) == "is " + unread &&
               reasonOf(DiskTree::kRoot) == "holds " + unread + ": tool/entries" && alone &&
               alone->reason() == "is a file that could not be read (no file descriptor left)";
    });
    EXPECT_TRUE(keptUnread);
    EXPECT_EQ(reasonOf(tool), "holds a private key: entries/notes");
}

// The same tree asked with one to four descriptors left: too few for the reading's trail of open
// folders, enough for a folder's own open by its path. The folder holding the key is kept every
// time, said as the key or as what could not be read for lack of descriptors, never as holding
// nothing and never as a read error; the folders above it likewise.
TEST_F(UnreadContentTest, AFolderHoldingAKeyIsKeptWithOneDescriptorLeftAndSaidByTheShortage) {
    file(".cache/tool/Cache.db", 40'000);
    put(".cache/tool/entries/notes", kOpenSshKey);
    put(".cache/tool/entries/blob-1", QByteArray(500, 'x'));
    for (int left = 1; left <= 4; ++left) {
        SCOPED_TRACE(left);
        // A tree of its own each time: the file's head is read afresh in the child.
        const auto tree = DiskTree::walk(QFile::encodeName(at(".cache")));
        ASSERT_TRUE(tree);
        const DiskTree::Index tool = tree->find(QFile::encodeName(at(".cache/tool")));
        const DiskTree::Index entries = tree->find(QFile::encodeName(at(".cache/tool/entries")));
        const bool kept = runWithDescriptorsLeft(left, [&] {
            // The key itself, or the folder or file on the way to it that could not be read.
            const auto said = [&](DiskTree::Index folder, const QString& key) {
                const std::optional<HeldCredential> held = tree->heldCredential(folder);
                const QString reason = held ? held->reason() : QStringLiteral("-");
                const bool right = reason == key || (held && held->isUnread() &&
                                                     reason.contains(QStringLiteral("(no file descriptor left)")));
                if (!right) std::fprintf(stderr, "%d descriptors left: %s\n", left, qPrintable(reason));
                return right;
            };
            return said(tool, "holds a private key: entries/notes") && said(entries, "holds a private key: notes") &&
                   said(DiskTree::kRoot, "holds a private key: tool/entries/notes");
        });
        EXPECT_TRUE(kept);
    }
}

// The lens's tree of a folder the walk could not read says why the walk could not, even once that
// is over and the folder opens: the walk ran out of descriptors (a child whose last one the walk's
// root took, given all back before the question), or the folder was closed to the walk's user and
// opened again since. A folder that opens now was still not read: never said as a read error.
TEST_F(UnreadContentTest, AFolderTheWalkCouldNotReadIsSaidByWhyTheWalkCouldNot) {
    put(".cache/tool/entries/small", "a few bytes");
    put(".cache/tool/closed/small", "a few bytes");
    const QByteArray root = QFile::encodeName(at(".cache/tool"));
    const QByteArray closed = QFile::encodeName(at(".cache/tool/closed"));
    // Whether the tree says `reasons` of its root and of the closed folder (said when it does not).
    const auto says = [&](const DiskTree& tree, const QString& reasons) {
        const auto reasonOf = [&](DiskTree::Index at) {
            const std::optional<HeldCredential> held = tree.heldCredential(at);
            return held ? held->reason() : QStringLiteral("-");
        };
        const QString both = reasonOf(DiskTree::kRoot) + " | " + reasonOf(tree.find(closed));
        if (both != reasons) std::fprintf(stderr, "said: %s\n", qPrintable(both));
        return both == reasons;
    };
    // Raised here once, so the child's walk keeps the limit it was left with.
    platform::raiseDescriptorLimit();
    // The walk's helper threads start before the descriptors are used up: a thread's start needs
    // some of its own, whatever ran before in this executable.
    const auto startWalkThreads = [] { platform::files::startWalkHelpers(); };
    EXPECT_TRUE(runWithDescriptorsUsedUp(1, startWalkThreads, [&](const std::function<void()>& giveBack) {
        const auto tree = DiskTree::walk(root);
        giveBack();
        return tree && says(*tree, "holds a folder that could not be read (no file descriptor left): closed | "
                                   "is a folder that could not be read (no file descriptor left)");
    }));
    // The child acts as the folder's owner: it may open the folder again once walked.
    if (::geteuid() == 0) {
        ASSERT_TRUE(testenv::handOverToNobody(scratch.path(), home));
    }
    ASSERT_EQ(::chmod(closed.constData(), 0), 0);
    EXPECT_TRUE(testenv::runUnprivileged([&] {
        const auto tree = DiskTree::walk(root);
        if (::chmod(closed.constData(), 0700) != 0) return false;
        return tree && says(*tree, "holds a folder that could not be read (no permission): closed | "
                                   "is a folder that could not be read (no permission)");
    }));
    ::chmod(closed.constData(), 0700);
}

// What a failed open or read says of the file: only a file that is not there to read holds nothing.
TEST(HeadFailure, OnlyAFileNotThereToReadIsNoFailureToRead) {
    using platform::files::HeadFailure;
    const std::pair<int, HeadFailure> cases[] = {
        {ENOENT, HeadFailure::notAFile},      {ELOOP, HeadFailure::notAFile},       {ENXIO, HeadFailure::notAFile},
        {EACCES, HeadFailure::noPermission},  {EPERM, HeadFailure::noPermission},   {EMFILE, HeadFailure::noDescriptor},
        {ENFILE, HeadFailure::noDescriptor},  {EIO, HeadFailure::readError},        {ENOMEM, HeadFailure::readError},
        {EWOULDBLOCK, HeadFailure::readError}, {EINTR, HeadFailure::readError},
    };
    for (const auto& [error, failure] : cases) EXPECT_EQ(platform::files::headFailureOf(error), failure) << error;
}

}  // namespace
