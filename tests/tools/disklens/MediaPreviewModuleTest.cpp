// SPDX-License-Identifier: GPL-3.0-or-later
// Where the disk lens looks for the module that draws PDF pages and video frames, and that the
// module it finds in the build tree really is one (the PDF preview tests draw through it).

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "tools/disklens/MediaPreviewModule.h"

namespace {

TEST(MediaPreviewModule, LooksBesideTheProgramThenInstalledThenOnlyItsOwnBuildTree) {
    const QString file = MediaPreviews::kModuleFileName;
    struct Case {
        const char* name;
        QString app, installed, build;
        QStringList expected;
    };
    const QList<Case> cases{
        {"installed program: never the folder it was built in", "/usr/bin", "../lib/x86_64-linux-gnu/harborstead",
         "/home/dev/harborstead/build",
         {"/usr/bin/" + file, "/usr/lib/x86_64-linux-gnu/harborstead/" + file}},
        {"the application in its build tree", "/src/build", "../lib/harborstead", "/src/build",
         {"/src/build/" + file, "/src/lib/harborstead/" + file}},
        {"a test program below the build tree", "/src/build/tests", "../lib/harborstead", "/src/build/",
         {"/src/build/tests/" + file, "/src/build/lib/harborstead/" + file, "/src/build/" + file}},
        {"a sibling folder whose name starts like the build tree's", "/src/build-old", "", "/src/build",
         {"/src/build-old/" + file}},
        {"an absolute installed folder", "/opt/hs/bin", "/opt/hs/lib", "",
         {"/opt/hs/bin/" + file, "/opt/hs/lib/" + file}},
        {"no program folder", "", "../lib", "/src/build", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MediaPreviews::moduleCandidates(c.app, c.installed, c.build), c.expected);
    }
}

TEST(MediaPreviewModule, TheBuildTreesModuleOpensAndAnswersForAFileThatIsNoPdf) {
    const MediaPreviews::Module* media = MediaPreviews::module();
    ASSERT_TRUE(media);
    EXPECT_EQ(MediaPreviews::module(), media);  // opened once
    EXPECT_FALSE(media->renderFirstPdfPage(QCoreApplication::applicationFilePath(), 300));
}

}  // namespace
