// SPDX-License-Identifier: GPL-3.0-or-later
// The entries the centre stage shows: kind filter, name search, sort, and the kind search below
// the folder with its cache.

#include <gtest/gtest.h>

#include <QLocale>

#include <QFile>
#include <sys/stat.h>

#include "DiskLensFixture.h"
#include "tools/disklens/DiskLensFiltering.h"
#include "tools/disklens/DiskLensMediaSearch.h"

using namespace disklenstest;

namespace {

DiskNode::Ptr node(const QString& path, bool dir, qint64 size, std::optional<QDateTime> date = std::nullopt) {
    return DiskNode::create(path, dir, size, 1, date);
}

QStringList names(const QList<DiskNode::Ptr>& nodes) {
    QStringList out;
    for (const auto& n : nodes) out << n->name;
    return out;
}

}  // namespace

TEST(DiskLensFiltering, SearchAndSortFollowTheirRules) {
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    const QList<DiskNode::Ptr> items{node("/f/beta.txt", false, 10, t0),
                                     node("/f/Alpha", true, 30),
                                     node("/f/alpha.pdf", false, 30, t0.addDays(1)),
                                     node("/f/Gamma", true, 5, t0.addDays(-1)),
                                     node("/f/delta.bin", false, 10, t0)};
    struct Case {
        QString query;
        DiskSortMode mode;
        QStringList expected;
    } cases[] = {
        {"", DiskSortMode::bySize, {"Alpha", "alpha.pdf", "beta.txt", "delta.bin", "Gamma"}},  // equal sizes keep order
        {"   ", DiskSortMode::bySize, {"Alpha", "alpha.pdf", "beta.txt", "delta.bin", "Gamma"}},
        {" ALPHA\t", DiskSortMode::bySize, {"Alpha", "alpha.pdf"}},
        {"f/", DiskSortMode::bySize, {}},  // the name is searched, not the path
        {"", DiskSortMode::byFolder, {"Alpha", "Gamma", "alpha.pdf", "beta.txt", "delta.bin"}},
        {"", DiskSortMode::byAge, {"alpha.pdf", "beta.txt", "delta.bin", "Gamma", "Alpha"}},  // undated last
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(DiskLensFiltering::applySearchAndSort(items, c.query, c.mode)), c.expected)
            << c.query.toStdString() << " / " << DiskSortModes::rawValue(c.mode).toStdString();
    }
}

TEST(DiskLensFiltering, AllAndFolderKindsShowTheFoldersOwnEntries) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    EXPECT_EQ(fx.names(fx.vm->filteredChildren()), (QStringList{"big.bin", "Documents", "Pictures", "Music"}));
    fx.vm->setFileTypeFilter(DiskFileType::folder);
    EXPECT_FALSE(fx.vm->isFilteringMedia());
    EXPECT_EQ(fx.names(fx.vm->filteredChildren()), (QStringList{"Documents", "Pictures", "Music"}));
    // An application bundle is a folder, so the folder kind keeps it.
    const auto bundle = DiskNode::create("/x/Tool.app", true, 1, 1);
    EXPECT_EQ(names(DiskLensFiltering::entriesOfKind({bundle}, DiskFileType::folder)), (QStringList{"Tool.app"}));
    EXPECT_EQ(fx.indexQueries, 0);
}

TEST(DiskLensFiltering, AFileKindShowsImmediateMatchesThenEveryMatchBelow) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    fx.vm->zoomInto(fx.child(fx.vm->rootNode(), "Documents"));
    ASSERT_TRUE(fx.waitIdle());
    fx.vm->setFileTypeFilter(DiskFileType::pdf);
    // report.pdf is a direct entry: shown at once, no discovery state.
    EXPECT_EQ(fx.names(fx.vm->filteredChildren()), (QStringList{"report.pdf"}));
    EXPECT_FALSE(fx.vm->isFilteringMedia());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.vm->filteredChildren().size() == 3; }, 5000));
    EXPECT_EQ(fx.names(fx.vm->filteredChildren()), (QStringList{"report.pdf", "b.pdf", "a.pdf"}));
    EXPECT_EQ(fx.indexQueries, 1);  // the index was asked first, and answered nothing

    // Second visit: from the cache, no search.
    fx.vm->setFileTypeFilter(DiskFileType::all);
    fx.vm->setFileTypeFilter(DiskFileType::pdf);
    EXPECT_EQ(fx.vm->filteredChildren().size(), 3);
    QTest::qWait(50);
    EXPECT_EQ(fx.indexQueries, 1);
}

