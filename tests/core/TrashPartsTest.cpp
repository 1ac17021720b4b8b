// SPDX-License-Identifier: GPL-3.0-or-later
// The Trash and every part of it (the folder itself, files/, info/ and its records, expunged/,
// the desktop's size records, on the home's volume and any other) are the Trash: never moved or
// removed as folders by anyone, the user's own hand included, labelled as the Trash; a folder
// holding it is locked for that reason. Its entries go by the Trash's own rule, with their records.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <unistd.h>

#include "EngineHome.h"
#include "support/TestConsent.h"

namespace {

class TrashParts : public ::testing::TestWithParam<DeletionMode>, protected testenv::EngineHome {
protected:
    void SetUp() override {
        file(".local/share/Trash/files/old.bin", 30000);
        file(".local/share/Trash/info/old.bin.trashinfo", 60);
        file(".local/share/Trash/expunged/half-gone/part.bin", 500);
        file(".local/share/Trash/directorysizes", 20);
        file(volumeTrash + "/files/away.bin", 3000);
        file(volumeTrash + "/info/away.bin.trashinfo", 60);
    }
    // What the user's own hand asks (the disk lens): the protected-place test only, and for good
    // only with their yes.
    CleanResult byHand(const QString& path) {
        const std::optional<ChosenDeletion> how =
            ChosenDeletion::forMode(GetParam(), yesTo(platform::IrreversibleAct::permanentDelete));
        return engine->removeChosen({item(path)}, *how, /*allowUserOverride=*/true);
    }

    // The user's Trash where the desktop keeps it in this home, so every Trash folder the platform
    // names is this fixture's.
    testenv::VariableOverride dataHome{"XDG_DATA_HOME", QFile::encodeName(home + "/.local/share")};
    const QString volumeTrash = "disk/.Trash-" + QString::number(::getuid());
};

TEST_P(TrashParts, NoPartOfTheTrashNorAFolderHoldingItIsMovedOrRemovedAndEachSaysWhatItIs) {
    const struct {
        QString place;
        const char* headline;
    } cases[] = {
        {".local/share/Trash", "The Trash"},
        {".local/share/Trash/files", "The Trash"},
        {".local/share/Trash/info", "The Trash"},
        {".local/share/Trash/info/old.bin.trashinfo", "The Trash"},
        {".local/share/Trash/expunged", "The Trash"},
        {".local/share/Trash/expunged/half-gone", "The Trash"},
        {".local/share/Trash/directorysizes", "The Trash"},
        {volumeTrash, "The Trash"},
        {volumeTrash + "/files", "The Trash"},
        {volumeTrash + "/info", "The Trash"},
        {".local/share", "Holds the Trash"},
        {".local", "Holds the Trash"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place.toStdString());
        const QString path = at(c.place);
        const SafetyEvaluation e = guard->evaluate(path);
        EXPECT_EQ(e.headline, c.headline);
        EXPECT_FALSE(e.isSafeToDelete);
        EXPECT_TRUE(guard->isProtectedSystemPath(path));
        EXPECT_FALSE(guard->isSafeToDelete(path));

        const CleanResult hand = byHand(path);
        EXPECT_EQ(hand.refusedItems, QStringList{path});
        EXPECT_EQ(hand.deletedCount, 0);
        const CleanResult catalogue = engine->cleanItems({item(path)}, GetParam(), false, false);
        EXPECT_EQ(catalogue.refusedItems, QStringList{path});
    }
    for (const char* kept : {".local/share/Trash/files/old.bin", ".local/share/Trash/info/old.bin.trashinfo",
                             ".local/share/Trash/expunged/half-gone/part.bin", ".local/share/Trash/directorysizes"})
        EXPECT_TRUE(testenv::existsAt(at(kept))) << kept;
    EXPECT_TRUE(testenv::existsAt(at(volumeTrash + "/files/away.bin")));
    EXPECT_TRUE(testenv::existsAt(at(volumeTrash + "/info/away.bin.trashinfo")));
}

// An entry of the Trash is what the user threw away: removed for good it takes its record along;
// it is never moved into the Trash it is in, and then it stays with its record.
TEST_P(TrashParts, AnEntryGoesForGoodWithItsRecordOrStaysWithIt) {
    const QString entry = at(".local/share/Trash/files/old.bin");
    const QString record = at(".local/share/Trash/info/old.bin.trashinfo");
    EXPECT_EQ(guard->evaluate(entry).headline, "Already Discarded in Trash");
    const bool forGood = GetParam() == DeletionMode::permanentDelete;
    const CleanResult r = byHand(entry);
    EXPECT_EQ(r.deletedCount, forGood ? 1 : 0);
    EXPECT_EQ(testenv::existsAt(entry), !forGood);
    EXPECT_EQ(testenv::existsAt(record), !forGood);
}

INSTANTIATE_TEST_SUITE_P(BothModes, TrashParts,
                         ::testing::Values(DeletionMode::moveToTrash, DeletionMode::permanentDelete),
                         [](const auto& info) {
                             return info.param == DeletionMode::moveToTrash ? std::string("ToTrash")
                                                                            : std::string("ForGood");
                         });

}  // namespace
