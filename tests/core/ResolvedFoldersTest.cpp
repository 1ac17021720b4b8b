// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshot's folder cache answers where a folder leads as the file system does, whatever order
// it learns the folders in, at any depth.

#include <gtest/gtest.h>

#include "core/SafetyContext.h"
#include "support/ResolutionCases.h"

namespace {

bool hasDots(const QString& path) {
    const QStringList names = path.split(u'/');
    return names.contains(QStringLiteral(".")) || names.contains(QStringLiteral(".."));
}

}  // namespace

// Each folder is asked once from the bottom up and once from the top down, then every path of the
// tree (links past PATH_MAX, a link to "/", links that lead nowhere) twice: the answers are where
// the file system leads, learnt or walked.
TEST(ResolvedFolders, AnswerWhereEachFolderLeadsInAnyOrder) {
    const resolution::Tree tree;
    ASSERT_TRUE(tree.made());
    const QList<resolution::Case> cases = tree.cases();
    const QString deep = cases[8].path;
    const QString realDeep = cases[8].leadsTo;
    const auto ancestors = [](QString path, int count) {
        QStringList paths;
        for (int i = 0; i < count; ++i, path.truncate(path.lastIndexOf(u'/'))) paths << path;
        return paths;
    };
    const QStringList asked = ancestors(deep, resolution::Tree::kLevels);
    const QStringList answers = ancestors(realDeep, resolution::Tree::kLevels);
    for (const bool upwards : {true, false}) {
        SCOPED_TRACE(upwards ? "from the bottom up" : "from the top down");
        ResolvedFolders folders;
        for (qsizetype i = 0; i < asked.size(); ++i) {
            const qsizetype at = upwards ? i : asked.size() - 1 - i;
            ASSERT_EQ(folders.resolved(asked[at]), answers[at]) << at;
        }
        for (int round = 0; round < 2; ++round) {
            for (const resolution::Case& c : cases) {
                if (hasDots(c.path)) continue;
                EXPECT_EQ(folders.resolved(c.path), c.leadsTo) << qPrintable(c.path.right(120));
            }
        }
    }
}
