// SPDX-License-Identifier: GPL-3.0-or-later
// The right panel's rules: the safety badge, the item's facts, the dock's action and dialog, the
// capacity card and the quick-win folders.

#include <gtest/gtest.h>

#include "DiskLensFixture.h"
#include "style/Color.h"
#include "tools/disklens/DiskLensScreenRules.h"
#include "tools/disklens/DiskNodeListModel.h"
#include "tools/disklens/DiskTreeEdits.h"
#include "tools/disklens/InspectorRules.h"
#include "style/Formatters.h"
#include "support/SentenceNames.h"

#include <QDir>
#include <QTemporaryDir>
#include <unistd.h>

namespace I = InspectorRules;
namespace R = DiskLensScreenRules;

namespace {
SafetyEvaluation verdict(SafetyTier tier, SafetyStatusCategory status) {
    return {tier, status, false, false, "Headline", "Why", "Recreation", "Risk"};
}
}  // namespace

TEST(InspectorRules, TheSafetyBadgeFollowsTheTierAndStatus) {
    struct Case {
        SafetyTier tier;
        SafetyStatusCategory status;
        QString icon;
        QColor color;
        QString subtitle;
    } cases[] = {
        {SafetyTier::systemLocked, SafetyStatusCategory::systemProtected, "lock.shield.fill", Color::appRed(), "Why"},
        {SafetyTier::projectWork, SafetyStatusCategory::projectSource, "exclamationmark.octagon.fill", Color::appRed(), "Why"},
        {SafetyTier::projectWork, SafetyStatusCategory::projectConfig, "exclamationmark.octagon.fill", Color::hex(u"FF9500"), "Why"},
        {SafetyTier::userDocument, SafetyStatusCategory::personalFile, "doc.badge.gearshape.fill", Color::hex(u"0A84FF"), "Risk"},
        {SafetyTier::verifiedCache, SafetyStatusCategory::disposableCache, "checkmark.shield.fill", Color::appGreen(), "Why"},
    };
    for (const auto& c : cases) {
        const auto badge = I::safetyBadge(verdict(c.tier, c.status));
        EXPECT_EQ(badge.icon, c.icon);
        EXPECT_EQ(badge.color, c.color);
        EXPECT_EQ(badge.title, "Headline");
        EXPECT_EQ(badge.subtitle, c.subtitle);
    }
}

TEST(InspectorRules, FactsOfFilesAndFolders) {
    const auto folder = DiskNode::create("/h/Stuff", true, 3000, 1);
    const auto pdf = DiskNode::create("/h/Stuff/report.pdf", false, 1000, 2);
    const auto bare = DiskNode::create("/h/Stuff/README", false, 0, 2);
    const auto sub = DiskNode::create("/h/Stuff/sub", true, 2000, 2);
    folder->children = {sub, pdf, bare};
    for (const auto& c : folder->children) c->parent = folder;
    EXPECT_EQ(I::typeText(*folder), "Folder / Directory");
    EXPECT_EQ(I::typeText(*DiskNode::create("/h/Tool.app", true, 1, 1)), "Folder / Directory");
    EXPECT_EQ(I::typeText(*pdf), "PDF File");
    EXPECT_EQ(I::typeText(*DiskNode::create("/h/a.tar.gz", false, 1, 1)), "GZ File");
    EXPECT_EQ(I::typeText(*bare), "File");
    EXPECT_EQ(I::contentsText(*folder), "3 items (1 folder, 2 files)");
    const auto single = DiskNode::create("/h/One", true, 1000, 1);
    single->children = {DiskNode::create("/h/One/a.txt", false, 1000, 2)};
    EXPECT_EQ(I::contentsText(*single), "1 item (0 folders, 1 file)");
    EXPECT_EQ(I::contentsText(*sub), "0 items (0 folders, 0 files)");
    EXPECT_TRUE(I::showsShareChip(*pdf));
    EXPECT_EQ(I::shareText(*pdf), "33.3%");
    EXPECT_FALSE(I::showsShareChip(*folder));  // a root
    folder->size = 0;
    EXPECT_FALSE(I::showsShareChip(*pdf));
    for (int i = 0; i < 4; ++i) folder->children.push_back(DiskNode::create(QString("/h/Stuff/x%1").arg(i), false, 1, 2));
    EXPECT_EQ(I::largestInside(*folder).size(), 4);
    EXPECT_EQ(I::largestInside(*folder).front(), sub);
    EXPECT_EQ(I::childCountText(*folder), "7 total");
    EXPECT_TRUE(I::largestInside(*pdf).isEmpty());
    EXPECT_EQ(I::modifiedText(*pdf), "");
}

