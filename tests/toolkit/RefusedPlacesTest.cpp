// SPDX-License-Identifier: GPL-3.0-or-later
// A catalogue scan's refused places: each admission's verdict carries the clean's reason, a place
// is named once with it, a place inside one named is not named again, and the safety rules'
// standing refusal (the same on every machine) is not named.

#include <gtest/gtest.h>

#include <QHash>

#include "support/QtPrinters.h"
#include "toolkit/AdmissionSource.h"
#include "toolkit/CatalogueSupport.h"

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
