#include <gtest/gtest.h>

#include "core/PathText.h"

namespace {

// Paths that are already standard come back as they are; every other form is cleaned, so a
// shortcut for the first kind must never let one of the second through.
TEST(PathText, StandardizedCleansEveryFormAndKeepsStandardPaths) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/", "/"},
        {"/home/ana", "/home/ana"},
        {"/home/ana/.cache", "/home/ana/.cache"},
        {"/a/..b/.c/...", "/a/..b/.c/..."},
        {"/home/ana/", "/home/ana"},
        {"//home//ana", "/home/ana"},
        {"/a/./b", "/a/b"},
        {"/a/b/.", "/a/b"},
        {"/a/b/..", "/a"},
        {"/a/../b", "/b"},
        {"/..", "/"},
        {"/.", "/"},
        {"/./", "/"},
        {"a/b", "a/b"},
        {"a/../..", ".."},
        {".", "."},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PathText::standardized(c.in), QString(c.out)) << c.in;
}

TEST(PathText, LastComponentAndExtension) {
    EXPECT_EQ(PathText::lastComponent("/a/b/"), "b");
    EXPECT_EQ(PathText::lastComponent("/"), "/");
    EXPECT_EQ(PathText::lastExtension("/x/archive.tar.gz"), "gz");
    EXPECT_EQ(PathText::lastExtension("/x/.profile"), "");
}

}  // namespace
