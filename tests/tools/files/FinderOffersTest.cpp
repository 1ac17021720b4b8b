// SPDX-License-Identifier: GPL-3.0-or-later
// What the finders offer, on a real home through the real guard and engine: one table, one row per
// file, for the duplicate finder and Large Files alike. A Trash and the trees tools made (virtual
// environments, node_modules, a Git work tree's .git, a snap's folder, an SDK, a module cache) are
// read but never offered; the user's own copy is the one kept; files past PATH_MAX are found.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"
#include "support/DeepProtectedLinks.h"
#include "support/LinkedTrashHome.h"
#include "support/SecretFiles.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"
#include "FilesFakes.h"
#include "tools/files/DuplicateFinderService.h"
#include "tools/files/DuplicateFinderViewModel.h"
#include "tools/files/FilesScreenRules.h"
#include "tools/files/LargeFileSearch.h"

namespace {

constexpr qint64 kMinimum = 64 * 1024;

QByteArray contentOf(char kind, qint64 bytes = 200 * 1024) {
    QByteArray content(bytes, kind);
    content.prepend(QByteArray("content ") + kind);
    return content;
}

// Writes `content` at `relative` below `root`, made one folder at a time relative to its parent so
// the path may be longer than PATH_MAX; `daysOld` sets its modification time back.
QString put(const QString& root, const QString& relative, const QByteArray& content, int daysOld = 0) {
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
    const QStringList parts = relative.split('/');
    for (qsizetype i = 0; i + 1 < parts.size() && fd >= 0; ++i) {
        const QByteArray name = QFile::encodeName(parts[i]);
        ::mkdirat(fd, name.constData(), 0755);
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
    }
    EXPECT_GE(fd, 0) << relative.toStdString();
    const QByteArray name = QFile::encodeName(parts.last());
    const int file = ::openat(fd, name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_EQ(::write(file, content.constData(), size_t(content.size())), content.size());
    if (daysOld > 0) {
        const timespec when{time(nullptr) - daysOld * 86400, 0};
        const timespec times[2]{when, when};
        ::futimens(file, times);
    }
    ::close(file);
    ::close(fd);
    return root + "/" + relative;
}

bool existsAt(const QString& root, const QString& relative) {
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
    const QStringList parts = relative.split('/');
    for (qsizetype i = 0; i + 1 < parts.size() && fd >= 0; ++i) {
        const int next = ::openat(fd, QFile::encodeName(parts[i]).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        ::close(fd);
        fd = next;
    }
    if (fd < 0) return false;
    struct stat st {};
    const bool found = ::fstatat(fd, QFile::encodeName(parts.last()).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    ::close(fd);
    return found;
}

// 24 folders of 245-byte names: far past PATH_MAX.
QString deepFolder() {
    QStringList levels;
    for (int i = 0; i < 24; ++i) levels << QString(243, QChar('a' + i % 26)) + QString::number(10 + i);
    return "Downloads/" + levels.join('/');
}

// One file of a finder table: where it is and what each finder makes of it.
struct Row {
    const char* kind;       // the class of place
    QString path;           // below the home folder
    char content;           // files of one letter hold the same bytes
    int daysOld;
    bool offeredAsCopy;     // ticked in a duplicate group
    bool inDuplicates;      // in any duplicate group
    bool inLargeFiles;
    QByteArray bytes = {};  // what it holds, where the letter does not say it
};

// What both finders offer below `home` through `guard`, each row's answer checked.
struct Offers {
    LargeFilesFound large;
    QList<ScannedItem> copies;  // every ticked file
};

Offers checkOffers(const QString& home, SafetyGuard& guard, const QList<Row>& rows) {
    const QList<DuplicateGroup> groups = DuplicateFinderService(guard, 3).scanDuplicates(home, {});
    Offers offers{searchLargeFiles(largeFileSearchRoots(home, {}), {kMinimum, 1000, 10'000'000}, guard), {}};
    QSet<QString> grouped;
    QSet<QString> ticked;
    for (const DuplicateGroup& group : groups)
        for (const ScannedItem& file : group.files) {
            grouped << file.path.mid(home.size() + 1);
            if (file.isSelected) {
                ticked << file.path.mid(home.size() + 1);
                offers.copies << file;
            }
        }
    QSet<QString> listed;
    for (const ScannedItem& item : offers.large.items) listed << item.path.mid(home.size() + 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(grouped.contains(row.path), row.inDuplicates);
        EXPECT_EQ(ticked.contains(row.path), row.offeredAsCopy);
        EXPECT_EQ(listed.contains(row.path), row.inLargeFiles);
    }
    return offers;
}

}  // namespace

TEST(FinderOffers, NoSoftwareCopyOrTrashEntryIsOfferedAndTheUsersCopyIsKept) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    // The desktop's Trash of this home is the one the platform names.
    const testenv::VariableOverride homeVariable("HOME", QFile::encodeName(home));
    const testenv::VariableOverride dataVariable("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
    const QString deep = deepFolder();
    const QList<Row> rows{
        {"the user's own file", "Documents/data.bin", 'A', 0, false, false, true},
        {"a snap's own folder", "snap/editor/common/data.bin", 'A', 30, false, false, false},
        {"a virtual environment", "venv/lib/python3.11/site-packages/numpy/core.so", 'B', 0, false, false, false},
        {"a second virtual environment", "tools/env2/lib/python3.11/site-packages/numpy/core.so", 'B', 0, false, false, false},
        {"node_modules", "web/node_modules/lodash/lodash.js", 'C', 0, false, false, false},
        {"a second node_modules", "site/node_modules/lodash/lodash.js", 'C', 0, false, false, false},
        {"an SDK", "Android/Sdk/platform-tools/adb", 'D', 0, false, false, false},
        {"the same SDK", "Android/Sdk/build-tools/34.0.0/adb", 'D', 0, false, false, false},
        {"a module cache", "go/pkg/mod/cache/download/example.com/x/@v/v1.0.0.zip", 'E', 0, false, false, false},
        {"the same module cache", "go/pkg/mod/example.com/x@v1.0.0/x.zip", 'E', 0, false, false, false},
        {"a Git work tree's .git", "project/.git/objects/pack/pack-1.pack", 'F', 0, false, false, false},
        {"the user's Trash", ".local/share/Trash/files/film.mkv", 'G', 0, false, false, false},
        {"a volume's Trash", "usb/.Trash-1000/files/song.flac", 'H', 0, false, false, false},
        {"the user's picture", "Pictures/holiday.jpg", 'I', 10, false, true, true},
        {"the user's copy of it", "Pictures/copy of holiday.jpg", 'I', 0, true, true, true},
        // A version manager's installed runtime is a protected place: its removal is refused,
        // so neither finder offers it, and the user's copy of it has no copy left to pair with.
        {"a version manager's Python", ".pyenv/versions/3.12.1/lib/libpython3.12.a", 'K', 10, false, false, false},
        {"the user's copy of that library", "Downloads/libpython3.12.a", 'K', 0, false, false, true},
        {"a file past PATH_MAX", deep + "/movie.bin", 'J', 10, false, true, true},
        {"its copy past PATH_MAX", deep + "/movie copy.bin", 'J', 0, true, true, true},
    };
    for (const Row& row : rows)
        put(home, row.path, contentOf(row.content, row.content == 'G' ? 60 * 1024 * 1024 : 200 * 1024), row.daysOld);
    put(home, "venv/pyvenv.cfg", "home = /usr/bin\n");
    put(home, "tools/env2/pyvenv.cfg", "home = /usr/bin\n");
    put(home, "Android/Sdk/licenses/android-sdk-license", "x");
    put(home, ".local/share/Trash/info/film.mkv.trashinfo", "[Trash Info]\nPath=/home/me/Videos/film.mkv\n");
    put(home, "project/README.md", "# project\n");

    platform::SettingsStore store(scratch / "settings.conf");
    SafetyGuard guard(home, &store);
    const auto [large, copies] = checkOffers(home, guard, rows);
    EXPECT_NE(large.partialNote.indexOf("not listed"), -1) << "what was left out is said: " << large.partialNote.toStdString();

    // Moving every ticked copy to the Trash keeps the user's own files and every software copy.
    TrashEngine engine(guard, home + "/.local/share/Trash");
    const CleanResult moved = engine.removeChosen(copies, ChosenDeletion::toTrash(), true);
    EXPECT_EQ(moved.deletedCount, 2) << "both ticked copies, the deep one included, went";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        if (QString(row.kind).contains("Trash")) continue;
        EXPECT_EQ(existsAt(home, row.path), !row.offeredAsCopy);
    }
}

// A cluster-admin kubeconfig (its client key past the first block read, a user token) and its
// copy, and a key known by its name and its copy: neither finder lists one, so none is ticked,
// while the user's own copies beside them are offered as before. Asked to remove such a file that
// a finder would have ticked, the engine keeps it in both modes, however the screen's override
// stands: only the user's pick of that very file by hand (the disk lens) lets it go.
TEST(FinderOffers, ASecretAndItsCopyAreListedByNeitherFinderNorRemovedUnpicked) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    const QByteArray kubeconfig =
        testenv::kubeconfigOfManyClusters() + "    token: eyJhbGciOiJSUzI1NiIsImtpZCI6IjRmMWMifQ.eyJzdWIiOiJhZG1pbiJ9.c2ln\n";
    const QList<Row> rows{
        {"a cluster-admin kubeconfig", "Documents/clusters/admin.conf", 'K', 10, false, false, false, kubeconfig},
        {"its copy", "Downloads/admin (1).conf", 'K', 0, false, false, false, kubeconfig},
        {"a key known by its name", "Documents/certs/server.key", 'S', 10, false, false, false},
        {"its copy under the same name", "Downloads/server.key", 'S', 0, false, false, false},
        {"the user's picture", "Pictures/holiday.jpg", 'A', 10, false, true, true},
        {"the user's copy of it", "Downloads/holiday (1).jpg", 'A', 0, true, true, true},
    };
    for (const Row& row : rows)
        put(home, row.path, row.bytes.isEmpty() ? contentOf(row.content) : row.bytes, row.daysOld);
    ASSERT_GT(kubeconfig.size(), kMinimum) << "large enough for Large Files";

    platform::SettingsStore store(scratch / "settings.conf");
    SafetyGuard guard(home, &store);
    const auto [large, copies] = checkOffers(home, guard, rows);
    EXPECT_NE(large.partialNote.indexOf("keys) are not listed"), -1) << large.partialNote.toStdString();

    TrashEngine engine(guard, home + "/.local/share/Trash");
    const QString copy = home + "/Downloads/admin (1).conf";
    for (const ChosenDeletion& how :
         {ChosenDeletion::toTrash(), ChosenDeletion::permanently(yesTo(platform::IrreversibleAct::permanentDelete))}) {
        SCOPED_TRACE(DeletionModes::rawValue(how.mode()).toStdString());
        ScannedItem ticked(copy, kubeconfig.size(), false, std::nullopt, ScanCategoryID::largeFiles,
                           SafetyLevel::caution, true);
        const CleanResult kept = engine.removeChosen({ticked}, how, /*allowUserOverride=*/true);
        EXPECT_EQ(kept.deletedCount, 0);
        ASSERT_EQ(kept.itemResults.size(), 1);
        EXPECT_EQ(kept.itemResults.front().reason, CleanItemReason::holdsCredential);
        EXPECT_EQ(kept.itemResults.front().heldCredential, "is a private key");
        EXPECT_TRUE(existsAt(home, "Downloads/admin (1).conf"));
        // Picked by hand in the lens, the very file is the user's to remove.
        ticked.pickedByHand = true;
        EXPECT_EQ(engine.removeChosen({ticked}, how, /*allowUserOverride=*/true).deletedCount, 1);
        EXPECT_FALSE(existsAt(home, "Downloads/admin (1).conf"));
        put(home, "Downloads/admin (1).conf", kubeconfig);
    }
}

// Trees tools made, in the layouts the tools really leave, known by the marks they write, in a home
// whose Trash is a link to Documents (refused as a Trash): no copy inside a tool's tree is offered,
// the user's own copy of a tool's file is never ticked, and Documents is searched as the user's.
TEST(FinderOffers, ToolTreesAreKnownByTheirMarksAndARefusedTrashIsNoTrash) {
    testenv::LinkedTrashHome fx;
    ASSERT_TRUE(fx.linked);
    const QString& home = fx.home;
    const QByteArray cacheTag = "Signature: 8a477f597d28d172789f06886806bc55\n# This file is a cache directory tag.\n";
    const QList<Row> rows{
        // A conda installation: its package cache and an environment hold the same library.
        {"conda's package cache", "miniconda3/pkgs/numpy-1.26.4/lib/core.so", 'A', 20, false, false, false},
        {"a conda environment", "miniconda3/envs/ml/lib/core.so", 'A', 0, false, false, false},
        {"the user's copy of the conda library", "Downloads/core.so", 'A', 5, false, false, true},
        // A Cargo project: its target/ tags itself as a cache.
        {"Cargo's dependency output", "proj/rs/target/debug/deps/libfoo.rlib", 'B', 0, false, false, false},
        {"Cargo's copy of it", "proj/rs/target/debug/libfoo.rlib", 'B', 0, false, false, false},
        {"the user's file beside the build", "proj/rs/assets/logo.png", 'C', 10, false, true, true},
        {"the user's copy of it", "proj/rs/assets/logo copy.png", 'C', 0, true, true, true},
        // A folder with a CACHEDIR.TAG that lacks the signature is the user's.
        {"a folder with an unsigned tag", "Music/mix/song.flac", 'D', 10, false, true, true},
        {"its copy", "Music/mix/song copy.flac", 'D', 0, true, true, true},
        // An Android SDK as sdkmanager leaves it: no platform-tools or build-tools.
        {"an SDK platform", "Android/Sdk/platforms/android-33/android.jar", 'E', 0, false, false, false},
        {"an SDK's command-line tools", "Android/Sdk/cmdline-tools/latest/lib/android.jar", 'E', 0, false, false, false},
        // A Go module cache moved away from ~/go/pkg/mod (GOMODCACHE).
        {"a Go module download", "gomods/cache/download/example.com/x/@v/v1.0.0.zip", 'F', 0, false, false, false},
        {"the unpacked module", "gomods/example.com/x@v1.0.0/x.zip", 'F', 0, false, false, false},
        // A virtual environment whose pyvenv.cfg lies several levels above the file.
        {"deep in a virtual environment", "work/app/env/lib/python3.12/site-packages/pkg/data/model.bin", 'G', 0,
         false, false, false},
        {"the user's copy of the model", "Models/model.bin", 'G', 10, false, false, true},
        // Documents, where the refused Trash leads, holds the user's own files.
        {"the user's picture", "Pictures/a.jpg", 'H', 10, false, true, true},
        {"its copy in Documents", "Documents/a.jpg", 'H', 0, true, true, true},
        {"a large film in Documents", "Documents/film.mkv", 'I', 0, false, false, true},
    };
    for (const Row& row : rows)
        put(home, row.path, contentOf(row.content, row.content == 'I' ? 51 * 1024 * 1024 : 200 * 1024), row.daysOld);
    put(home, "miniconda3/conda-meta/history", "==> 2024-01-01 <==\n");
    put(home, "miniconda3/envs/ml/conda-meta/history", "==> 2024-01-01 <==\n");
    put(home, "proj/rs/Cargo.toml", "[package]\nname = \"rs\"\n");
    put(home, "proj/rs/target/CACHEDIR.TAG", cacheTag);
    put(home, "Music/mix/CACHEDIR.TAG", "a tag of my own\n");
    put(home, "Android/Sdk/licenses/android-sdk-license", "\n24333f8a63b6825ea9c5514f83c2829b004d1fee");
    put(home, "Android/Sdk/platforms/android-33/source.properties", "Pkg.Revision=3\n");
    put(home, "gomods/cache/download/example.com/x/@v/list", "v1.0.0\n");
    put(home, "work/app/env/pyvenv.cfg", "home = /usr/bin\n");

    platform::SettingsStore store(fx.scratch / "settings.conf");
    SafetyGuard guard(home, &store);
    const LargeFilesFound large = checkOffers(home, guard, rows).large;
    EXPECT_EQ(large.partialNote.indexOf("protected"), -1) << large.partialNote.toStdString();

    // A folder the user chose inside a tool's tree is judged with every folder above it.
    const QList<DuplicateGroup> inside = DuplicateFinderService(guard, 3).scanDuplicates(home + "/miniconda3", {});
    EXPECT_TRUE(inside.isEmpty());
    const LargeFilesFound insideLarge = searchLargeFiles({home + "/work/app/env/lib"}, {kMinimum, 1000, 10'000'000}, guard);
    EXPECT_TRUE(insideLarge.items.isEmpty());
}

// A home whose ~/.config is a link into a dotfiles repository and whose Google folder there is a
// link again: the IDEs' versioned settings are protected places by their real paths, so neither
// finder offers them, while the user's own folders that only start like them are searched.
TEST(FinderOffers, AProtectedPlaceInTheUsersDotfilesIsOfferedByNeitherFinder) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    const QList<Row> rows{
        {"an IDE's plug-in", "dotfiles-config/JetBrains/IdeaIC2024.2/plugins/a.jar", 'A', 10, false, false, false},
        {"the same plug-in of an earlier version", "dotfiles-config/JetBrains/IdeaIC2024.1/plugins/a.jar", 'A', 0, false,
         false, false},
        {"Android Studio's plug-in through a linked folder", "dotfiles/Google/AndroidStudio2024.1/plugins/b.jar", 'B', 10,
         false, false, false},
        {"the same of an earlier version", "dotfiles/Google/AndroidStudio2023.3/plugins/b.jar", 'B', 0, false, false,
         false},
        {"a font the user builds", "dotfiles-config/JetBrainsMono-font-src/out/font.ttf", 'C', 10, false, true, true},
        {"its copy", "dotfiles-config/JetBrainsMono-font-src/font.ttf", 'C', 0, true, true, true},
        {"the user's add-ons", "dotfiles-config/blender-addons-dev/pack.zip", 'D', 0, false, false, true},
    };
    for (const Row& row : rows) put(home, row.path, contentOf(row.content), row.daysOld);
    ASSERT_TRUE(QFile::link(home + "/dotfiles-config", home + "/.config"));
    ASSERT_TRUE(QFile::link(home + "/dotfiles/Google", home + "/dotfiles-config/Google"));

