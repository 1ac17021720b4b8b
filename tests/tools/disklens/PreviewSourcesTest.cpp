// SPDX-License-Identifier: GPL-3.0-or-later
// Every preview source on tiny generated files: images (with an orientation tag), PDFs, text cut
// inside a character, and the files a preview must never read (unreadable, a FIFO, a huge sparse
// file), plus the desktop's thumbnail cache.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TestEnvironment.h"
#include "support/Unprivileged.h"
#include "tools/disklens/PreviewSources.h"
#include "tools/disklens/VideoFrameGrabber.h"

#include <QTest>

namespace P = PreviewSources;

namespace {

// The file at `path` held open as the inspector holds a file it was handed by path alone.
P::File held(const QString& path) { return platform::files::HeldFile::open(QFile::encodeName(path), std::nullopt); }

QString writeImage(const testenv::ScratchDir& dir, const QString& name, int w, int h, const char* format) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Filling from w / 2 with width w - w / 2 reaches the last column even for odd widths: for w =
    // 5 the blue rectangle starts at x = 2 and is 3 pixels wide.
    QPainter(&image).fillRect(w / 2, 0, w - w / 2, h, Qt::blue);  // left red, right blue
    const QString path = dir / name;
    EXPECT_TRUE(image.save(path, format));
    return path;
}

// A JPEG whose EXIF block says "rotate 90° clockwise to display" (orientation 6).
QString writeRotatedJpeg(const testenv::ScratchDir& dir) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    const QByteArray tiff = QByteArray("II*\0", 4) + QByteArray("\x08\0\0\0", 4) + QByteArray("\x01\0", 2) +
                            QByteArray("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12) + QByteArray(4, '\0');
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment length counts its own two length bytes but not the marker, so the 6-byte
    // "Exif" header plus the 26-byte TIFF block gives 32 payload bytes and a length of 34.
    const int length = int(payload.size()) + 2;
    QByteArray app1 = QByteArray("\xFF\xE1", 2);
    // The length is stored big-endian, high byte first: 34 becomes 0x00 then 0x22.
    app1.append(char(length >> 8)).append(char(length & 0xFF)).append(payload);
    jpeg.insert(2, app1);  // right after the start-of-image marker
    const QString path = dir / "turned.jpg";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(jpeg);
    return path;
}

QString writePdf(const testenv::ScratchDir& dir, const QString& name, int pages) {
    const QString path = dir / name;
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        // QPdfWriter already has its first page open, so a new page is started only before the
        // second and later pages; calling it on the first pass would leave a blank leading page.
        if (i > 0) writer.newPage();
        painter.drawText(100, 100, QString("Page %1").arg(i + 1));
    }
    // Ending the painter finishes the PDF on disk before the caller opens it by path.
    painter.end();
    return path;
}

}  // namespace

// A 1200 × 300 image is halved to fit 600 pixels, giving 600 × 150, while a 64 × 48 image is below
// the limit and stays unscaled; both badges give the size stored in the file.
TEST(PreviewSources, ImagesAreScaledToSixHundredPixelsWithTheStoredSizeAsBadge) {
    testenv::ScratchDir dir;
    const auto png = P::loadDirectImage(held(writeImage(dir, "wide.png", 1200, 300, "PNG")));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->image.size(), QSize(600, 150));
    EXPECT_EQ(png->badge, "1200 \u00D7 300");
    const auto small = P::loadDirectImage(held(writeImage(dir, "small.jpg", 64, 48, "JPEG")));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->image.size(), QSize(64, 48));
    EXPECT_EQ(small->badge, "64 \u00D7 48");
}

// The stored 40 × 20 image turned a quarter turn comes out 20 × 40, but the badge still reports
// the stored size.
TEST(PreviewSources, AJpegOrientationTagIsApplied) {
    testenv::ScratchDir dir;
    const auto turned = P::loadDirectImage(held(writeRotatedJpeg(dir)));
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->image.size(), QSize(20, 40));  // shown upright
    EXPECT_EQ(turned->badge, "40 \u00D7 20");        // the stored image's size
}

