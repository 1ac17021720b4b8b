// SPDX-License-Identifier: GPL-3.0-or-later
// Where a path really leads, its links followed and ".." taken after them, at any depth.

#include <gtest/gtest.h>

#include "platform/files/PathResolution.h"
#include "support/ResolutionCases.h"

// Every link is followed wherever it lies, past PATH_MAX too, and the part that is not there is
// taken as written: a folder deeper than the kernel takes in one path is resolved a name at a
// time, never by cutting the path where one open stops reaching.
TEST(PathResolution, EveryLinkIsFollowedAtAnyDepth) {
    const resolution::Tree tree;
    ASSERT_TRUE(tree.made());
    for (const resolution::Case& c : tree.cases())
        EXPECT_EQ(platform::resolvedPath(c.path), c.leadsTo) << qPrintable(c.path.right(120));
    EXPECT_EQ(platform::resolvedPath(QStringLiteral("relative/path")), QString());
}