    platform::SettingsStore store(scratch / "settings.conf");
    SafetyGuard guard(home, &store);
    checkOffers(home, guard, rows);
    // Chosen as the folder to search, the dotfiles give up nothing of the IDEs either.
    EXPECT_TRUE(DuplicateFinderService(guard, 3).scanDuplicates(home + "/dotfiles", {}).isEmpty());
    EXPECT_TRUE(searchLargeFiles({home + "/dotfiles"}, {kMinimum, 1000, 10'000'000}, guard).items.isEmpty());
}

// Searched from each folder holding where the links lead, neither finder offers anything but the
// files `isUsersOwn` calls the user's.
static void expectHoldersOfferOnly(const QString& home, SafetyGuard& guard,
                                   const std::function<bool(const QString&)>& isUsersOwn) {
    for (const char* folder : {"keys", "vault", "dotfiles"}) {
        SCOPED_TRACE(folder);
        for (const DuplicateGroup& group : DuplicateFinderService(guard, 3).scanDuplicates(home + "/" + folder, {}))
            for (const ScannedItem& file : group.files) EXPECT_TRUE(isUsersOwn(file.path)) << file.path.toStdString();
        for (const ScannedItem& item : searchLargeFiles({home + "/" + folder}, {kMinimum, 1000, 10'000'000}, guard).items)
            EXPECT_TRUE(isUsersOwn(item.path)) << item.path.toStdString();
    }
}