// An A4 page is 210 × 297 mm, so at a width of 300 the height is about 424.3; the tolerance of 2
// absorbs rounding. A 100-byte filler file named .pdf must yield nothing.
TEST(PreviewSources, PdfsShowTheirFirstPageAndPageCount) {
    testenv::ScratchDir dir;
    const auto one = P::loadPdfFirstPage(held(writePdf(dir, "one.pdf", 1)));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->badge, "1 Page");
    EXPECT_EQ(one->image.width(), P::kPdfWidth);
    EXPECT_NEAR(one->image.height(), 300.0 * 297 / 210, 2);  // A4 proportions
    const auto twelve = P::loadPdfFirstPage(held(writePdf(dir, "REPORT.PDF", 12)));
    ASSERT_TRUE(twelve);
    EXPECT_EQ(twelve->badge, "12 Pages");
    EXPECT_FALSE(P::loadPdfFirstPage(held(dir.writeFile("fake.pdf", 100))));
}

TEST(PreviewSources, TextSnippetsKeepEightLinesAndCutOnACharacterBoundary) {
    testenv::ScratchDir dir;
    QByteArray twenty;
    for (int i = 1; i <= 20; ++i) twenty += "line " + QByteArray::number(i) + "\n";
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir / name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir / name;
    };
    EXPECT_EQ(*P::loadTextSnippet(held(write("notes.md", twenty))),
              "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8");
    // Each "\r\n" yields an empty line after each letter, and those blank lines count toward the
    // eight: a, "", b, "", c, "", d, "" ends the snippet before e.
    EXPECT_EQ(*P::loadTextSnippet(held(write("dos.txt", "a\r\nb\r\nc\r\nd\r\ne\r\n"))), "a\n\nb\n\nc\n\nd\n");
    // 4095 ASCII bytes, then "é" (two bytes): the cut after byte 4096 falls inside it.
    const QByteArray cut = QByteArray(4095, 'x') + "\xC3\xA9" + "tail";
    const auto snippet = P::loadTextSnippet(held(write("cut.txt", cut)));
    ASSERT_TRUE(snippet);
    // The read stops after byte 4096, which is the first byte of "é", so the partial character is
    // dropped and only the 4095 x's remain.
    EXPECT_EQ(*snippet, QString(4095, u'x'));
    // The lone byte 0xE9 is not valid UTF-8, so the file is not treated as text.
    EXPECT_FALSE(P::loadTextSnippet(held(write("latin1.txt", "caf\xE9 au lait"))));
}

