// SPDX-License-Identifier: GPL-3.0-or-later
// dpkg's current log read with the ones logrotate kept beside it, plain and compressed (recorded
// from a Debian machine), and the bounded unpacking of a compressed file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <zlib.h>

#include "platform/apps/PackageAnswers.h"
#include "platform/apps/PackageLogs.h"
#include "platform/files/CompressedFile.h"
#include "support/FileChecks.h"
#include "support/HostileFiles.h"
#include "support/TestEnvironment.h"

namespace {

namespace pa = platform::apps;
namespace files = platform::files;

// Recorded dpkg logs; the cases below use its dpkg.log, dpkg.log.1 and the compressed
// dpkg.log.2.gz.
const QString kRecorded = QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/platform/apps/fixtures/dpkg-logs");

// The recorded logs copied into a folder of the test's own, less those named in `left`.
QString copyLogs(const testenv::ScratchDir& dir, const QStringList& left = {}) {
    const QString logs = dir.makeDir("var/log");
    for (const QString& name : QDir(kRecorded).entryList(QDir::Files))
        if (!left.contains(name)) QFile::copy(kRecorded + "/" + name, logs + "/" + name);
    // The current log's path is returned even when dpkg.log is in `left`; readPackageLogs gets
    // only this path, and the cases show it finds the rotated logs in the same folder.
    return logs + "/dpkg.log";
}

// Packs bytes into one gzip member in a single deflate call, returning an empty array when zlib
// fails or the output did not fit.
QByteArray gzipped(const QByteArray& bytes) {
    // compressBound covers zlib's own wrapping; the 64 extra bytes leave room for gzip's longer
    // header and trailer so one Z_FINISH call can finish.
    QByteArray out(qsizetype(compressBound(uLong(bytes.size())) + 64), '\0');
    z_stream stream{};
    // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer instead of a zlib one;
    // level 9 is the strongest compression.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // All input and all output space are given at once, so only Z_STREAM_END means the whole
    // stream was written.
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return done ? out : QByteArray();
}

// Packages removed in each recorded log, oldest log first.
const QStringList kRemovedTwoMonthsAgo{"libc++-dev", "libc++abi-dev", "libc++-14-dev", "libc++abi-14-dev",
                                       "libunwind-14-dev"};
const QStringList kRemovedLastMonth{"abiword", "audacious", "dosbox", "featherpad", "galculator", "geany", "geeqie"};
const QStringList kRemovedThisMonth{"speedcrunch", "supertux", "surf", "transmission-gtk", "viewnior", "xboard"};

// Rotated logs are read oldest first by number, and a missing number does not end the search:
// without dpkg.log.1, dpkg.log.2.gz is still read.
TEST(PackageLogs, RemovalsBeforeTheRotationsAreReadOldestFirst) {
    struct Case {
        const char* what;
        QStringList left;  // recorded logs not there
        QStringList removed;
    };
    const Case cases[] = {
        {"every log", {}, kRemovedTwoMonthsAgo + kRemovedLastMonth + kRemovedThisMonth},
        {"no current log yet", {"dpkg.log"}, kRemovedTwoMonthsAgo + kRemovedLastMonth},
        {"a gap in the numbers", {"dpkg.log.1"}, kRemovedTwoMonthsAgo + kRemovedThisMonth},
        {"only the current log", {"dpkg.log.1", "dpkg.log.2.gz"}, kRemovedThisMonth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::ScratchDir dir;
        EXPECT_EQ(pa::parseDpkgLogRemovals(pa::readPackageLogs(copyLogs(dir, c.left))), c.removed);
    }
}

TEST(PackageLogs, AnyRotatedLogMayBeCompressedAndABrokenOrStrangeOneIsPassedOver) {
    const QByteArray lastMonth = testenv::contents(kRecorded + "/dpkg.log.1");
    const QByteArray packed = testenv::contents(kRecorded + "/dpkg.log.2.gz");
    ASSERT_FALSE(lastMonth.isEmpty());
    struct Case {
        const char* what;
        std::function<bool(const QString& logs)> lay;  // changes the copied logs
        QStringList removed;
    };
    const Case cases[] = {
        {"the newest rotated one compressed too",
         [&](const QString& logs) {
             return QFile::remove(logs + "/dpkg.log.1") && testenv::writeBytes(logs + "/dpkg.log.1.gz", gzipped(lastMonth));
         },
         kRemovedTwoMonthsAgo + kRemovedLastMonth + kRemovedThisMonth},
        {"a compressed log cut short",
         [&](const QString& logs) { return testenv::writeBytes(logs + "/dpkg.log.2.gz", packed.left(packed.size() / 2)); },
         kRemovedLastMonth + kRemovedThisMonth},
        {"a log that says it is compressed but is not",
         [&](const QString& logs) { return testenv::writeBytes(logs + "/dpkg.log.2.gz", "remove evil:amd64 1 <none>\n"); },
         kRemovedLastMonth + kRemovedThisMonth},
        {"a FIFO in a log's place",
         [&](const QString& logs) { return QFile::remove(logs + "/dpkg.log.1") && testenv::makeFifo(logs + "/dpkg.log.1"); },
         kRemovedTwoMonthsAgo + kRemovedThisMonth},
        {"a link in a log's place",
         [&](const QString& logs) {
             // The link points at a file with the same content, yet its removals are missing, so a
             // link in a log's place is not followed.
             return QFile::remove(logs + "/dpkg.log.2.gz") && QFile::link(kRecorded + "/dpkg.log.2.gz", logs + "/dpkg.log.2.gz");
         },
         kRemovedLastMonth + kRemovedThisMonth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::ScratchDir dir;
        const QString current = copyLogs(dir);
        ASSERT_TRUE(c.lay(QFileInfo(current).path()));
        EXPECT_EQ(pa::parseDpkgLogRemovals(pa::readPackageLogs(current)), c.removed);
    }
}

TEST(PackageLogs, UnpackingIsBoundedAndTakesEveryMember) {
    const QByteArray text = "2026-12-17 13:55:27 remove abiword:amd64 3.0.5~dfsg-3.2 <none>\n";
    // gzip appends a member per run: both are read.
    EXPECT_EQ(files::gunzipBounded(gzipped(text) + gzipped(text), 1 << 20), text + text);
    // A file that unpacks to more than the limit is not read at all, however small it is packed.
    const QByteArray zeros(8 << 20, '\0');
    const QByteArray bomb = gzipped(zeros);
    // Eight MiB of zeros pack to under 64 KiB, so the limit has to apply to the unpacked size.
    ASSERT_LT(bomb.size(), 64 << 10);
    // The limit is inclusive: exactly 8 MiB unpacked at an 8 MiB limit comes back whole.
    EXPECT_EQ(files::gunzipBounded(bomb, zeros.size()), zeros);
    // One byte less and nothing is returned, not a truncated prefix.
    EXPECT_FALSE(files::gunzipBounded(bomb, zeros.size() - 1));
    // Empty input and text that is not gzip both yield nothing.
    EXPECT_FALSE(files::gunzipBounded(QByteArray(), 100));
    EXPECT_FALSE(files::gunzipBounded(text, 100));
}

}  // namespace