// Links inside the protected places lead out of them (an SSH key, GnuPG's private keys, an editor's
// settings file, an IDE's version folder): where they lead is protected by its real path, so
// neither finder offers it, searched from the home or from the folder that holds it, while the
// user's own files beside it are offered as before.
TEST(FinderOffers, WhereALinkInsideAProtectedPlaceLeadsIsOfferedByNeitherFinder) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    const QList<Row> rows{
        {"an SSH key", "keys/id_ed25519", 'A', 10, false, false, false},
        {"GnuPG's private key", "vault/private-keys/0A1B2C3D4E5F", 'B', 10, false, false, false},
        {"an editor's settings", "dotfiles/vscode/settings.json", 'C', 10, false, false, false},
        {"an IDE's index", "dotfiles/idea/idea-index.bin", 'D', 10, false, false, false},
        {"an IDE's options", "dotfiles/idea/options/b.xml", 'E', 10, false, false, false},
        {"the user's copy of those options", "Documents/b.xml", 'E', 0, false, false, true},
        {"the user's own file in the dotfiles", "dotfiles/notes/plan.bin", 'F', 10, false, true, true},
        {"its copy", "Documents/plan.bin", 'F', 0, true, true, true},
    };
    for (const Row& row : rows) put(home, row.path, contentOf(row.content), row.daysOld);
    for (const char* folder : {".ssh", ".gnupg", ".config/Code/User", ".config/JetBrains"})
        ASSERT_TRUE(QDir().mkpath(home + "/" + folder));
    ASSERT_TRUE(QFile::link(home + "/keys/id_ed25519", home + "/.ssh/id_ed25519"));
    ASSERT_TRUE(QFile::link(home + "/vault/private-keys", home + "/.gnupg/private-keys-v1.d"));
    ASSERT_TRUE(QFile::link(home + "/dotfiles/vscode/settings.json", home + "/.config/Code/User/settings.json"));
    ASSERT_TRUE(QFile::link("../../dotfiles/idea", home + "/.config/JetBrains/IdeaIC2024.2"));

    platform::SettingsStore store(scratch / "settings.conf");
    SafetyGuard guard(home, &store);
    checkOffers(home, guard, rows);
    // Chosen as the folder to search, the holders give up nothing of what the links reach.
    expectHoldersOfferOnly(home, guard, [](const QString& path) { return path.contains("/notes/"); });
}

