// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/DiskNode.h"

namespace {

// Forwards to DiskNode::create with depth defaulting to 0, so a root needs only its path, kind and
// size.
DiskNode::Ptr node(const QString& path, bool dir, qint64 size, int depth = 0) {
    return DiskNode::create(path, dir, size, depth);
}

// Links a child by hand: the parent link is set first, then colorIndex takes the child's position
// among its siblings before it is appended (0 for the first, 1 for the second). The last test
// shows that this parent link does not keep the parent alive.
void adopt(const DiskNode::Ptr& parent, const DiskNode::Ptr& child) {
    child->parent = parent;
    child->colorIndex = int(parent->children.size());
    parent->children.push_back(child);
}

// One row of the classification table: the path, whether the node is a folder, and the kind
// fileType() must return.
struct KindCase {
    const char* path;
    bool isDirectory;
    DiskFileType kind;
};

class DiskFileTypeClassifyTest : public ::testing::TestWithParam<KindCase> {};

// The size 1 plays no part in the kind; the path is streamed so that a failure names its row.
TEST_P(DiskFileTypeClassifyTest, Kind) {
    EXPECT_EQ(node(GetParam().path, GetParam().isDirectory, 1)->fileType(), GetParam().kind) << GetParam().path;
}

// The rows pin these rules: extensions match in any case (JPG, PDF, APP); tar.gz counts as zip;
// .app is an app only for a folder; a leading-dot name is other; an entry directly inside a
// flatpak app folder is an app, while the app folder itself and anything deeper stay folders.
INSTANTIATE_TEST_SUITE_P(Table, DiskFileTypeClassifyTest,
                         ::testing::Values(KindCase{"/a/Photo.JPG", false, DiskFileType::image},
                                           KindCase{"/a/backup.tar.gz", false, DiskFileType::zip},
                                           KindCase{"/a/README", false, DiskFileType::other},
                                           KindCase{"/a/Tool.APP", true, DiskFileType::app},
                                           KindCase{"/a/Tool.app", false, DiskFileType::other},
                                           KindCase{"/a/Photos", true, DiskFileType::folder},
                                           KindCase{"/a/notes.md", false, DiskFileType::document},
                                           KindCase{"/a/report.PDF", false, DiskFileType::pdf},
                                           KindCase{"/a/main.rs", false, DiskFileType::code},
                                           KindCase{"/a/song.flac", false, DiskFileType::audio},
                                           KindCase{"/a/clip.m2ts", false, DiskFileType::video},
                                           KindCase{"/a/.profile", false, DiskFileType::other},
                                           KindCase{"/a/Krita.AppImage", false, DiskFileType::app},
                                           KindCase{"/h/.local/share/applications/chat.desktop", false, DiskFileType::app},
                                           KindCase{"/h/.local/share/flatpak/app/org.gimp.GIMP", true, DiskFileType::app},
                                           KindCase{"/var/lib/flatpak/app/org.gimp.GIMP", true, DiskFileType::app},
                                           KindCase{"/var/lib/flatpak/app/org.gimp.GIMP/current", true, DiskFileType::folder},
                                           KindCase{"/var/lib/flatpak/app", true, DiskFileType::folder}));

// fromRawValue matches case-sensitively: "Archives" gives zip and "archives" gives nothing.
TEST(DiskFileType, TablesAndLookups) {
    EXPECT_EQ(DiskFileTypes::allCases().size(), 11);
    EXPECT_EQ(DiskFileTypes::fromRawValue("Archives"), DiskFileType::zip);
    EXPECT_FALSE(DiskFileTypes::fromRawValue("archives").has_value());
    EXPECT_EQ(DiskFileTypes::label(DiskFileType::zip), "ZIP / ARCHIVE");
    EXPECT_EQ(DiskFileTypes::iconName(DiskFileType::code), "chevron.left.forwardslash.chevron.right");
    EXPECT_EQ(DiskFileTypes::badgeColor(DiskFileType::pdf), QColor(0xF4, 0x3F, 0x5E));
    // Expected extension counts per kind; all, folder and other have none. The loop also checks
    // that no extension belongs to two kinds, and that a spotlight query exists for exactly the
    // kinds that have extensions.
    const std::map<DiskFileType, int> counts = {{DiskFileType::pdf, 1},   {DiskFileType::document, 19},
                                                {DiskFileType::image, 18}, {DiskFileType::video, 12},
                                                {DiskFileType::audio, 9},  {DiskFileType::code, 27},
                                                {DiskFileType::zip, 11},   {DiskFileType::app, 3},
                                                {DiskFileType::all, 0},    {DiskFileType::folder, 0},
                                                {DiskFileType::other, 0}};
    QSet<QString> seen;
    for (auto [type, count] : counts) {
        const auto& set = DiskFileTypes::matchingExtensions(type);
        EXPECT_EQ(set.size(), count) << DiskFileTypes::rawValue(type).toStdString();
        for (const QString& ext : set) {
            EXPECT_FALSE(seen.contains(ext)) << "shared extension " << ext.toStdString();
            seen.insert(ext);
        }
        const bool hasQuery = DiskFileTypes::spotlightQuery(type).has_value();
        EXPECT_EQ(hasQuery, count > 0);
    }
    EXPECT_EQ(*DiskFileTypes::spotlightQuery(DiskFileType::app),
              "kMDItemContentTypeTree == 'com.apple.application-bundle' || kMDItemFSName == '*.app'c");
    EXPECT_EQ(DiskFileTypes::spotlightQuery(DiskFileType::document)->count("kMDItemFSName"), 13);
}

// "." and ".." are resolved and the trailing slash is dropped, so "/Users/me/./a/../b/" becomes
// "/Users/me/b" named "b", while the root keeps "/" as its name. Two nodes of one path share an id
// but remain separate objects.
TEST(DiskNode, StandardisesTheLocation) {
    const auto n = node("/Users/me/./a/../b/", true, 0);
    EXPECT_EQ(n->id, "/Users/me/b");
    EXPECT_EQ(n->name, "b");
    EXPECT_EQ(node("/", true, 0)->name, "/");
    const auto twin = node("/Users/me/b", true, 0);
    EXPECT_EQ(twin->id, n->id);
    EXPECT_NE(twin.get(), n.get());
}

// A node with no parent gives 1.0, and so does a child whose parent has size 0, so there is no
// division by zero. Once the root is 100, a child of 25 gives 0.25.
TEST(DiskNode, PercentageOfParent) {
    const auto root = node("/r", true, 0);
    EXPECT_DOUBLE_EQ(root->percentageOfParent(), 1.0);
    const auto child = node("/r/c", false, 25, 1);
    adopt(root, child);
    EXPECT_DOUBLE_EQ(child->percentageOfParent(), 1.0);  // parent size 0
    root->size = 100;
    EXPECT_DOUBLE_EQ(child->percentageOfParent(), 0.25);
}

// A node with no children keeps its own size (500). Otherwise the sum over children replaces each
// folder's size: sub's own 7 is dropped, 30 + 12 = 42, and the empty folder adds 0, so the root is
// 42. A folder whose only child is 0 falls from 99 to 0.
TEST(DiskNode, RecalculateTotalSizeSumsListedChildren) {
    const auto root = node("/r", true, 500);
    EXPECT_EQ(root->recalculateTotalSize(), 500);  // no children listed: keeps its size
    const auto sub = node("/r/sub", true, 7, 1);
    const auto empty = node("/r/empty", true, 0, 1);
    adopt(root, sub);
    adopt(root, empty);
    adopt(sub, node("/r/sub/a", false, 30, 2));
    adopt(sub, node("/r/sub/b", false, 12, 2));
    EXPECT_EQ(root->recalculateTotalSize(), 42);
    EXPECT_EQ(sub->size, 42);

    const auto zeros = node("/z", true, 99);
    adopt(zeros, node("/z/a", false, 0, 1));
    EXPECT_EQ(zeros->recalculateTotalSize(), 0);
    EXPECT_EQ(zeros->size, 0);
}

// Sorting is largest first and reaches grandchildren (l at 49 before s at 1). first and second,
// both 10, keep their adoption order.
TEST(DiskNode, SortIsStableAndDeep) {
    const auto root = node("/r", true, 0);
    const auto first = node("/r/first", false, 10, 1);
    const auto big = node("/r/big", true, 50, 1);
    const auto second = node("/r/second", false, 10, 1);
    adopt(root, first);
    adopt(root, big);
    adopt(root, second);
    adopt(big, node("/r/big/s", false, 1, 2));
    adopt(big, node("/r/big/l", false, 49, 2));
    root->sortChildrenBySize();
    ASSERT_EQ(root->children.size(), 3u);
    EXPECT_EQ(root->children[0], big);
    EXPECT_EQ(root->children[1], first);
    EXPECT_EQ(root->children[2], second);
    EXPECT_EQ(big->children[0]->name, "l");
}

// breadcrumbs runs from the root down to the node itself: one entry for the root, four for c.
TEST(DiskNode, BreadcrumbsAndWeakParent) {
    const auto root = node("/r", true, 0);
    DiskNode::Ptr a = node("/r/a", true, 0, 1);
    const auto b = node("/r/a/b", true, 0, 2);
    const auto c = node("/r/a/b/c", false, 0, 3);
    adopt(root, a);
    adopt(a, b);
    adopt(b, c);
    EXPECT_EQ(root->breadcrumbs().size(), 1u);
    {
        const auto chain = c->breadcrumbs();
        ASSERT_EQ(chain.size(), 4u);
        EXPECT_EQ(chain.front(), root);
        EXPECT_EQ(chain.back(), c);
    }

    // Once the root drops its children and the local handle is reset, nothing owns a and it is
    // destroyed, even though b still points at it. b's parent then locks to null and its
    // breadcrumbs shrink to b alone.
    std::weak_ptr<DiskNode> watch = a;
    auto holder = b;  // keep a subtree alive
    root->children.clear();
    a.reset();  // the last owner of `a` goes: the subtree's parent link goes with it
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(holder->parent.lock());
    EXPECT_EQ(holder->breadcrumbs().size(), 1u);
}

}  // namespace