TEST(PreviewSources, UnreadableFilesFifosAndHugeSparseFilesAreNeverReadWhole) {
    testenv::ScratchDir dir;
    const QString secret = dir.writeFile("secret.txt", 20);
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0), 0);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    EXPECT_TRUE(testenv::runUnprivileged([&] { return !P::loadTextSnippet(held(secret)); }));

    const QString fifo = dir / "pipe.txt";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    QElapsedTimer timer;
    timer.start();
    // Opening a FIFO yields no held file, so every loader below receives an empty handle and must
    // return nothing without waiting for a writer.
    EXPECT_FALSE(held(fifo));  // never opened, so never read
    EXPECT_FALSE(P::loadTextSnippet(held(fifo)));
    EXPECT_FALSE(P::loadDirectImage(held(fifo)));
    EXPECT_FALSE(P::loadPdfFirstPage(held(fifo)));
    EXPECT_FALSE(P::loadCachedThumbnail(fifo, held(fifo), dir.path()));
    EXPECT_LT(timer.elapsed(), 2000);  // nothing blocked on the pipe

    const QString sparse = dir / "huge.log";
    {
        QFile f(sparse);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("first line\nsecond line\n");
        // Resizing to 2 GiB (2147483648 bytes) makes a sparse file without writing data; a snippet
        // within kSnippetBytes and a time under two seconds show the loader read only the start.
        ASSERT_TRUE(f.resize(qint64(2) * 1024 * 1024 * 1024));
    }
    timer.restart();
    const auto snippet = P::loadTextSnippet(held(sparse));
    ASSERT_TRUE(snippet);
    EXPECT_TRUE(snippet->startsWith("first line\nsecond line\n"));
    EXPECT_LE(snippet->size(), P::kSnippetBytes);
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST(PreviewSources, TheThumbnailCacheIsFoundByTheFilesUriAndStaleEntriesAreSkipped) {
    testenv::ScratchDir dir;
    const QString doc = dir.writeFile("My Report.docx", 300);
    const QString cache = dir.makeDir("cache");
    // The cache key is the MD5 hex digest of the file's encoded URI, so the space in "My Report"
    // is percent-encoded before hashing.
    const QByteArray md5 = QCryptographicHash::hash(QUrl::fromLocalFile(doc).toEncoded(), QCryptographicHash::Md5).toHex();
    dir.makeDir("cache/thumbnails/large");
    QImage thumb(256, 180, QImage::Format_ARGB32);
    thumb.fill(Qt::green);
    const QString thumbPath = cache + "/thumbnails/large/" + md5 + ".png";
    // The thumbnail counts as current only when Thumb::MTime matches the file's modification time
    // in whole seconds.
    thumb.setText("Thumb::MTime", QString::number(QFileInfo(doc).lastModified().toSecsSinceEpoch()));
    ASSERT_TRUE(thumb.save(thumbPath));
    const auto found = P::loadCachedThumbnail(doc, held(doc), cache);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), QSize(256, 180));

    // A time of 12345 no longer matches the document, so the entry is stale and skipped.
    thumb.setText("Thumb::MTime", "12345");
    ASSERT_TRUE(thumb.save(thumbPath));
    EXPECT_FALSE(P::loadCachedThumbnail(doc, held(doc), cache));
    // A file with no cache entry also gives nothing.
    EXPECT_FALSE(P::loadCachedThumbnail(dir / "other.docx", held(dir.writeFile("other.docx", 3)), cache));
}

TEST(PreviewSources, TextsAndPreviewableKinds) {
    // 187 seconds is 3 minutes 7 seconds; minutes are never folded into hours, so 7507 seconds
    // reads "125:07", and zero gives an empty text.
    EXPECT_EQ(P::durationText(187), "03:07");
    EXPECT_EQ(P::durationText(125 * 60 + 7), "125:07");
    EXPECT_EQ(P::durationText(0), "");
    // A page count of 0 still reads as one page.
    EXPECT_EQ(P::pageCountText(0), "1 Page");
    EXPECT_EQ(P::pageCountText(12), "12 Pages");
    for (DiskFileType kind : {DiskFileType::image, DiskFileType::video, DiskFileType::pdf, DiskFileType::code,
                              DiskFileType::document})
        EXPECT_TRUE(P::isPreviewable(kind, false));
    for (DiskFileType kind : {DiskFileType::audio, DiskFileType::zip, DiskFileType::app, DiskFileType::other})
        EXPECT_FALSE(P::isPreviewable(kind, false));
    // Passing true as the second argument makes even an image not previewable.
    EXPECT_FALSE(P::isPreviewable(DiskFileType::image, true));
}

TEST(VideoFrameGrabber, AFileThatIsNoVideoReportsNothingOnceWithinItsTimeout) {
    testenv::ScratchDir dir;
    const QString fake = dir.writeFile("clip.mp4", 4096, 'z');
    QObject context;
    int reports = 0;
    bool gotFrame = true;
    QElapsedTimer timer;
    timer.start();
    VideoFrameGrabber::grab(held(fake), &context, [&](std::optional<P::Preview> preview) {
        ++reports;
        gotFrame = preview.has_value();
    }, 1500);
    // The grab is given 1500 ms; after the first report the extra 100 ms wait lets a second report
    // show up if one were sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports > 0; }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(gotFrame);
    EXPECT_LT(timer.elapsed(), 4000);
    // A FIFO is never handed to the media framework.
    const QString fifo = dir / "pipe.mp4";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    reports = 0;
    VideoFrameGrabber::grab(held(fifo), &context, [&](std::optional<P::Preview>) { ++reports; });
    // Checked right after the call, without waiting, so the FIFO is reported before grab returns.
    EXPECT_EQ(reports, 1);
}