// Every link of a protected place counts, however deep or late: a key four levels below ~/.ssh, a
// host's settings five, a keyring's trust database after 2,500 files, an editor's snippet after
// 2,100 history entries. Neither finder offers where they lead, searched from the home or from the
// folder holding it; the user's own files beside them are offered as before.
TEST(FinderOffers, WhereALinkDeepOrLateInAProtectedPlaceLeadsIsOfferedByNeitherFinder) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    const QList<Row> rows{
        {"an SSH key four levels down", "keys/deepkey", 'A', 10, false, false, false},
        {"a host's settings five levels down", "dotfiles/ssh-eu/config", 'B', 10, false, false, false},
        {"a trust database after 2,500 files", "vault/trust.bin", 'C', 10, false, false, false},
        {"an editor's snippet after 2,100 entries", "dotfiles/code/go.json", 'D', 10, false, false, false},
        {"the user's copy of the key", "Documents/deepkey.bak", 'A', 0, false, false, true},
        {"the user's own file beside the key", "keys/notes.bin", 'F', 10, false, true, true},
        {"its copy", "Documents/notes.bin", 'F', 0, true, true, true},
    };
    for (const Row& row : rows) put(home, row.path, contentOf(row.content), row.daysOld);
    ASSERT_TRUE(testenv::layDeepProtectedLinks(home));

    platform::SettingsStore store(scratch / "settings.conf");
    SafetyGuard guard(home, &store);
    checkOffers(home, guard, rows);
    expectHoldersOfferOnly(home, guard, [](const QString& path) { return path.endsWith("/notes.bin"); });
}

