// SPDX-License-Identifier: GPL-3.0-or-later
// A catalogue scan's refused places: each admission's verdict carries the clean's reason, a place
// is named once with it, a place inside one named is not named again, and the safety rules'
// standing refusal (the same on every machine) is not named.

#include <gtest/gtest.h>

#include <QHash>

#include "support/QtPrinters.h"
#include "toolkit/AdmissionSource.h"
#include "toolkit/CatalogueSupport.h"
#include "toolkit/CleanSentences.h"

namespace {

TEST(RefusedPlaces, EachRefusalIsNamedOnceWithItsReason) {
    const QHash<QString, CleanItemReason> reasons{
        {"/h/.npm", CleanItemReason::onIgnoreList},
        {"/h/.npm/_cacache", CleanItemReason::onIgnoreList},    // inside a place named
        {"/h/.gradle/caches", CleanItemReason::throughLink},
        {"/h/.cache/huggingface", CleanItemReason::notAdmitted}, // the rules' standing refusal
        {"/h/data/models", CleanItemReason::mountPoint},
        {"/elsewhere/cache", CleanItemReason::nameNotExact},     // not below home: named in full
    };
    const catalogue::AdmissionSource source = [&](const QString& path) {
        return catalogue::AdmissionVerdict(reasons.value(path, CleanItemReason::none));
    };
    const catalogue::Admission admits = source.beginRun();
    catalogue::RefusedPlaces refused;
    QStringList admitted;
    for (const QString& path : QStringList{"/h/.npm", "/h/.npm/_cacache", "/h/.cache/pip", "/h/.gradle/caches",
                                           "/h/.cache/huggingface", "/h/.gradle/caches", "/h/data/models", "/elsewhere/cache"})
        if (refused.admits(admits, path)) admitted << path;
    EXPECT_EQ(admitted, QStringList{"/h/.cache/pip"});
    EXPECT_EQ(refused.notes("/h"), (QStringList{"~/.npm (it is on your ignore list)",
                                                "~/.gradle/caches (it is reached through a symbolic link)",
                                                "~/data/models (it is a mounted folder or lies beyond one)",
                                                "/elsewhere/cache (its name cannot be reached exactly)"}));
}

// The places the link search's bound held back are named together, at the first met, with the
// verdict's sentence on which protected place lies past which bound; past three they are counted.
// Where no sentence came with the verdict, each is named with the reason's clause.
TEST(RefusedPlaces, PlacesPastTheLinkBoundAreNamedTogetherWithTheBound) {
    const QString bound = "Harborstead follows the folders of a protected place at most 256 levels deep to know where its "
                          "links lead, and folders lie deeper than that in ~/.ssh. Any file might be where one of those "
                          "links leads, so nothing is deleted, moved or listed as yours until its folders lie fewer levels deep.";
    const QStringList paths{"/h/.npm", "/h/.cache/a", "/h/.cache/b", "/h/.cache/c", "/h/.cache/d", "/h/.cache/e"};
    const auto notesWith = [&](const QString& sentence) {
        const catalogue::AdmissionSource source = [&](const QString& path) {
            if (path == "/h/.npm") return catalogue::AdmissionVerdict(CleanItemReason::onIgnoreList);
            return catalogue::AdmissionVerdict(CleanItemReason::linksUnread, sentence);
        };
        const catalogue::Admission admits = source.beginRun();
        catalogue::RefusedPlaces refused;
        for (const QString& path : paths) EXPECT_FALSE(refused.admits(admits, path));
        return refused.notes("/h");
    };
    QString said = bound;
    said.chop(1);
    EXPECT_EQ(notesWith(bound), (QStringList{"~/.npm (it is on your ignore list)",
                                            "~/.cache/a, ~/.cache/b, ~/.cache/c and 2 others (" + said + ")"}));
    const QStringList plain = notesWith(QString());
    ASSERT_EQ(plain.size(), 6);
    EXPECT_EQ(plain[1], "~/.cache/a (" + keptBecause(CleanItemReason::linksUnread) + ")");
}

// A rule that says only yes or no (a fixture's) still works; its no is the rules' own refusal.
TEST(RefusedPlaces, AYesOrNoRuleReadsItsNoAsTheSafetyRules) {
    const catalogue::AdmissionSource fixed = [](const QString& path) { return path.startsWith("/keep"); };
    EXPECT_EQ(fixed.beginRun()("/other").refusal, CleanItemReason::notAdmitted);
    EXPECT_EQ(fixed.beginRun()("/keep/x").refusal, CleanItemReason::none);
    catalogue::RefusedPlaces refused;
    EXPECT_FALSE(refused.admits(fixed.beginRun(), "/other"));
    EXPECT_TRUE(refused.notes("/h").isEmpty());
}

}  // namespace
