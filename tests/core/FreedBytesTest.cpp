// SPDX-License-Identifier: GPL-3.0-or-later
// What a list says a removal frees is what the removal frees: a file whose data keeps another name
// outside what is removed frees nothing, a file all of whose names go frees its blocks once. The
// measure every catalogue row takes is checked against the deletion engine itself, in both modes.

#include <gtest/gtest.h>

#include <QFile>
#include <unistd.h>

#include "EngineHome.h"
#include "core/SizeScanner.h"
#include "core/TrashEngine.h"
#include "platform/files/TreeWalk.h"
#include "support/FileChecks.h"
#include "support/TestConsent.h"

namespace {

using testenv::allocatedBytes;

class FreedBytes : public ::testing::TestWithParam<DeletionMode>, protected testenv::EngineHome {
protected:
    bool link(const QString& from, const QString& to) {
        return ::link(QFile::encodeName(at(from)).constData(), QFile::encodeName(at(to)).constData()) == 0;
    }
    CleanResult remove(const QString& path, qint64 size) {
        const ChosenDeletion how = GetParam() == DeletionMode::moveToTrash
                                       ? ChosenDeletion::toTrash()
                                       : ChosenDeletion::permanently(yesTo(platform::IrreversibleAct::permanentDelete));
        return engine->removeChosen({item(path, size)}, how, /*allowUserOverride=*/true);
    }
};

}  // namespace

TEST_P(FreedBytes, ACatalogueMeasurePromisesWhatTheEngineFrees) {
    // A model cache holding a user's document under a second name, a cache whose two names of one
    // file both lie inside it, a plain cache; a download with a second name in Videos, and one
    // with a single name.
    file(".ollama/models/blob-1", 3'000'000);
    file(".ollama/models/blob-2", 2'000'000);
    file("Documents/notes.pdf", 700'000);
    ASSERT_TRUE(link("Documents/notes.pdf", ".ollama/models/notes.pdf"));
    file(".cache/pair/a.bin", 400'000);
    dir(".cache/pair/sub");
    ASSERT_TRUE(link(".cache/pair/a.bin", ".cache/pair/sub/b.bin"));
    file(".cache/plain/c.bin", 250'000);
    file("Downloads/movie.mkv", 900'000);
    dir("Videos");
    ASSERT_TRUE(link("Downloads/movie.mkv", "Videos/movie.mkv"));
    file("Downloads/single.iso", 600'000);

    const qint64 document = allocatedBytes(at("Documents/notes.pdf"));
    const qint64 movie = allocatedBytes(at("Downloads/movie.mkv"));
    struct Case {
        const char* place;
        qint64 shared;  // the bytes that stay with a name outside it
    };
    const Case cases[] = {
        {".ollama", document},
        {".cache/pair", 0},
        {".cache/plain", 0},
        {"Downloads/movie.mkv", movie},
        {"Downloads/single.iso", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const QString path = at(c.place);
        const SizeScanner::RemovalMeasure measure = SizeScanner::shared().measureForRemoval(QFile::encodeName(path));
        EXPECT_EQ(measure.sharedBytes, c.shared);
        // Everything it takes is what the walk counts (each file once); what it frees is the rest.
        EXPECT_EQ(measure.walkedBytes(), platform::files::walkedBytesAt(QFile::encodeName(path)));
        EXPECT_EQ(measure.bytes, measure.walkedBytes() - c.shared);
        const CleanResult result = remove(path, measure.bytes);
        ASSERT_EQ(result.deletedCount, 1);
        EXPECT_EQ(result.freedBytes, measure.bytes) << "the row promised what the removal did not free";
    }
    // The other names still hold their data.
    EXPECT_EQ(allocatedBytes(at("Documents/notes.pdf")), document);
    EXPECT_EQ(allocatedBytes(at("Videos/movie.mkv")), movie);
}

INSTANTIATE_TEST_SUITE_P(BothModes, FreedBytes, ::testing::Values(DeletionMode::moveToTrash, DeletionMode::permanentDelete));