// A system folder is not searched, and the screen says so rather than "no duplicates".
TEST(FinderOffers, ASystemFolderIsSaidToBeNotSearched) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    platform::SettingsStore store(scratch / "settings.conf");
    SafetyGuard guard(home, &store);
    EXPECT_FALSE(guard.isSystemFolder(home));
    EXPECT_FALSE(guard.isSystemFolder(scratch.path()));

    filestest::FakeWorld world;
    QStringList searched;
    DuplicateFinderViewModel::Dependencies deps;
    deps.scan = [&searched](const QString& folder, const DuplicateFinderService::ProgressHandler&) {
        searched << folder;
        return QList<DuplicateGroup>{};
    };
    deps.folderOf = [home](DuplicateScanTarget) { return home; };
    deps.environment = world.environment();
    deps.services = world.services();
    deps.isSystemFolder = [&guard](const QString& folder) { return guard.isSystemFolder(folder); };
    DuplicateFinderViewModel vm(deps);
    for (const QString& folder : {QStringLiteral("/usr/share"), QStringLiteral("/etc")}) {
        SCOPED_TRACE(folder.toStdString());
        vm.chooseFolder(folder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
        EXPECT_TRUE(vm.searchedSystemFolder());
        EXPECT_EQ(FilesScreenRules::duplicateEmptyTitle(vm.targetName(), vm.searchedSystemFolder()),
                  "System folders are not searched: " + vm.targetName() + " holds the system's own files");
    }
    EXPECT_TRUE(searched.isEmpty()) << "a system folder is not walked";
    vm.chooseFolder(home);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading(); }, 5000));
    EXPECT_FALSE(vm.searchedSystemFolder());
    EXPECT_EQ(searched, QStringList{home});
}

