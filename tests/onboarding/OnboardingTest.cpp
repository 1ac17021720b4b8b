// SPDX-License-Identifier: GPL-3.0-or-later
// The first-run walkthrough: its steps and controls, completing it, and the first run itself.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <optional>

#include "onboarding/OnboardingSteps.h"
#include "onboarding/OnboardingView.h"
#include "shell/PermissionsManager.h"
#include "shell/ShellFakes.h"
#include "shell/components/GlowingButton.h"
#include "shell/hub/ToolCatalogue.h"
#include "shell/permissions/PermissionCardView.h"
#include "style/Color.h"
#include "support/NoticeRecorder.h"

namespace OS = OnboardingSteps;

namespace {

// A settings fixture plus a fake permissions environment whose every probe raises checks, so a
// test can count how often the manager asks. Disk access follows diskAccess, and accessibility and
// automation always report granted.
struct Desk : testenv::NoticeRecorder {
    shelltest::Fixture fx;
    bool diskAccess = false;
    int checks = 0;
    std::optional<bool> notificationServer;  // unset: the session bus never answers

    // The same probes with no settings panes and no access gating; this is the environment the
    // notifications test uses to see Linux's answers.
    PermissionsManager::Environment linuxEnvironment() {
        PermissionsManager::Environment env = environment();
        env.hasSettingsPanes = false;
        env.gatesAccess = false;
        return env;
    }

