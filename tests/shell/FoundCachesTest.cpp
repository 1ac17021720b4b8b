// SPDX-License-Identifier: GPL-3.0-or-later
// The caches the scans found, as the application state keeps them for the savings screen: the
// largest figure any source reported, forgotten whenever the real savings ledger records a cleanup,
// until a source reports again.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "ShellFakes.h"
#include "core/StatsTrackerService.h"

using namespace shelltest;

namespace {

constexpr qint64 GB = 1'000'000'000;

struct Step {
    enum Kind { report, cleanup, ramPurge } kind;
    QString source;  // for a report
    qint64 bytes;    // reported, or freed by the cleanup or purge
    qint64 shown;    // the figure expected once the step is done
};

struct Case {
    const char* name;
    QList<Step> steps;
};

const QList<Case>& cases() {
    static const QList<Case> table{
        {"nothing reported shows nothing", {}},
        {"the largest of the known sources, never their sum",
         {{Step::report, "smartScan", 5 * GB, 5 * GB},
          {Step::report, "developerCleaner", 3 * GB, 5 * GB},
          {Step::report, "developerCleaner", 7 * GB, 7 * GB},
          {Step::report, "smartScan", 1 * GB, 7 * GB}}},
        {"a source's new figure replaces its old one, also a smaller one",
         {{Step::report, "smartScan", 5 * GB, 5 * GB}, {Step::report, "smartScan", 2 * GB, 2 * GB}}},
        {"a recorded cleanup forgets every source until it reports again",
         {{Step::report, "smartScan", 5 * GB, 5 * GB},
          {Step::report, "developerCleaner", 3 * GB, 5 * GB},
          {Step::cleanup, "", 1 * GB, 0},
          {Step::report, "developerCleaner", 2 * GB, 2 * GB}}},
        {"a source's report after its own recorded clean is kept",
         {{Step::report, "smartScan", 5 * GB, 5 * GB},
          {Step::cleanup, "", 1 * GB, 0},
          {Step::report, "smartScan", 4 * GB, 4 * GB}}},
        {"a memory purge and a cleanup that freed nothing leave the figures alone",
         {{Step::report, "smartScan", 5 * GB, 5 * GB},
          {Step::ramPurge, "", 2 * GB, 5 * GB},
          {Step::cleanup, "", 0, 5 * GB}}},
        {"a negative report counts as nothing found", {{Step::report, "smartScan", -5, 0}}},
    };
    return table;
}

TEST(FoundCaches, TheLargestKnownFigureIsShownAndEveryRecordedCleanupForgetsIt) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Fixture fx;
        StatsTrackerService ledger(*fx.store);
        auto env = fx.environment();
        env.ledger = &ledger;
        AppState state(env);
        QSignalSpy changes(&state, &AppState::foundCachesChanged);
        EXPECT_EQ(state.foundCachesBytes(), 0);

        qint64 shown = 0;
        int expectedChanges = 0;
        for (const Step& step : c.steps) {
            switch (step.kind) {
                case Step::report: state.reportFoundCaches(step.source, step.bytes); break;
                case Step::cleanup: ledger.recordCleanup("Developer Cleaner", step.bytes, step.bytes > 0 ? 3 : 0, "", ""); break;
                case Step::ramPurge: ledger.recordRAMPurge(step.bytes); break;
            }
            EXPECT_EQ(state.foundCachesBytes(), step.shown) << int(&step - c.steps.data());
            if (step.shown != shown) ++expectedChanges;
            shown = step.shown;
        }
        // The screen redraws on each change of the figure shown, and only then.
        EXPECT_EQ(changes.count(), expectedChanges);
    }
}

}  // namespace