TEST(DiskLensFiltering, NoImmediateMatchShowsTheDiscoveryStateUntilTheSearchEnds) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    fx.vm->setFileTypeFilter(DiskFileType::image);
    EXPECT_TRUE(fx.vm->filteredChildren().isEmpty());
    EXPECT_TRUE(fx.vm->isFilteringMedia());
    // Typing while the search runs starts no second search for the same folder and kind.
    fx.vm->setSearchQuery("p");
    fx.vm->setSearchQuery("");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm->isFilteringMedia(); }, 5000));
    EXPECT_EQ(fx.names(fx.vm->filteredChildren()), (QStringList{"photo.png", "c.jpg"}));
    EXPECT_EQ(fx.indexQueries, 1);
}

TEST(DiskLensFiltering, AResultForAKindNoLongerChosenIsNeitherShownNorCached) {
    Fixture fx;
    ASSERT_TRUE(fx.loadHome());
    fx.vm->setFileTypeFilter(DiskFileType::image);
    fx.vm->setFileTypeFilter(DiskFileType::all);
    QTest::qWait(200);
    EXPECT_EQ(fx.vm->filteredChildren().size(), 4);
    EXPECT_FALSE(fx.vm->isFilteringMedia());
    fx.vm->setFileTypeFilter(DiskFileType::image);  // not cached: a new search
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.vm->isFilteringMedia(); }, 5000));
    EXPECT_EQ(fx.indexQueries, 2);
}

// What a Linux user calls an application: bundles, AppImages, .desktop launchers and Flatpak app
// folders, below the folder and in its hidden folders, never in the Trash; `other` has no search.
TEST(DiskLensFiltering, TheAppsKindFindsWhatLinuxCallsApplications) {
    testenv::ScratchDir dir;
    dir.makeDir("f/Tool.app/Contents");
    dir.writeFile("f/sub/Inner.app/x", 1);
    dir.writeFile("f/Tools/Editor.AppImage", 9000);
    dir.writeFile("f/.local/share/applications/chat.desktop", 200);
    dir.writeFile("f/.local/share/flatpak/app/org.gimp.GIMP/current/active/files/bin/gimp", 30000);
    dir.writeFile("f/.local/share/Trash/files/old.desktop", 10);
    dir.writeFile("f/README", 5);
    dir.writeFile("f/sub/LICENSE", 5);
    const auto folder = DiskNode::create(dir / "f", true, 0, 0);
    folder->children = {DiskNode::create(dir / "f/Tool.app", true, 0, 1), DiskNode::create(dir / "f/README", false, 5, 1),
                        DiskNode::create(dir / "f/sub", true, 6, 1)};
    int asked = 0;
    auto index = [&](const QString&, const QString&) -> std::optional<QByteArray> {
        ++asked;
        return std::nullopt;
    };
    auto found = DiskLensMediaSearch::collectMatchingFiles(folder->url, folder->children, DiskFileType::app, index).files;
    QStringList got = names(found);
    got.sort();
    EXPECT_EQ(got, (QStringList{"Editor.AppImage", "Inner.app", "Tool.app", "chat.desktop", "org.gimp.GIMP"}));
    for (const auto& n : found) {
        if (n->name == "org.gimp.GIMP") {
            EXPECT_TRUE(n->isDirectory);
            EXPECT_GE(n->size, 30000);  // the whole app, as one item
        }
    }
    found = DiskLensMediaSearch::collectMatchingFiles(folder->url, folder->children, DiskFileType::other, index).files;
    EXPECT_EQ(names(found), (QStringList{"README"}));
    EXPECT_EQ(asked, 1);  // `other` has no query and no walk
}

// Without an index, the walk runs however many matches the folder itself shows.
TEST(DiskLensFiltering, ManyMatchesInTheFolderStillWalkBelowWithoutAnIndex) {
    testenv::ScratchDir dir;
    std::vector<DiskNode::Ptr> shown;
    for (int i = 0; i < 5; ++i) shown.push_back(DiskNode::create(dir.writeFile(QString("f/top%1.pdf").arg(i), 100), false, 100, 1));
    for (int i = 0; i < 20; ++i) dir.writeFile(QString("f/below/deeper/b%1.pdf").arg(i), 100);
    auto none = [](const QString&, const QString&) -> std::optional<QByteArray> { return std::nullopt; };
    const auto found = DiskLensMediaSearch::collectMatchingFiles(dir / "f", shown, DiskFileType::pdf, none).files;
    EXPECT_EQ(found.size(), 25);
}

