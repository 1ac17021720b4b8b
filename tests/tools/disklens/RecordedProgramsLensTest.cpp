// SPDX-License-Identifier: GPL-3.0-or-later
// Real programs' folders (fixtures/programs-run and fixtures/programs-kept) before the disk lens's
// Select All, through the real scanner, guard and deletion engine, in both modes: Select All on the
// home, and Select All in each folder programs keep their places in (~/.config, ~/.local/share,
// ~/.local/state, ~/.cache, ~/.var/app, ~/Documents), then a clean of what was staged. What each
// stages and removes is printed by program and tallied by kind, place and mode; nothing the lens
// keeps is staged, and every file of a folder it keeps stays.

#include <gtest/gtest.h>

#include <QDir>
#include <cstdio>

#include "DiskLensFixture.h"
#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "support/RecordedPrograms.h"
#include "support/TestConsent.h"
#include "tools/disklens/DiskTreeEdits.h"

using namespace disklenstest;

namespace {

namespace rec = testenv::recorded;

// The lens over a home holding one group's folders, with the real guard and engine.
struct RecordedLens {
    Fixture fx;
    std::unique_ptr<SafetyGuard> guard;
    std::unique_ptr<TrashEngine> engine;

    RecordedLens(const QList<rec::MetFolder>& group, DeletionMode mode) {
        QDir(fx.home).removeRecursively();
        QDir().mkpath(fx.home);
        for (const rec::MetFolder& met : group) met.row.layAt(fx.home, met.layAs);
        guard = std::make_unique<SafetyGuard>(fx.home);
        engine = std::make_unique<TrashEngine>(*guard, fx.scratch.makeDir("Trash"));
        auto env = fx.environment();
        env.clean = [this](const QList<ScannedItem>& items, const ChosenDeletion& how) {
            return engine->removeChosen(items, how, /*allowUserOverride=*/true);
        };
        env.isProtectedSystemPath = [this](const QString& path) { return guard->isProtectedSystemPath(path); };
        fx.vm = std::make_unique<DiskLensViewModel>(env);
        fx.mode = mode;
    }
    DiskNode::Ptr node(const QString& relative) const { return DiskTreeEdits::find(fx.vm->rootNode(), fx.at(relative)); }
};

QList<QList<rec::MetFolder>> groups() {
    return rec::groupsOfFolders([](const QString&) { return true; });
}

// Where Select All is pressed: on the home, or in each folder programs keep their places in.
enum class Where { home, places };

const char* name(Where where) { return where == Where::home ? "home" : "places"; }

// Presses Select All where asked and cleans what it staged in `mode`; answers, for each folder of
// the group, the staged entry that holds it (empty when none).
QStringList selectAllAndClean(RecordedLens& lens, const QList<rec::MetFolder>& group, Where where, DeletionMode mode) {
    Fixture& fx = lens.fx;
    if (!fx.loadHome()) return {};
    const QStringList places = where == Where::home
                                   ? QStringList{QString()}
                                   : QStringList{".config", ".local/share", ".local/state", ".cache", ".var/app", "Documents"};
    for (const QString& place : places) {
        const DiskNode::Ptr folder = place.isEmpty() ? fx.vm->rootNode() : lens.node(place);
        if (!folder) continue;
        if (!place.isEmpty()) {
            fx.vm->zoomInto(folder);
            if (!fx.waitIdle()) return {};
        }
        fx.vm->toggleStageAllShown();
        // Nothing staged holds what the lens says is the user's or a sign-in.
        for (const DiskNode::Ptr& staged : fx.vm->stagedForTrash())
            if (staged->isDirectory && staged->tree) {
                EXPECT_FALSE(staged->tree->heldCredential(staged->index)) << staged->url.toStdString();
            }
        if (!place.isEmpty()) {
            fx.vm->zoomToHome();
            if (!fx.waitIdle()) return {};
        }
    }
    QStringList stagedFor;
    for (const rec::MetFolder& met : group) {
        QString holder;
        for (const DiskNode::Ptr& staged : fx.vm->stagedForTrash()) {
            const QString path = fx.at(met.layAs);
            if (path == staged->url || path.startsWith(staged->url + "/")) holder = staged->url.mid(fx.home.size() + 1);
        }
        stagedFor << holder;
    }
    // What the lens keeps, read before the clean: its files must all stay.
    QList<bool> lensKeeps;
    for (const rec::MetFolder& met : group) {
        const DiskNode::Ptr top = lens.node(met.top);
        lensKeeps << bool(top && top->isDirectory && top->tree && top->tree->heldCredential(top->index));
    }
    if (!fx.vm->stagedForTrash().isEmpty()) {
        fx.vm->cleanStagedItems(mode == DeletionMode::permanentDelete ? std::optional(yesTo(platform::IrreversibleAct::permanentDelete))
                                                                     : std::nullopt);
        EXPECT_TRUE(fx.waitIdle());
    }
    for (qsizetype i = 0; i < group.size(); ++i)
        if (lensKeeps[i]) {
            EXPECT_TRUE(rec::keepsItsFiles(group[i], fx.home)) << group[i].top.toStdString();
        }
    return stagedFor;
}

TEST(RecordedProgramsLens, SelectAllNeverStagesNorRemovesWhatTheLensKeeps) {
    rec::RecallTally tallies;
    for (const QList<rec::MetFolder>& group : groups()) {
        for (const Where where : {Where::home, Where::places}) {
            for (const DeletionMode mode : DeletionModes::allCases()) {
                RecordedLens lens(group, mode);
                const QStringList stagedFor = selectAllAndClean(lens, group, where, mode);
                ASSERT_EQ(stagedFor.size(), group.size());
                const QString m = rec::modeName(mode);
                for (qsizetype i = 0; i < group.size(); ++i) {
                    const rec::MetFolder& met = group[i];
                    const bool kept = rec::keepsItsFiles(met, lens.fx.home);
                    const bool gone = !testenv::existsAt(lens.fx.at(met.layAs));
                    std::printf("[ lens     ] %-6s %-9s %-18s %-44s %s%s%s\n", name(where), qPrintable(m), qPrintable(met.row.run),
                                qPrintable(met.layAs), stagedFor[i].isEmpty() ? "not staged" : qPrintable("staged as " + stagedFor[i]),
                                gone ? ", removed" : "", met.row.kept && !kept ? ", THE USER'S FILES LOST" : "");
                    if (met.row.kept) tallies.add("lens " + QString::fromLatin1(name(where)), m, met, stagedFor[i].isEmpty() && kept);
                }
            }
        }
    }
    tallies.print();
}

}  // namespace
