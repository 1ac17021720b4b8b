// SPDX-License-Identifier: GPL-3.0-or-later
// What a folder holds by kind comes from the walk that measures it for removal: every regular file
// counted once whichever of the walk's threads met it, its kind told by its name or the folder it
// lies in, the largest named; a walk cut short says nothing of what it did not see.

#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <sys/stat.h>

#include "core/SizeScanner.h"
#include "style/Formatters.h"
#include "support/TestEnvironment.h"

namespace {

qint64 allocated(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512 : -1;
}

std::optional<QString> sentenceFor(const QString& place) {
    const SizeScanner::RemovalMeasure measured = SizeScanner::shared().measureForRemoval(QFile::encodeName(place));
    if (!measured.contents) return std::nullopt;
    return measured.contents->sentence();
}

TEST(ContentKinds, TheMeasuringWalkSaysWhatAFolderHoldsByKindWithTheLargestNamed) {
    testenv::ScratchDir scratch;
    struct Case {
        const char* what;
        QString place;                           // below the scratch folder
        QStringList files;                       // below the place, the first the largest
        std::function<QString(const QString& largest)> expected;
    };
    const auto size = [](const QString& path) { return " (" + Formatters::formatBytes(allocated(path)) + ")"; };
    const Case cases[] = {
        {"a notes program's settings and database", ".config/Notes", {"notes.db", "settings.json"},
         [&](const QString& l) { return "A database and settings: 2 files, largest notes.db" + size(l); }},
        {"a database's journal is a database", ".local/share/Chat", {"chat.sqlite-wal", "chat.sqlite"},
         [&](const QString& l) { return "Databases: 2 files, largest chat.sqlite-wal" + size(l); }},
        {"a folder in the cache holds cached data whatever the names", ".cache/GoneApp", {"blob.bin", "index.json"},
         [&](const QString& l) { return "Cached data: 2 files, largest blob.bin" + size(l); }},
        {"a cache folder inside a program's folder", ".config/Electronic",
         {"GPUCache/data_1", "Code Cache/js/index", "Preferences"},
         [&](const QString& l) { return "Settings and cached data: 3 files, largest data_1" + size(l); }},
        {"turned-over logs and a logs folder", ".local/state/Tool", {"tool.log.2.gz", "logs/session", "tool.log.1"},
         [&](const QString& l) { return "Logs: 3 files, largest tool.log.2.gz" + size(l); }},
        {"more kinds than a line names", ".var/app/org.example.Reader",
         {"library.epub", "data/books.db", "covers/one.jpg", "config/reader.ini", "cache/x", "notes"},
         [&](const QString& l) {
             return "A database, a note or document, a picture and 3 more: 6 files, largest library.epub" + size(l);
         }},
        {"one file alone", ".config/gone.conf", {},
         [&](const QString& l) { return "Settings: gone.conf" + size(l); }},
        {"folders holding no file", ".config/Empty", {"a/", "b/c/"}, [](const QString&) { return QString("No files"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString place = scratch / c.place;
        if (c.files.isEmpty()) scratch.writeFile(c.place, 3000);
        qint64 bytes = 90'000;
        for (const QString& file : c.files) {
            if (file.endsWith('/')) scratch.makeDir(c.place + "/" + file);
            else scratch.writeFile(c.place + "/" + file, bytes);
            bytes /= 3;
        }
        const QString largest = c.files.isEmpty() ? place : place + "/" + c.files.first();
        EXPECT_EQ(sentenceFor(place), std::optional<QString>(c.expected(largest)));
    }
}

// A wide folder is walked on several threads: each file is counted once, and the largest is the
// one file that is, whichever thread met it.
TEST(ContentKinds, AWideFolderIsCountedOnceWhateverThreadMetEachFile) {
    testenv::ScratchDir scratch;
    for (int folder = 0; folder < 40; ++folder)
        for (int file = 0; file < 50; ++file)
            scratch.writeFile(QString("Photos/%1/%2.png").arg(folder).arg(file), 10);
    const QString big = scratch.writeFile("Photos/17/zz-big.png", 200'000);
    EXPECT_EQ(sentenceFor(scratch / "Photos"),
              std::optional<QString>("Pictures: 2001 files, largest zz-big.png (" +
                                     Formatters::formatBytes(allocated(big)) + ")"));
}

TEST(ContentKinds, AWalkCutShortSaysNothingOfWhatItHolds) {
    testenv::ScratchDir scratch;
    for (int file = 0; file < 20; ++file) scratch.writeFile(QString("Notes/%1.md").arg(file), 100);
    const SizeScanner::RemovalMeasure cut = SizeScanner::shared().measureForRemoval(QFile::encodeName(scratch / "Notes"), 5);
    EXPECT_TRUE(cut.cut);
    EXPECT_FALSE(cut.contents);
    EXPECT_FALSE(SizeScanner::shared().measureForRemoval(QFile::encodeName(scratch / "gone")).contents);
}

}  // namespace