    PermissionsManager::Environment environment() {
        PermissionsManager::Environment env;
        env.fullDiskAccess = [this] {
            ++checks;
            return diskAccess;
        };
        // The answer is posted through the event loop on the given context, never given inline, so
        // callers have to wait for it. With notificationServer unset the callback is dropped and
        // no answer ever comes.
        env.notificationsAllowed = [this](QObject* context, std::function<void(bool)> answer) {
            ++checks;
            if (notificationServer)
                QTimer::singleShot(0, context, [answer, granted = *notificationServer] { answer(granted); });
        };
        env.accessibilityTrusted = [this] {
            ++checks;
            return true;
        };
        env.automationAllowed = [this] {
            ++checks;
            return true;
        };
        // Sounds go to this recorder and settings to the fixture's store, so a second manager on
        // the same desk sees a completed walkthrough. Rechecking on activation is off, so checks
        // counts only explicit asks.
        env.playSound = soundSink();
        env.settings = fx.store.get();
        env.recheckWhenActivated = false;
        return env;
    }
};

// Reads the current step's title label by object name, or an empty string when the step has none.
QString stepTitle(OnboardingView& view) {
    auto* title = view.stepWidget()->findChild<QLabel*>("stepTitle");
    return title ? title->text() : QString();
}

TEST(OnboardingSteps, ControlsAndProgressFollowTheStep) {
    struct Case {
        int step;
        bool back;
        const char* primary;
        const char* icon;
    };
    // The last step, index 3, swaps Continue for the finishing title and icon; only step 0 hides
    // Back.
    for (const Case& c : {Case{0, false, "Continue", "chevron.right"}, Case{1, true, "Continue", "chevron.right"},
                          Case{2, true, "Continue", "chevron.right"}, Case{3, true, "Start Using Harborstead", "sparkles"}}) {
        EXPECT_EQ(OS::showsBack(c.step), c.back) << c.step;
        EXPECT_EQ(OS::primaryTitle(c.step), c.primary) << c.step;
        EXPECT_EQ(OS::primaryIcon(c.step), c.icon) << c.step;
    }
    // The current capsule, index 2, is 20 wide and blue, and the rest are 6 wide. The second
    // argument picks the track tint: true gives white at 0.18 opacity, false gives black at 0.12.
    const auto capsules = OS::progress(2, true);
    ASSERT_EQ(capsules.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(capsules[i].width, i == 2 ? 20 : 6);
        EXPECT_EQ(capsules[i].fill, i == 2 ? Color::hex(u"0A84FF") : Color::withOpacity(Qt::white, 0.18));
    }
    EXPECT_EQ(OS::progress(0, false)[1].fill, Color::withOpacity(Qt::black, 0.12));
    // Glow opacity is 0.10 for true and 0.05 for false.
    EXPECT_NEAR(OS::glow(true).alphaF(), 0.10, 0.01);
    EXPECT_NEAR(OS::glow(false).alphaF(), 0.05, 0.01);
}

// The walkthrough describes this product on Linux: no step names Apple's system.
TEST(OnboardingSteps, EveryTextSpeaksLinux) {
    // Word boundaries keep "Mac" and "Mach" from matching inside longer words, and "Quick ?Look"
    // catches the name with or without its space.
    const QRegularExpression macWords("\\bMacs?\\b|macOS|Finder|APFS|Spotlight|Quick ?Look|FileVault|\\bMach\\b|"
                                      "Apple Silicon|App Store|Xcode|Safari|\u2318");
    QStringList texts;
    // toolPills is copied into a local because the loop takes addresses, which the other two
    // lists' returned values already allow.
    const QList<OS::Feature> pills = OS::toolPills();
    for (const auto* rows : {&OS::welcomeRows(), &OS::privacyRows(), &pills})
        for (const auto& row : *rows) texts << row.title << row.description;
    // Every step is checked in both forms, before and after Full Disk Access.
    for (int step = 0; step < OS::totalSteps; ++step)
        for (const bool ready : {false, true}) texts << OS::titleBlock(step, ready).title << OS::titleBlock(step, ready).subtitle;
    texts << OS::footerNote();
    for (const QString& text : texts) EXPECT_FALSE(macWords.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(OS::titleBlock(0, false).subtitle.contains("Linux"));
    EXPECT_EQ(OS::titleBlock(1, false).title, "Complete Linux Utility Suite");
}

// The walkthrough and the All Tools screen name the same number of tools: the catalogue's own.
TEST(OnboardingSteps, ToolCountIsTheCataloguesCount) {
    // The count is read from the catalogue itself, so the walkthrough's subtitle and the All Tools
    // summary must both be built from it to pass.
    const QString count = QString::number(ToolCatalogue::tools().size());
    EXPECT_TRUE(OS::titleBlock(1, false).subtitle.startsWith(count + " specialized"))
        << OS::titleBlock(1, false).subtitle.toStdString();
    EXPECT_TRUE(ToolCatalogue::summaryLine(ToolCatalogue::tools().size()).startsWith("Explore all " + count + " "));
}

TEST(OnboardingSteps, PermissionsStepFollowsFullDiskAccess) {
    EXPECT_EQ(OS::titleBlock(3, false).title, "Set Up App Permissions");
    EXPECT_EQ(OS::titleBlock(3, true).title, "System Permissions Ready");
    EXPECT_EQ(OS::titleBlock(3, false).subtitle,
              "Grant permissions below so Harborstead can inspect system caches and manage processes.");
    EXPECT_TRUE(OS::titleBlock(3, true).subtitle.startsWith("Linux asks no extra permission"));
    // The Disc fields, in order, are disc size, symbol, symbol size and colour; the permissions
    // step switches from a blue key to a green shield once access is granted.
    EXPECT_EQ(OS::disc(3, false), (OS::Disc{52, "key.fill", 24, Color::hex(u"0A84FF")}));
    EXPECT_EQ(OS::disc(3, true), (OS::Disc{52, "checkmark.shield.fill", 24, Color::appGreen()}));
    EXPECT_EQ(OS::disc(1, false).symbol, "square.grid.2x2.fill");
    EXPECT_EQ(OS::disc(2, false).symbol, "shield.checkered");
    EXPECT_EQ(OS::welcomeRows().size(), 3);
    ASSERT_EQ(OS::privacyRows().size(), 3);
    // The shield's sentence names what the guard's rules protect on this system (no Xcode here).
    EXPECT_EQ(OS::privacyRows()[2].description,
              "Safeguards Android Studio, toolchains, DaVinci Resolve, Git repos, and SSH keys.");
    ASSERT_EQ(OS::toolPills().size(), 4);
    EXPECT_EQ(OS::toolPills()[0].title, "Browser Caches");
    EXPECT_EQ(OS::toolPills()[3].title, "Disk Lens & Top Sizes");
}

TEST(OnboardingView, ItsButtonsPlayTheirPopThroughTheSoundItWasGiven) {
    Desk desk;
    // The view is given the sink of notices rather than the desk's, so only pops played through
    // the view's own sound reach notices.sounds.
    PermissionsManager permissions(desk.environment());
    testenv::NoticeRecorder notices;
    OnboardingView view(permissions, notices.soundSink());
    view.resize(1000, 760);
    view.show();
    // A click on the primary button advances one step and plays one pop; Back then returns and
    // plays another.
    view.primaryButton()->click();
    EXPECT_EQ(view.currentStep(), 1);
    EXPECT_EQ(notices.sounds, QList<Theme::SoundName>{Theme::SoundName::pop});
    view.backButton()->click();
    EXPECT_EQ(view.currentStep(), 0);
    EXPECT_EQ(notices.sounds, (QList<Theme::SoundName>{Theme::SoundName::pop, Theme::SoundName::pop}));
}

TEST(OnboardingView, WalksForwardAndBackAndCompletes) {
    Desk desk;
    PermissionsManager permissions(desk.environment());
    // A fresh store holds no completion flag, so the manager starts out showing the walkthrough.
    ASSERT_TRUE(permissions.showingOnboarding());  // nothing stored: a first run
    OnboardingView view(permissions);
    view.resize(1000, 760);
    // checks is read before show, so only the probes that showing triggers are counted.
    const int before = desk.checks;
    view.show();
    // Every showing asks for all four permissions again (the session bus once it is on screen).
    ASSERT_TRUE(QTest::qWaitFor([&] { return desk.checks - before == 4; }, 3000));
    EXPECT_EQ(view.currentStep(), 0);
    EXPECT_EQ(stepTitle(view), "Welcome to Harborstead");
    EXPECT_FALSE(view.backButton()->isVisible());
    EXPECT_EQ(view.primaryButton()->title(), "Continue");

    for (int step = 1; step <= 3; ++step) {
        view.pressPrimary();
        EXPECT_EQ(view.currentStep(), step);
        EXPECT_TRUE(view.backButton()->isVisible());
    }
    EXPECT_EQ(view.primaryButton()->title(), "Start Using Harborstead");
    EXPECT_EQ(stepTitle(view), "Set Up App Permissions");
    EXPECT_EQ(view.stepWidget()->findChildren<PermissionCardView*>().size(), 4);
    // The incoming step comes from the right; the old one is on its way out.
    EXPECT_NE(view.leavingStepWidget(), nullptr);
    // The leaving widget is cleared when the slide ends; waiting lets the step settle before the
    // title is checked again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.leavingStepWidget() == nullptr; }, 3000));

    // Full Disk Access granted meanwhile: the same step turns to its granted form.
    desk.diskAccess = true;
    // Probing disk access again updates the step on screen at once, with no need to move away and
    // back.
    permissions.checkFullDiskAccess();
    EXPECT_EQ(stepTitle(view), "System Permissions Ready");

    view.pressBack();
    EXPECT_EQ(view.currentStep(), 2);
    view.pressBack();
    view.pressBack();
    EXPECT_EQ(view.currentStep(), 0);
    EXPECT_FALSE(view.backButton()->isVisible());
    view.pressBack();  // nothing before the first step
    EXPECT_EQ(view.currentStep(), 0);

    // Three presses reach the permissions step again. The fourth, on the last step, completes the
    // walkthrough and stores hasCompletedOnboardingKey as true.
    for (int i = 0; i < 3; ++i) view.pressPrimary();
    view.pressPrimary();  // "Start Using Harborstead"
    EXPECT_FALSE(permissions.showingOnboarding());
    EXPECT_EQ(desk.fx.store->boolValue(PermissionsManager::hasCompletedOnboardingKey), true);

    // Completing it is remembered: the next launch shows no walkthrough.
    PermissionsManager nextLaunch(desk.environment());
    EXPECT_FALSE(nextLaunch.showingOnboarding());
}

// The walkthrough covers the window's toasts: a card's request is answered on the walkthrough
// itself, in what Linux really does (no permission to grant; a notification service runs or not).
// The answer is read whole at the window's sizes: it has the lines its width needs.
TEST(OnboardingView, ANotificationsRequestIsAnsweredWhereItIsSeen) {
    // Runs at three window sizes, with and without a notification service, each on a fresh desk
    // and view.
    for (const QSize size : {QSize(1000, 760), QSize(1024, 700), QSize(1440, 900)})
    for (const bool server : {false, true}) {
        SCOPED_TRACE(server);
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        Desk desk;
        desk.notificationServer = server;
        PermissionsManager permissions(desk.linuxEnvironment());
        OnboardingView view(permissions);
        view.resize(size);
        view.show();
        for (int i = 0; i < 3; ++i) view.pressPrimary();
        ASSERT_EQ(view.currentStep(), 3);
        QWidget* step = view.stepWidget();
        auto* answer = step->findChild<QLabel*>("permissionAnswer");
        ASSERT_NE(answer, nullptr);
        // The answer label starts hidden and appears only when the manager's asynchronous answer
        // arrives.
        EXPECT_FALSE(answer->isVisibleTo(step));
        PermissionCardView* card = nullptr;
        for (auto* c : step->findChildren<PermissionCardView*>())
            if (c->type() == AppPermissionType::notifications) card = c;
        ASSERT_NE(card, nullptr);
        // Without a service the card still offers its authorize button, and the click makes the
        // request; with a service, the request is made on the manager itself.
        if (!server) {
            ASSERT_TRUE(card->authorizeButton()->isVisibleTo(card));
            card->authorizeButton()->click();
        } else {
            permissions.requestNotificationPermission();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer->isVisibleTo(step); }, 3000));
        if (server) {
            EXPECT_TRUE(answer->text().startsWith("Notifications Enabled")) << answer->text().toStdString();
        } else {
            EXPECT_TRUE(answer->text().contains("Linux asks no permission for notifications")) << answer->text().toStdString();
            EXPECT_TRUE(answer->text().contains("no notification service is running"));
        }
        // Laid out again with its text: every line it needs fits its height.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer->heightForWidth(answer->width()) <= answer->height() + 1; }, 1000))
            << answer->heightForWidth(answer->width()) << " px needed, " << answer->height() << " px given";
    }
}

}  // namespace
