// SPDX-License-Identifier: GPL-3.0-or-later
// The questions before a signal name only the buttons they show, whichever button asked.

#include <gtest/gtest.h>

#include "support/QuestionButtons.h"
#include "support/SentenceNames.h"
#include "toolkit/SignalQuestions.h"

namespace {

// Each question passes when testenv::buttonsNamedButNotShown finds no button label that its text
// names but no button of it shows.
TEST(SignalQuestions, EachNamesOnlyTheButtonsItShows) {
    const QList<DevProjectServerInfo> servers{{"web-app", "/w/web-app", 8765, 4242, "node", "node server.js", true}};
    const ListeningPortInfo port(5432, "postgres", 777, "localhost");
    // Each case pairs a label with the question built for it, so a failure says which question
    // broke.
    const struct {
        const char* what;
        IrreversibleGate::Question question;
    } cases[] = {
        {"quit", SignalQuestions::quitApp("Firefox")},
        {"quit, several processes", SignalQuestions::quitApp("Firefox", 3)},
        {"force quit", SignalQuestions::forceQuitApp("Firefox")},
        {"force quit, several processes", SignalQuestions::forceQuitApp("Firefox", 3)},
        {"stop a server", SignalQuestions::stopServers(servers)},
        {"force a server", SignalQuestions::forceStopServers(servers)},
        {"free a port", SignalQuestions::freePort(port)},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE attaches c.what to any failure in this pass of the loop.
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(testenv::buttonsNamedButNotShown(c.question).isEmpty())
            << testenv::buttonsNamedButNotShown(c.question).join(", ").toStdString() << "\n" << c.question.detail.toStdString();
    }
    // The check sees a button named but not shown.
    IrreversibleGate::Question forcedOnly = SignalQuestions::quitApp("Firefox");
    // With the act label swapped and the other labels cleared, the question's text still names
    // Quit Gracefully while no button shows it, so the check must report exactly that label; this
    // proves the check can fail.
    forcedOnly.actLabel = "Force Terminate";
    forcedOnly.otherActLabels.clear();
    EXPECT_EQ(testenv::buttonsNamedButNotShown(forcedOnly), QStringList{"Quit Gracefully"});

    // With a count of 3, force quit shows a single button, and its detail states the count and the
    // loss of unsaved work.
    const IrreversibleGate::Question force = SignalQuestions::forceQuitApp("Firefox", 3);
    EXPECT_EQ(force.title, "Force Quit " + testenv::named("Firefox") + "?");
    EXPECT_EQ(force.actLabel, "Force Terminate");
    EXPECT_TRUE(force.otherActLabels.isEmpty());
    EXPECT_TRUE(force.detail.contains("Each of its 3 processes is signalled.")) << force.detail.toStdString();
    EXPECT_TRUE(force.detail.contains("unsaved work in it is lost")) << force.detail.toStdString();
}

}  // namespace