// A folder of more entries than the lens makes rows for is counted whole, as the walk read it,
// before and after one of the entries left without a row is made a row by a search.
TEST(InspectorRules, TheContentsOfAFolderOfManyEntriesAreTheFoldersOwnCounts) {
    disklenstest::Fixture fx;
    constexpr int kFolders = 300;
    constexpr int kFiles = 4700;
    ASSERT_TRUE(QDir().mkpath(fx.at("Crowd")));
    for (int i = 0; i < kFolders; ++i) ASSERT_TRUE(QDir().mkdir(fx.at("Crowd/folder-" + QString::number(i))));
    for (int i = 0; i < kFiles; ++i) {
        QFile file(fx.at("Crowd/file-" + QString::number(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    fx.scratch.writeFile("home/Crowd/folder-7/inside.bin", 9000);  // a folder that is among the rows
    ASSERT_TRUE(fx.loadHome());
    const auto crowd = fx.child(fx.vm->rootNode(), "Crowd");
    ASSERT_TRUE(crowd);
    EXPECT_EQ(I::contentsText(*crowd), "5000 items (300 folders, 4700 files)");  // not listed yet
    crowd->listFromTree(1);
    ASSERT_LT(crowd->children.size(), size_t(kFolders + kFiles));  // only the largest became rows
    EXPECT_EQ(I::contentsText(*crowd), "5000 items (300 folders, 4700 files)");
    ASSERT_TRUE(crowd->childNamed("folder-4"));  // an entry left without a row, made one now
    EXPECT_EQ(I::contentsText(*crowd), "5000 items (300 folders, 4700 files)");
    ASSERT_TRUE(crowd->childNamed("file-4000"));
    EXPECT_EQ(I::contentsText(*crowd), "5000 items (300 folders, 4700 files)");
}

TEST(InspectorRules, TheDockOffersTheRemovalOfTheTierAndMode) {
    using K = I::RemovalKind;
    EXPECT_EQ(I::removalAction(SafetyTier::systemLocked, false, 10).kind, K::notice);
    EXPECT_EQ(I::removalAction(SafetyTier::systemLocked, false, 10).text, "System Protected (Deletion Blocked)");
    const auto project = I::removalAction(SafetyTier::projectWork, true, 5000);
    EXPECT_EQ(project.kind, K::projectButton);
    EXPECT_EQ(project.text, "Delete Project File (5 KB)...");
    EXPECT_EQ(project.background, Color::hex(u"D9381E"));
    // In Trash mode the project button and its warning say the item goes to the Trash.
    EXPECT_EQ(I::removalAction(SafetyTier::projectWork, false, 5000).text, "Move Project File to Trash (5 KB)...");
    const auto trash = I::removalAction(SafetyTier::userDocument, false, 5000);
    EXPECT_EQ(trash.text, "Move to Trash (5 KB)");
    EXPECT_EQ(trash.icon, "trash.fill");
    const auto gone = I::removalAction(SafetyTier::verifiedCache, true, 5000);
    EXPECT_EQ(gone.text, "Permanent Delete (5 KB)");
    EXPECT_EQ(gone.icon, "bolt.slash.fill");

    QTemporaryDir home;
    const I::Seen seen{home.path(), std::nullopt};
    const auto gradle = DiskNode::create(home.path() + "/app/build.gradle", false, 5000, 2);
    const auto projectDialog = I::confirmation(verdict(SafetyTier::projectWork, SafetyStatusCategory::projectConfig),
                                               false, *gradle, seen);
    EXPECT_EQ(projectDialog.title, "Warning: Move Critical Project Item '" + testenv::named("build.gradle") + "' to Trash?");
    EXPECT_EQ(projectDialog.destructiveButton, "Move to Trash Anyway (5 KB)");
    const auto projectForGood = I::confirmation(verdict(SafetyTier::projectWork, SafetyStatusCategory::projectConfig),
                                                true, *gradle, seen);
    EXPECT_EQ(projectForGood.title, "Warning: Delete Critical Project Item '" + testenv::named("build.gradle") + "'?");
    EXPECT_EQ(projectForGood.destructiveButton, "Delete Anyway (5 KB)");
    // The body names what goes, then the guard's warning.
    EXPECT_EQ(projectDialog.message, testenv::named("~/app/build.gradle") +
                                         " will be safely moved to the Trash.\n\nHeadline\n\n\u26A0\uFE0F Why\n\n"
                                         "\U0001F6A8 Recreation");
    EXPECT_EQ(projectForGood.message, testenv::named("~/app/build.gradle") +
                                          " will be permanently deleted immediately to free disk space.\n\nHeadline\n\n"
                                          "\u26A0\uFE0F Why\n\n\U0001F6A8 Recreation");
    const auto text = DiskNode::create(home.path() + "/a.txt", false, 5000, 1);
    const auto trashQuestion = [&] {
        return I::confirmation(verdict(SafetyTier::userDocument, SafetyStatusCategory::personalFile), false, *text, seen);
    };
    const auto trashDialog = trashQuestion();
    EXPECT_EQ(trashDialog.title, "Move '" + testenv::named("a.txt") + "' to Trash?");
    EXPECT_EQ(trashDialog.destructiveButton, "Move to Trash (5 KB)");
    // It names only the applications the guard protects that this home has: none here.
    EXPECT_EQ(trashDialog.message, testenv::named("~/a.txt") + " will be safely moved to the Trash.");
    // Android Studio's settings of one version: Android Studio, and still no DaVinci Resolve.
    ASSERT_TRUE(QDir(home.path()).mkpath(".config/Google/AndroidStudio2024.1"));
    EXPECT_EQ(trashQuestion().message, testenv::named("~/a.txt") + " will be safely moved to the Trash. Projects and "
                                       "configs in Android Studio remain fully intact.");
    ASSERT_TRUE(QDir(home.path()).mkpath(".local/share/DaVinciResolve"));
    EXPECT_EQ(trashQuestion().message, testenv::named("~/a.txt") + " will be safely moved to the Trash. Projects and "
                                       "configs in Android Studio and DaVinci Resolve remain fully intact.");
    const auto permanentDialog =
        I::confirmation(verdict(SafetyTier::userDocument, SafetyStatusCategory::personalFile), true, *text, seen);
    EXPECT_EQ(permanentDialog.title, "Permanently Delete '" + testenv::named("a.txt") + "'?");
    EXPECT_EQ(permanentDialog.destructiveButton, "Delete Permanently (5 KB)");
    EXPECT_EQ(permanentDialog.message, testenv::named("~/a.txt") + " will be permanently deleted immediately to free "
                                       "disk space. Developer configs and projects remain safe.");
    EXPECT_EQ(I::stageToggle(true).text, "Remove from Cleanup Selection");
    EXPECT_EQ(I::stageToggle(false).icon, "plus.circle.fill");
}

// The question's title names the item by its name alone, and a long one is cut by the window: the
// body names in full what goes, whatever the item (a file, a folder with all it holds, a link
// without what it leads to), and the inspector shows a link as a link, with where it leads.
TEST(InspectorRules, TheQuestionsBodyNamesWhatGoesAndALinkIsShownAsALink) {
    disklenstest::Fixture fx;
    const QString longName = "big-hardlinked-file-" + QString(80, u'x') + ".bin";
    fx.scratch.writeFile("home/" + longName, 4000);
    fx.scratch.writeFile("home/dotfiles/config/app/settings.ini", 3000);
    ASSERT_EQ(::symlink("dotfiles/config", QFile::encodeName(fx.at(".config")).constData()), 0);
    ASSERT_TRUE(fx.loadHome());
    const auto root = fx.vm->rootNode();
    const auto file = fx.child(root, longName);
    const auto folder = fx.child(root, "Documents");
    const auto link = fx.child(root, ".config");
    ASSERT_TRUE(file && folder && link);
    const SafetyEvaluation own = verdict(SafetyTier::userDocument, SafetyStatusCategory::personalFile);
    struct Case {
        const char* name;
        DiskNode::Ptr node;
        bool permanent;
        QString body;
    };
    const QString staysAsItIs = ", where it leads, stays as it is.";
    const QList<Case> cases{
        {"a file with a long name", file, false,
         testenv::named("~/" + longName) + " will be safely moved to the Trash."},
        {"a folder", folder, false,
         "The folder " + testenv::named("~/Documents") + " and everything in it will be safely moved to the Trash."},
        {"a folder for good", folder, true,
         "The folder " + testenv::named("~/Documents") + " and everything in it will be permanently deleted "
         "immediately to free disk space. Developer configs and projects remain safe."},
        {"a link", link, false,
         "The link " + testenv::named("~/.config") + " will be safely moved to the Trash; " +
             testenv::named("~/dotfiles/config") + staysAsItIs},
        {"a link for good", link, true,
         "The link " + testenv::named("~/.config") + " will be permanently deleted immediately; " +
             testenv::named("~/dotfiles/config") + staysAsItIs + " Developer configs and projects remain safe."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto question = I::confirmation(own, c.permanent, *c.node, I::seen(*c.node, fx.home));
        EXPECT_EQ(question.message, c.body);
    }

    // The card: a link is neither a file of zero bytes nor its target's kind.
    const I::Seen linkSeen = I::seen(*link, fx.home);
    ASSERT_TRUE(linkSeen.isLink());
    EXPECT_EQ(I::kindChip(*link, linkSeen).label, "LINK");
    EXPECT_EQ(I::kindChip(*link, linkSeen).icon, "link");
    EXPECT_EQ(I::typeText(*link, linkSeen), "Symbolic Link");
    EXPECT_EQ(I::leadsToText(linkSeen), "~/dotfiles/config");
    EXPECT_EQ(I::sizeNote(*link, linkSeen), "The link itself: what it leads to is not counted here.");
    // Anything else is what it was.
    for (const auto& node : {file, folder}) {
        const I::Seen plain = I::seen(*node, fx.home);
        EXPECT_FALSE(plain.isLink());
        EXPECT_EQ(I::leadsToText(plain), "");
        EXPECT_EQ(I::sizeNote(*node, plain), "");
    }
    EXPECT_EQ(I::kindChip(*file, I::seen(*file, fx.home)).label, "FILE");
    EXPECT_EQ(I::kindChip(*folder, I::seen(*folder, fx.home)).label, "FOLDER");
    EXPECT_EQ(I::typeText(*folder, I::seen(*folder, fx.home)), "Folder / Directory");
}

// The grid's cards read a link as the inspector does: a link to a folder, to a file and to nothing
// is a LINK card that says where it leads, with no size of its own; anything else keeps its face.
TEST(InspectorRules, AGridCardShowsALinkAsALinkWithWhereItLeads) {
    disklenstest::Fixture fx;
    fx.scratch.writeFile("home/dotfiles/config/app/settings.ini", 3000);
    ASSERT_EQ(::symlink("dotfiles/config", QFile::encodeName(fx.at(".config")).constData()), 0);
    ASSERT_EQ(::symlink("Documents/report.pdf", QFile::encodeName(fx.at("latest.pdf")).constData()), 0);
    ASSERT_EQ(::symlink("nowhere/missing.txt", QFile::encodeName(fx.at("gone.txt")).constData()), 0);
    ASSERT_EQ(::symlink("/nonexistent-volume/data", QFile::encodeName(fx.at("data")).constData()), 0);
    ASSERT_TRUE(fx.loadHome());
    const auto root = fx.vm->rootNode();
    ASSERT_TRUE(root);
    QList<DiskNode::Ptr> rows;
    for (const auto& node : root->children) rows << node;
    DiskNodeListModel model;
    model.setHome([&] { return fx.home; });
    model.setNodes(rows);
    const auto faceOf = [&](const QString& name) {
        const int row = model.rowOf(fx.at(name));
        EXPECT_GE(row, 0) << name.toStdString();
        const auto node = model.nodeAt(model.index(row));
        return node ? R::cardFace(*node, model.seenAt(model.index(row))) : R::CardFace{};
    };
    const struct Case {
        const char* name;
        QString leadsTo;
    } links[] = {
        {".config", "~/dotfiles/config"},             // a folder
        {"latest.pdf", "~/Documents/report.pdf"},     // a file, whose kind the link is not
        {"gone.txt", "~/nowhere/missing.txt"},        // nothing
        {"data", "/nonexistent-volume/data"},         // outside home
    };
    for (const Case& c : links) {
        SCOPED_TRACE(c.name);
        const R::CardFace face = faceOf(c.name);
        EXPECT_EQ(face.chip, "LINK");
        EXPECT_EQ(face.icon, "link");
        EXPECT_EQ(face.meta, "\u2192 " + c.leadsTo);
        EXPECT_EQ(face.size, "");
        EXPECT_EQ(face.kind, DiskFileType::other);  // not the PDF's red of "latest.pdf"
    }
    // A file and a folder keep their faces.
    const R::CardFace file = faceOf("big.bin");
    EXPECT_EQ(file.chip, "FILE \u2022 BIN");
    EXPECT_EQ(file.icon, DiskFileTypes::iconName(DiskFileType::other));
    EXPECT_EQ(file.size, Formatters::formatBytes(fx.alloc("big.bin")));
    const R::CardFace folder = faceOf("Documents");
    EXPECT_EQ(folder.chip, "FOLDER");
    EXPECT_EQ(folder.meta, "3 items");
    EXPECT_EQ(folder.kind, DiskFileType::folder);
}

TEST(InspectorRules, CapacityIsDfsShareAndUnreadableCapacityIsShownAsUnavailable) {
    const auto c = I::capacity(DiskSpace{1000, 361, 639});
    EXPECT_TRUE(c.available);
    EXPECT_EQ(c.usedPercent, 64);  // 63.9 rounded up, as df prints it
    EXPECT_DOUBLE_EQ(c.fraction, 0.639);
    EXPECT_EQ(c.header, "64% Used");
    EXPECT_EQ(c.used, "639 bytes");
    EXPECT_EQ(c.total, "1 KB");
    // Blocks reserved for root are neither used nor free: 90 used and 270 free is 25 %.
    const auto reserved = I::capacity(DiskSpace{1000, 270, 90});
    EXPECT_EQ(reserved.header, "25% Used");
    EXPECT_DOUBLE_EQ(reserved.fraction, 0.25);
    const auto none = I::capacity(DiskSpace{});
    EXPECT_FALSE(none.available);
    EXPECT_EQ(none.header, "Unavailable");
    EXPECT_EQ(none.total, "Unavailable");
    EXPECT_DOUBLE_EQ(none.fraction, 0);
}

TEST(InspectorRules, QuickWinsAreTheFoldersThatExistAtTheirLinuxPlaces) {
    testenv::ScratchDir dir;
    const QString home = dir.makeDir("home");
    dir.makeDir("home/Downloads");
    dir.makeDir("home/.cache");
    dir.makeDir("home/Videos");
    const auto wins = I::quickWins(home, home + "/Downloads", home + "/Documents", home + "/Videos", home + "/.cache",
                                   [](const QString& p) { return QFileInfo(p).isDir(); });
    QStringList titles, subtitles;
    for (const auto& w : wins) {
        titles << w.title;
        subtitles << w.subtitle;
    }
    EXPECT_EQ(titles, (QStringList{"Downloads", "Caches & Logs", "Videos & Media"}));
    EXPECT_EQ(subtitles, (QStringList{"~/Downloads", "~/.cache", "~/Videos"}));
}

namespace {

// A folder something is mounted on is shown, never entered: its card, its row and the inspector say
// it holds what was not counted, never "0 items" of "Zero KB"; an empty folder beside it still
// says it is empty.
TEST(InspectorRules, AMountedFolderIsNeverShownAsEmpty) {
    const auto home = DiskNode::create("/h", true, 4096, 0);
    const auto mounted = DiskNode::create("/h/media", true, 0, 1);
    mounted->isMountPoint = true;
    const auto empty = DiskNode::create("/h/empty", true, 0, 1);
    home->children = {mounted, empty};
    for (const auto& c : home->children) c->parent = home;
    const I::Seen plain{"/h", std::nullopt};

    const R::CardFace card = R::cardFace(*mounted, plain);
    EXPECT_EQ(card.chip, "FOLDER");
    EXPECT_EQ(card.meta, "Mounted folder, not counted");
    EXPECT_TRUE(card.size.isEmpty());
    EXPECT_EQ(R::itemsText(*mounted), "\u2014");
    EXPECT_EQ(I::contentsText(*mounted), "Mounted here, not read");
    EXPECT_EQ(I::sizeNote(*mounted, plain), "The folder itself: what is mounted on it is not counted here.");

    const R::CardFace emptyCard = R::cardFace(*empty, plain);
    EXPECT_EQ(emptyCard.meta, "0 items");
    EXPECT_EQ(emptyCard.size, empty->formattedSize());
    EXPECT_EQ(R::itemsText(*empty), "0");
    EXPECT_EQ(I::contentsText(*empty), "0 items (0 folders, 0 files)");
    EXPECT_TRUE(I::sizeNote(*empty, plain).isEmpty());
}

}  // namespace

// A file with three names in the home: the walk counts its blocks at one name and none at the
// others. Each name's inspector says why its removal frees nothing (never that the file has
// holes), its question and button say the bytes it frees, and the staged total counts the file
// only once every name is staged, as the removal's own count has it.
TEST(InspectorRules, EveryNameOfAFileWithSeveralNamesSaysWhatItsRemovalFrees) {
    disklenstest::Fixture fx;
    const QString first = fx.scratch.writeFile("home/Shared/a/film.mkv", 2'000'000);
    fx.scratch.makeDir("home/Shared/b");
    fx.scratch.makeDir("home/Shared/c");
    for (const char* other : {"Shared/b/film.mkv", "Shared/c/film.mkv"})
        ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(fx.at(other)).constData()), 0);
    ASSERT_TRUE(fx.loadHome());
    const auto shared = fx.child(fx.vm->rootNode(), "Shared");
    ASSERT_TRUE(shared);
    QList<DiskNode::Ptr> folders, names;
    for (const char* folder : {"a", "b", "c"}) {
        folders << fx.child(shared, folder);
        ASSERT_TRUE(folders.last());
        names << fx.child(folders.last(), "film.mkv");
        ASSERT_TRUE(names.last());
    }
    const qint64 blocks = fx.alloc("Shared/a/film.mkv");
    const SafetyEvaluation own = verdict(SafetyTier::userDocument, SafetyStatusCategory::personalFile);
    int counted = 0;
    for (const auto& name : names) {
        SCOPED_TRACE(name->url.toStdString());
        counted += name->size == blocks ? 1 : 0;
        const I::Seen seen = I::seen(*name, fx.home);
        const QString note = I::sizeNote(*name, seen);
        EXPECT_TRUE(note.endsWith("removing this name frees nothing.")) << note.toStdString();
        EXPECT_FALSE(note.contains("holes"));
        EXPECT_EQ(DiskTreeEdits::freedSize(*name), 0);
        EXPECT_EQ(I::confirmation(own, false, *name, seen).destructiveButton, "Move to Trash (Zero KB)");
        EXPECT_TRUE(I::confirmation(own, true, *name, seen).message.contains(note));
        // A removal that frees nothing promises no space.
        EXPECT_FALSE(I::confirmation(own, true, *name, seen).message.contains("to free disk space"));
    }
    EXPECT_EQ(counted, 1) << "the walk counts the file at one of its names";
    // Each card says the name shares its data: the one whose size holds it, and the ones at Zero KB.
    for (const auto& name : names)
        EXPECT_EQ(R::cardFace(*name, I::seen(*name, fx.home), QDateTime::currentDateTime()).meta,
                  name->size > 0 ? "Shared with other names" : "Counted under another name");

    // Staged: nothing until every name is, then the file once.
    EXPECT_EQ(DiskTreeEdits::freedSize({folders[0], folders[1]}), folders[0]->size + folders[1]->size - blocks);
    EXPECT_EQ(DiskTreeEdits::freedSize(folders), folders[0]->size + folders[1]->size + folders[2]->size);
    EXPECT_EQ(DiskTreeEdits::freedSize({shared}), shared->size);
    EXPECT_EQ(I::sizeNote(*shared, I::seen(*shared, fx.home)), "");
    EXPECT_EQ(DiskTreeEdits::freedSize(names), blocks);
    // A folder holding one name says what it frees.
    EXPECT_TRUE(I::freedNote(*folders[0]).startsWith("Removing it frees ")) << I::freedNote(*folders[0]).toStdString();
}