TEST(DiskLensFiltering, TheSearchUsesIndexOutputAndWalksOnlyWhenItFoundLittle) {
    testenv::ScratchDir dir;
    for (int i = 0; i < 6; ++i) dir.writeFile(QString("f/pics/p%1.png").arg(i), 10 + i);
    dir.writeFile("f/node_modules/skip.png", 1);
    dir.writeFile("f/Caches/skip.png", 1);
    dir.writeFile("f/Bundle.app/Contents/Info.plist", 1);
    dir.writeFile("f/Bundle.app/Contents/Resources/skip.png", 1);
    // A dot-folder is searched like any other, and a folder named like a bundle without a
    // bundle's layout (a project's web.app) is an ordinary folder.
    dir.writeFile("f/.hidden/hidden.png", 1);
    dir.writeFile("f/web.app/inside.png", 1);
    // The index names five real files (one twice, one gone, one folder): more than four, so no walk.
    QByteArray output;
    for (int i = 0; i < 5; ++i) output += (dir / QString("f/pics/p%1.png\n").arg(i)).toUtf8();
    output += (dir / "f/pics/p0.png\n").toUtf8() + (dir / "f/pics/gone.png\n").toUtf8() + (dir / "f/pics\n").toUtf8();
    auto index = [&](const QString&, const QString&) -> std::optional<QByteArray> { return output; };
    auto found = DiskLensMediaSearch::collectMatchingFiles(dir / "f", {}, DiskFileType::image, index).files;
    EXPECT_EQ(found.size(), 5);  // the index answered: its answer stands
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(dir / "f/pics/p0.png").constData(), &st), 0);
    EXPECT_EQ(found.front()->size, qint64(st.st_blocks) * 512);
    EXPECT_FALSE(found.front()->parent.lock());

    // Nothing from the index: the walk finds the pictures and skips the excluded folders.
    auto none = [](const QString&, const QString&) -> std::optional<QByteArray> { return std::nullopt; };
    found = DiskLensMediaSearch::collectMatchingFiles(dir / "f", {}, DiskFileType::image, none).files;
    QStringList got = names(found);
    got.sort();
    EXPECT_EQ(got, (QStringList{"hidden.png", "inside.png", "p0.png", "p1.png", "p2.png", "p3.png", "p4.png", "p5.png"}));
}

// The search stops at its cap and says so; exactly the cap's number of matches is a whole answer.
TEST(DiskLensFiltering, TheSearchStopsAtTwoThousandFilesAndSaysMoreWereLeftOut) {
    testenv::ScratchDir dir;
    const int cap = DiskLensMediaSearch::kResultCap;
    for (int i = 0; i < cap; ++i) dir.writeFile(QString("f/%1/x%2.txt").arg(i % 10).arg(i), 0);
    auto none = [](const QString&, const QString&) -> std::optional<QByteArray> { return std::nullopt; };
    auto found = DiskLensMediaSearch::collectMatchingFiles(dir / "f", {}, DiskFileType::document, none);
    EXPECT_EQ(found.files.size(), cap);
    EXPECT_FALSE(found.cut);

    // One more, inside a dot-folder behind other entries.
    for (int i = 0; i < 50; ++i) dir.writeFile(QString("f/.deep/x%1.bin").arg(i), 0);
    dir.writeFile("f/.deep/last.txt", 0);
    found = DiskLensMediaSearch::collectMatchingFiles(dir / "f", {}, DiskFileType::document, none);
    EXPECT_EQ(found.files.size(), cap);
    EXPECT_TRUE(found.cut);

    // The index's answer is cut the same way.
    QByteArray output;
    for (int i = 0; i < cap; ++i) output += (dir / QString("f/%1/x%2.txt\n").arg(i % 10).arg(i)).toUtf8();
    auto index = [&](const QString&, const QString&) -> std::optional<QByteArray> { return output; };
    EXPECT_FALSE(DiskLensMediaSearch::collectMatchingFiles(dir / "f", {}, DiskFileType::document, index).cut);
    output += (dir / "f/.deep/last.txt\n").toUtf8();
    EXPECT_TRUE(DiskLensMediaSearch::collectMatchingFiles(dir / "f", {}, DiskFileType::document, index).cut);
}
