// SPDX-License-Identifier: GPL-3.0-or-later
// Where the disk lens looks for the module that draws PDF pages and video frames, and that the
// module it finds in the build tree really is one (the PDF preview tests draw through it).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include "tools/disklens/MediaPreviewModule.h"

namespace {

// A small video FFmpeg reads without any codec: YUV4MPEG2, ten grey 16×16 frames at 25 a second.
QByteArray rawVideo() {
    QByteArray video = "YUV4MPEG2 W16 H16 F25:1 Ip A1:1 C420jpeg\n";
    for (int frame = 0; frame < 10; ++frame)
        video += "FRAME\n" + QByteArray(16 * 16, char(0x60 + frame)) + QByteArray(2 * 8 * 8, char(0x80));
    return video;
}

// What the process writes on its standard error meanwhile, kept in a file (the media backend
// writes from its own threads, beside Qt's messages).
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(const QString& file) : m_file(file) {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    QByteArray finish() {
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        QFile written(m_file);
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray("(not readable)");
    }

private:
    QString m_file;
    int m_saved = -1;
};

TEST(MediaPreviewModule, LooksBesideTheProgramThenInstalledThenOnlyInTheBuildTreeItLivesIn) {
    // A build tree (marked by its cache) with a test program two levels down, an installed prefix,
    // a sibling of the build tree and a build tree too far above its program.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString r = root.path();
    for (const char* folder : {"build/tests/tools", "prefix/bin", "build-old", "deep/a/b/c/d/e"})
        ASSERT_TRUE(QDir().mkpath(r + '/' + folder));
    for (const char* mark : {"build/CMakeCache.txt", "deep/CMakeCache.txt"}) {
        QFile cache(r + '/' + mark);
        ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    }
    const QString file = MediaPreviews::kModuleFileName;
    struct Case {
        const char* name;
        QString app, installed;
        QStringList expected;
    };
    const QList<Case> cases{
        {"installed program: no build tree around it", r + "/prefix/bin", "../lib/x86_64-linux-gnu/harborstead",
         {r + "/prefix/bin/" + file, r + "/prefix/lib/x86_64-linux-gnu/harborstead/" + file}},
        {"the application at its build tree's root", r + "/build", "../lib/harborstead",
         {r + "/build/" + file, r + "/lib/harborstead/" + file}},
        {"a test program below the build tree", r + "/build/tests/tools", "../lib/harborstead",
         {r + "/build/tests/tools/" + file, r + "/build/tests/lib/harborstead/" + file, r + "/build/" + file}},
        {"a sibling folder whose name starts like the build tree's", r + "/build-old", "",
         {r + "/build-old/" + file}},
        {"a build tree further up than a build nests its programs", r + "/deep/a/b/c/d/e", "",
         {r + "/deep/a/b/c/d/e/" + file}},
        {"an absolute installed folder", r + "/prefix/bin", r + "/opt/lib",
         {r + "/prefix/bin/" + file, r + "/opt/lib/" + file}},
        {"no program folder", "", "../lib", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MediaPreviews::moduleCandidates(c.app, c.installed), c.expected);
    }
}

TEST(MediaPreviewModule, TheBuildTreesModuleOpensAndAnswersForAFileThatIsNoPdf) {
    const MediaPreviews::Module* media = MediaPreviews::module();
    ASSERT_TRUE(media);
    EXPECT_EQ(MediaPreviews::module(), media);  // opened once
    EXPECT_FALSE(media->renderFirstPdfPage(QCoreApplication::applicationFilePath(), 300));
}

TEST(MediaPreviewModule, TakesAVideosFrameWithoutPrintingTheMediaBackendsProgress) {
    const MediaPreviews::Module* media = MediaPreviews::module();
    ASSERT_TRUE(media);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile video(folder.filePath("grey.y4m"));
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    video.write(rawVideo());
    video.close();

    StandardErrorCapture capture(folder.filePath("stderr.txt"));
    QObject context;
    std::optional<std::optional<MediaPreviews::VideoFrame>> reported;
    media->grabVideoFrame(video.fileName(), &context,
                          [&](std::optional<MediaPreviews::VideoFrame> frame) { reported = std::move(frame); }, 15000);
    const bool done = QTest::qWaitFor([&] { return reported.has_value(); }, 20000);
    QTest::qWait(300);  // what the backend writes as it winds down
    const QByteArray printed = capture.finish();
    ASSERT_TRUE(done);
    ASSERT_TRUE(*reported) << printed.constData();
    EXPECT_EQ((*reported)->frameSize, QSize(16, 16));
    EXPECT_TRUE(printed.isEmpty()) << printed.constData();
}

}  // namespace
