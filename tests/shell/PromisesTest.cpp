// SPDX-License-Identifier: GPL-3.0-or-later
// A promise on screen is drawn from what keeps it: the hub's cards and the walkthrough name only
// the tools whose catalogue rows have a place on this system and the routines this machine can
// run, and the texts before an act say what the act does. Each check reads the words as shown
// and fails when one names something no row or routine provides.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/ToolRegistration.h"
#include "onboarding/OnboardingSteps.h"
#include "shell/ToolRegistry.h"
#include "shell/hub/ToolCatalogue.h"
#include "tools/cleaners/AIAppsEngine.h"
#include "tools/cleaners/BrowserFamily.h"
#include "tools/cleaners/DeveloperCleanerEngine.h"
#include "tools/savings/SavingsRules.h"
#include "tools/shredder/ShredderScreenRules.h"
#include "tools/system/MaintenanceTask.h"

namespace {

QString cardOf(NavigationSection section) {
    for (const ToolCardItem& card : ToolCatalogue::tools())
        if (card.section == section) return card.subtitle;
    return {};
}

// "a, b & c caches" → {"a", "b", "c"}.
QStringList namesIn(QString text, const QString& tail) {
    if (text.endsWith(tail)) text.chop(tail.size());
    return text.split(QRegularExpression(QStringLiteral(", | & ")), Qt::SkipEmptyParts);
}

bool wordIn(const QString& text, const QString& word) {
    return QRegularExpression("\\b" + QRegularExpression::escape(word) + "\\b", QRegularExpression::CaseInsensitiveOption)
        .match(text)
        .hasMatch();
}

using Engine = DeveloperCleanerEngine;

TEST(Promises, TheDeveloperCardNamesOnlyToolsWithARowHere) {
    registerAllTools();
    const QString card = cardOf(NavigationSection::developer);
    const QStringList named = namesIn(card, QStringLiteral(" caches"));
    ASSERT_GE(named.size(), 3) << card.toStdString();
    for (const QString& name : named) {
        bool placed = false;
        for (const Engine::GroupDefinition& group : Engine::catalogue())
            for (const Engine::Row& row : group.rows)
                placed = placed || (!row.linuxPaths.isEmpty() && wordIn(row.label, name));
        EXPECT_TRUE(placed) << name.toStdString() << " is promised but no row with a Linux place names it";
    }
    // What has no row here is never named: not by the card, the walkthrough or a tab.
    QString walkthrough;
    for (const OnboardingSteps::Feature& pill : OnboardingSteps::toolPills()) walkthrough += pill.description + " ";
    QStringList tabs;
    for (DevTabCategory tab : Engine::tabsWithPlaces()) tabs << Engine::tabTitle(tab);
    for (const QString absent : {"Docker", "node_modules", "Git", "Xcode", "CocoaPods"}) {
        EXPECT_FALSE(wordIn(card, absent)) << absent.toStdString();
        EXPECT_FALSE(wordIn(walkthrough, absent)) << absent.toStdString();
        EXPECT_FALSE(wordIn(tabs.join(" "), absent)) << absent.toStdString();
    }
    EXPECT_TRUE(tabs.contains("IDEs"));
    // The walkthrough's developer pill is the same promise, shorter.
    EXPECT_TRUE(walkthrough.contains(Engine::promise(2))) << walkthrough.toStdString();
}

TEST(Promises, TheBrowserCardNamesBrowsersWithAPlaceAndPromisesCachesOnly) {
    registerAllTools();
    const QString card = cardOf(NavigationSection::privacy);
    ASSERT_TRUE(card.startsWith("Caches of ")) << card.toStdString();
    const QStringList named = namesIn(card.mid(QStringLiteral("Caches of ").size()), QStringLiteral(" & more"));
    ASSERT_FALSE(named.isEmpty());
    for (const QString& name : named)
        EXPECT_TRUE(BrowserFamilies::browsersWithPlaces().contains(name)) << name.toStdString();
    QString walkthrough;
    for (const OnboardingSteps::Feature& pill : OnboardingSteps::toolPills()) walkthrough += pill.title + " " + pill.description + " ";
    EXPECT_FALSE(walkthrough.contains("Universal")) << walkthrough.toStdString();
    EXPECT_FALSE(wordIn(card, "data"));
}

// The maintenance card names routines this machine can run, and only those.
TEST(Promises, TheMaintenanceCardNamesRoutinesThisMachineCanRun) {
    using T = MaintenanceTaskID;
    const auto without = [](QList<T> missing) {
        return [missing](T task) { return !missing.contains(task); };
    };
    const QString all = MaintenanceTasks::promise(without({}), 3);
    EXPECT_EQ(all, "Flush DNS, rebuild the search index & rebuild file-type databases");
    // No resolver tool and no indexer here: neither is promised.
    const QString bare = MaintenanceTasks::promise(without({T::flushDNS, T::rebuildSpotlight}), 3);
    EXPECT_FALSE(bare.contains("DNS", Qt::CaseInsensitive)) << bare.toStdString();
    EXPECT_FALSE(bare.contains("search index")) << bare.toStdString();
    for (const QString& words : namesIn(bare, QString())) {
        bool offered = false;
        for (T task : MaintenanceTasks::offeredCases())
            offered = offered || MaintenanceTasks::promiseWords(task).compare(words, Qt::CaseInsensitive) == 0;
        EXPECT_TRUE(offered) << words.toStdString();
    }
    registerAllTools();
    EXPECT_FALSE(cardOf(NavigationSection::maintenance).contains("run maintenance"));
    // The memory routine says what it does: it holds memory for a moment, and counts nothing.
    EXPECT_FALSE(MaintenanceTasks::description(T::purgeRAM).contains("Reclaims"));
    EXPECT_TRUE(MaintenanceTasks::description(T::purgeRAM).contains("no figure is counted"));
}

// The savings screen's tool cards promise what the hub's cards do, in fewer names: tools with a
// place here, never the other system's (Xcode, DiffusionBee).
TEST(Promises, TheSavingsCardsNameWhatTheToolsCleanHere) {
    registerAllTools();
    QMap<NavigationSection, QString> said;
    for (const SavingsRules::Shortcut& card : SavingsRules::toolCards()) said[card.section] = card.description;
    EXPECT_EQ(said.value(NavigationSection::developer), Engine::promise(2));
    EXPECT_EQ(said.value(NavigationSection::aiHub), AIAppsEngine::promise(2));
    for (const QString& text : said)
        for (const QString absent : {"Xcode", "DiffusionBee", "CocoaPods"})
            EXPECT_FALSE(wordIn(text, absent)) << text.toStdString();
    // Every AI tool named has a place here and is no application of the other system.
    const QString ai = cardOf(NavigationSection::aiHub);
    const QStringList named = namesIn(ai, QStringLiteral(" & local models"));
    ASSERT_FALSE(named.isEmpty()) << ai.toStdString();
    for (const QString& name : named) {
        EXPECT_TRUE(AIAppsEngine::toolsWithPlaces().contains(name)) << name.toStdString();
        for (const AIAppsEngine::Row& row : AIAppsEngine::catalogue())
            EXPECT_FALSE(row.appSource == name && row.macOSApplication) << name.toStdString();
    }
}

// Before a shred, the note says what the chosen method overwrites and what it cannot reach.
TEST(Promises, TheShredderSaysWhatAnOverwriteReaches) {
    registerAllTools();
    for (ShredMethod method : ShredMethods::allCases()) {
        const QString note = ShredderScreenRules::preRunNote(method);
        EXPECT_TRUE(note.contains(ShredderScreenRules::passesPhrase(method))) << note.toStdString();
        EXPECT_TRUE(note.contains("hard links")) << note.toStdString();
        EXPECT_TRUE(note.contains("SSDs")) << note.toStdString();
        EXPECT_FALSE(note.contains("all sectors") || note.contains("Military", Qt::CaseInsensitive));
    }
    const QString card = cardOf(NavigationSection::shredder);
    EXPECT_FALSE(card.contains("military", Qt::CaseInsensitive)) << card.toStdString();
    EXPECT_TRUE(card.contains("3 times")) << card.toStdString();
}

}  // namespace
