// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "toolkit/NestedPaths.h"

namespace {

TEST(NestedPaths, InsideMeansBelowAComponentBoundary) {
    EXPECT_TRUE(NestedPaths::isSameOrInside("/h/.npm/_cacache", "/h/.npm"));
    EXPECT_TRUE(NestedPaths::isSameOrInside("/h/.npm", "/h/.npm"));
    EXPECT_FALSE(NestedPaths::isSameOrInside("/h/.npmrc", "/h/.npm"));
    EXPECT_FALSE(NestedPaths::isSameOrInside("/h/.npm", "/h/.npm/_cacache"));
}

TEST(NestedPaths, OutermostKeepsListOrderAndTheFirstOfEqualPaths) {
    const QStringList paths = {"/h/a/b", "/h/c", "/h/a", "/h/c", "/h/ab", "/h/a/b/c"};
    EXPECT_EQ(NestedPaths::outermost(paths), (QList<int>{1, 2, 4}));
    EXPECT_TRUE(NestedPaths::outermost({}).isEmpty());
}

}  // namespace