namespace {

// A hostile home whose protected place holds more than the guard reads for its links keeps every
// file, and both finders say why instead of calling the folder tidy; within the bound again, the
// copies are listed and nothing is said.
TEST(FinderOffers, APlacePastTheLinkSearchBoundIsSaidByBothFinders) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    for (int i = 0; i < 300; ++i) put(home, QString(".gnupg/aaa/entry-%1").arg(i), "x");
    put(home, "Documents/film.bin", contentOf('A'));
    put(home, "Documents/film copy.bin", contentOf('A'));
    platform::SettingsStore store(scratch / "settings.conf");
    SafetyGuard guard(home, &store);
    DuplicateFinderService service(guard, 2);

    filestest::FakeWorld world;
    DuplicateFinderViewModel::Dependencies deps;
    deps.scan = [&service](const QString& folder, const DuplicateFinderService::ProgressHandler& progress) {
        return service.findDuplicates(folder, progress);
    };
    deps.folderOf = [home](DuplicateScanTarget) { return home; };
    deps.environment = world.environment();
    deps.services = world.services();
    deps.isSystemFolder = [](const QString&) { return false; };
    DuplicateFinderViewModel vm(deps);

    guard.setLinkSearchEntries(200);
    const DuplicatesFound found = service.findDuplicates(home, {});
    EXPECT_TRUE(found.groups.isEmpty());
    EXPECT_TRUE(found.linksUnread.contains("~/.gnupg")) << found.linksUnread.toStdString();
    vm.chooseFolder(home);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading() && vm.lastScannedDate().has_value(); }, 10000));
    EXPECT_TRUE(vm.groups().isEmpty());
    EXPECT_EQ(vm.keptOutNote(), found.linksUnread);
    EXPECT_EQ(FilesScreenRules::duplicateEmptyTitle(vm.targetName(), false, !vm.keptOutNote().isEmpty()),
              "No duplicate files listed in " + vm.targetName());
    EXPECT_EQ(FilesScreenRules::duplicateEmptyMessage(vm.keptOutNote()), found.linksUnread);
    const LargeFilesFound large = searchLargeFiles(largeFileSearchRoots(home, {}), {kMinimum, 1000, 10'000'000}, guard);
    EXPECT_TRUE(large.items.isEmpty());
    EXPECT_TRUE(large.partialNote.contains(found.linksUnread)) << large.partialNote.toStdString();

    guard.setLinkSearchEntries(SafetyGuard::kLinkSearchEntries);
    vm.scanDuplicates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vm.isLoading() && vm.groups().size() == 1; }, 10000));
    EXPECT_TRUE(vm.keptOutNote().isEmpty());
}

}  // namespace
