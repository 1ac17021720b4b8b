// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/SettingsStore.h"
#include "shell/PaintChecks.h"
#include "shell/PermissionsManager.h"
#include "shell/ShellFakes.h"
#include "shell/SidebarFooter.h"
#include "shell/permissions/PermissionAnswerLabel.h"
#include "shell/permissions/PermissionCardLook.h"
#include "shell/permissions/PermissionCardView.h"
#include "style/Color.h"
#include "style/Typography.h"
#include "support/NoticeRecorder.h"

namespace {

using T = AppPermissionType;

// The desktop's answers as switches; the cards' tests check again when they choose, not on a timer.
struct Desk : shelltest::PermissionDesk {
    Desk() { pollIntervalMs = 60'000; }
};

TEST(PermissionCardLook, TextsTagAndEndFollowTheTypeAndTheGrant) {
    for (const T type : AppPermissionTypes::allCases()) {
        for (const bool granted : {false, true}) {
            const auto look = PermissionCardLook::forPermission(type, granted, true);
            EXPECT_EQ(look.title, AppPermissionTypes::rawValue(type));
            EXPECT_EQ(look.showsRecommended, type == T::fullDiskAccess || type == T::automation);
            EXPECT_EQ(look.showsAuthorize, !granted);
            EXPECT_EQ(look.iconSymbol, granted ? QString("checkmark.circle.fill") : AppPermissionTypes::iconName(type));
            EXPECT_EQ(look.iconColor, granted ? Color::appGreen() : Color::hex(u"0A84FF"));
        }
    }
    const auto light = PermissionCardLook::forPermission(T::notifications, false, false);
    EXPECT_EQ(light.titleColor, Color::hex(u"1F2421"));
    EXPECT_EQ(light.cardFill, QColor(Qt::white));
    EXPECT_EQ(light.border.rgb(), QColor(Qt::black).rgb());
    EXPECT_NEAR(light.border.alphaF(), 0.08, 0.005);
    const auto grantedBorder = PermissionCardLook::forPermission(T::notifications, true, false).border;
    EXPECT_EQ(grantedBorder.rgb(), Color::appGreen().rgb());
    EXPECT_NEAR(grantedBorder.alphaF(), 0.3, 0.005);
}

TEST(PermissionCardView, AuthorizeAsksThenPlaysTinkWhateverTheOutcome) {
    Desk desk;
    PermissionsManager manager(desk.environment());
    testenv::NoticeRecorder notices;
    PermissionCardView card(T::automation, false, manager);
    card.setSoundPlayer(notices.soundSink());
    card.resize(460, card.sizeHint().height());
    card.show();
    ASSERT_TRUE(card.authorizeButton()->isVisible());

    // Refused: the automation pane opens, and the click still plays its sound.
    QTest::mouseClick(card.authorizeButton(), Qt::LeftButton);
    EXPECT_EQ(desk.panes, QStringList{PermissionsManager::automationLink});
    EXPECT_EQ(notices.sounds, QList<Theme::SoundName>{Theme::SoundName::pop});
    EXPECT_FALSE(card.isGranted());
}

TEST(PermissionCardView, FollowsTheManagerBothWays) {
    Desk desk;
    PermissionsManager manager(desk.environment());
    PermissionCardView card(T::fullDiskAccess, true, manager);
    card.setSoundPlayer({});
    card.resize(460, card.sizeHint().height());
    card.show();
    EXPECT_DOUBLE_EQ(card.grantedProgress(), 0.0);

    desk.disk = true;
    manager.checkAllPermissions();
    EXPECT_FALSE(card.authorizeButton()->isVisible());  // no request once granted
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(1.0 + card.grantedProgress(), 1.0 + 1.0); }, 2000));

    desk.disk = false;  // withdrawn, and a re-check notices
    manager.checkAllPermissions();
    EXPECT_TRUE(card.authorizeButton()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return qFuzzyCompare(1.0 + card.grantedProgress(), 1.0 + 0.0); }, 2000));
}

TEST(PermissionCardView, PaintsTheSameCompactOrNotWithAGreenBorderOnceGranted) {
    Desk desk;
    desk.access = true;
    PermissionsManager manager(desk.environment());
    PermissionCardView compact(T::accessibility, true, manager);
    PermissionCardView full(T::accessibility, false, manager);
    for (PermissionCardView* card : {&compact, &full}) card->resize(460, card->sizeHint().height());
    EXPECT_EQ(painttest::grabIn(compact, true), painttest::grabIn(full, true));

    const QImage light = painttest::grabIn(full, false);
    const QColor border = light.pixelColor(200, 0);
    EXPECT_GT(border.green(), border.red());
    EXPECT_EQ(light.pixelColor(200, 3), QColor(Qt::white));  // the card, above the texts
    // The green "Granted" capsule sits at the end of the row.
    EXPECT_TRUE(painttest::contains(light, QRect(full.width() - 80, 0, 70, full.height()),
                                    [](QColor c) { return painttest::near(c, Color::appGreen(), 40); }));

    PermissionCardView pending(T::notifications, false, manager);
    pending.resize(460, pending.sizeHint().height());
    pending.show();
    const QImage dark = painttest::grabIn(pending, true);
    EXPECT_TRUE(painttest::near(dark.pixelColor(200, 3), QColor::fromRgbF(0.12f, 0.12f, 0.12f), 2));
    EXPECT_TRUE(painttest::contains(dark, QRect(pending.width() - 80, 0, 70, pending.height()),
                                    [](QColor c) { return painttest::near(c, Color::hex(u"0A84FF"), 10); }));
}

// A permission the desktop has no gate for: the card says nothing is needed and why, offers no
// "Authorize" and never shows the green "Granted" capsule, in both appearances.
TEST(PermissionCardView, AGateTheDesktopLacksIsShownAsNotNeededNeverGranted) {
    for (const T type : {T::fullDiskAccess, T::accessibility, T::automation}) {
        const auto look = PermissionCardLook::notNeeded(type, true);
        EXPECT_TRUE(look.description.startsWith("No permission needed on Linux: ")) << look.description.toStdString();
        EXPECT_TRUE(look.showsNotNeeded);
        EXPECT_FALSE(look.showsAuthorize);
        EXPECT_FALSE(look.title.contains("Finder"));
    }
    EXPECT_EQ(AppPermissionTypes::notNeededDescription(T::fullDiskAccess),
              "No permission needed on Linux: Harborstead reads what your user account can read.");

    Desk desk;
    desk.disk = desk.access = desk.automate = true;
    auto env = desk.environment();
    env.gatesAccess = false;
    PermissionsManager manager(env);
    for (const T type : AppPermissionTypes::allCases()) {
        SCOPED_TRACE(AppPermissionTypes::rawValue(type).toStdString());
        PermissionCardView card(type, false, manager);
        card.setSoundPlayer({});
        card.resize(520, card.sizeHint().height());
        card.show();
        const bool lacking = type != T::notifications;
        EXPECT_EQ(card.isNotNeeded(), lacking);
        if (!lacking) {
            EXPECT_TRUE(card.authorizeButton()->isVisible());  // notifications keep their real check
            continue;
        }
        EXPECT_FALSE(card.authorizeButton()->isVisible());
        EXPECT_TRUE(card.toolTip().startsWith("No permission needed on Linux"));
        for (const bool dark : {true, false}) {
            const QImage shot = painttest::grabIn(card, dark);
            EXPECT_FALSE(painttest::contains(shot, shot.rect(),
                                             [](QColor c) { return painttest::near(c, Color::appGreen(), 40); }))
                << "a green Granted look on a card that needs nothing";
            // The grey "Not Needed" capsule ends the row.
            const QColor fill = shot.pixelColor(card.width() / 2, 3);
            int marked = 0;
            for (int y = 3; y < card.height() - 3; ++y)
                for (int x = card.width() - 90; x < card.width() - 12; ++x)
                    if (!painttest::near(shot.pixelColor(x, y), fill, 6)) ++marked;
            EXPECT_GT(marked, 100) << "no capsule at the end of the row";
        }
    }
}

// A description longer than the card's row goes on over more lines and the card grows to hold
// them, gated or not: at the walkthrough's width and narrower, nothing is cut off or elided.
TEST(PermissionCardView, EveryDescriptionReadsWholeAndTheCardGrowsToHoldIt) {
    for (const bool gates : {true, false}) {
        Desk desk;
        auto env = desk.environment();
        env.gatesAccess = gates;
        PermissionsManager manager(env);
        for (const T type : AppPermissionTypes::allCases()) {
            PermissionCardView card(type, true, manager);
            card.setSoundPlayer({});
            card.show();
            int oneLineHeight = 0;
            for (const int width : {540, 360, 250}) {
                SCOPED_TRACE(testing::Message() << AppPermissionTypes::rawValue(type).toStdString() << " gated "
                                                << gates << " at " << width);
                card.resize(width, 40);
                ASSERT_TRUE(QTest::qWaitFor([&] { return card.height() == card.heightForWidth(width); }, 2000));
                const QStringList lines = card.descriptionLinesAt(width);
                EXPECT_EQ(lines.join(' '), card.description());
                EXPECT_FALSE(card.description().contains(QChar(0x2026)));
                if (lines.size() == 1) oneLineHeight = card.height();
                if (lines.size() > 1 && oneLineHeight > 0) {
                    EXPECT_GT(card.height(), oneLineHeight);
                }

                // The picture: the text column's ink reaches the last line and stays inside the card.
                const QImage shot = painttest::grabIn(card, false);
                const QColor fill = shot.pixelColor(width / 2, 3);
                int lowestInk = -1;
                for (int y = 0; y < card.height(); ++y)
                    for (int x = 54; x < width - 110; ++x)
                        if (!painttest::near(shot.pixelColor(x, y), fill, 60)) lowestInk = y;
                const QFontMetricsF description(Typography::system(10.5));
                EXPECT_GT(lowestInk, card.height() / 2 + lines.size() * description.lineSpacing() / 2);
                EXPECT_LT(lowestInk, card.height() - 2);
            }
        }
        if (!gates) {
            // Linux needs no Full Disk Access: that sentence is longer than the walkthrough's row.
            PermissionCardView card(T::fullDiskAccess, true, manager);
            EXPECT_GE(card.descriptionLinesAt(540).size(), 2);
        }
    }
}

// The sidebar's chip on a desktop without the gate: it names no granted permission, and a click
// raises no "Nothing to Grant" failure.
TEST(SidebarFooter, ChipOfAGateTheDesktopLacksClicksWithoutAFailure) {
    shelltest::Fixture fx;
    auto state = fx.makeState();
    Desk desk;
    desk.disk = true;
    auto env = desk.environment();
    env.hasSettingsPanes = false;
    env.gatesAccess = false;
    testenv::NoticeRecorder notices;
    env.showToast = notices.toastSink();
    PermissionsManager manager(env);
    SidebarFooter footer(*state, manager);
    footer.resize(240, footer.sizeHint().height() > 0 ? footer.sizeHint().height() : 32);
    footer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&footer));
    QTest::mouseClick(&footer, Qt::LeftButton, {}, footer.chipRect().center().toPoint());
    QTest::qWait(20);
    EXPECT_TRUE(notices.toasts.isEmpty()) << notices.titles().join(", ").toStdString();
    EXPECT_TRUE(desk.panes.isEmpty());
    EXPECT_FALSE(state->currentToast().has_value());
}

// The sentence under the cards speaks of a card as it is now: a refusal turns into the grant once
// the card turns Granted, a grant into a withdrawal once the card goes back to Authorize, and the
// sentence a rebuilt screen starts from is the current one too.
TEST(PermissionAnswerLabel, SaysTheStateOfTheCardItSpeaksOfWhileTheCardChanges) {
    struct Case {
        T type;
        bool Desk::*gate;
    };
    for (const Case c : {Case{T::notifications, &Desk::notify}, Case{T::accessibility, &Desk::access}}) {
        SCOPED_TRACE(AppPermissionTypes::rawValue(c.type).toStdString());
        Desk desk;
        auto env = desk.environment();
        env.hasSettingsPanes = false;  // a refusal is said, not sent to a settings page
        PermissionsManager manager(env);
        std::optional<PermissionAnswer> kept;
        PermissionCardView card(c.type, false, manager);
        card.setSoundPlayer({});
        PermissionAnswerLabel label(manager, &kept);
        auto orange = [&] { return label.palette().color(QPalette::WindowText) == Color::appOrange(); };
        auto green = [&] { return label.palette().color(QPalette::WindowText) == Color::appGreen(); };

        card.authorizeButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !label.isHidden(); }, 2000));
        const QString refusal = label.text();
        EXPECT_TRUE(orange());
        EXPECT_FALSE(manager.isPermissionGranted(c.type));

        desk.*c.gate = true;  // granted outside the program; a re-check notices
        manager.checkAllPermissions();
        manager.checkNotificationPermission();
        ASSERT_TRUE(QTest::qWaitFor([&] { return manager.isPermissionGranted(c.type); }, 2000));
        EXPECT_TRUE(green()) << label.text().toStdString();
        EXPECT_NE(label.text(), refusal);
        EXPECT_TRUE(label.text().startsWith(c.type == T::notifications ? QStringLiteral("Notifications Enabled")
                                                                        : AppPermissionTypes::rawValue(c.type)))
            << label.text().toStdString();
        ASSERT_TRUE(kept.has_value());
        EXPECT_TRUE(kept->isSuccess);
        EXPECT_EQ(kept->text, label.text());
        const QString grant = label.text();

        desk.*c.gate = false;  // withdrawn: the card goes back to Authorize
        manager.checkAllPermissions();
        manager.checkNotificationPermission();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.isPermissionGranted(c.type); }, 2000));
        EXPECT_TRUE(orange()) << label.text().toStdString();
        EXPECT_NE(label.text(), grant);
        EXPECT_TRUE(label.text().contains(QStringLiteral("Authorize"))) << label.text().toStdString();
        EXPECT_FALSE(card.authorizeButton()->isHidden());

        // A label made anew from a kept answer that no longer holds says the state, not the answer.
        std::optional<PermissionAnswer> stale = PermissionAnswer{QStringLiteral("Old: granted"), true, c.type};
        PermissionAnswerLabel rebuilt(manager, &stale);
        EXPECT_EQ(rebuilt.text(), label.text());
        EXPECT_FALSE(stale->isSuccess);
    }
}

// A grant said over a granted card, a refusal over one to authorise: the answer itself stands.
TEST(PermissionAnswerLabel, AnAnswerThatAgreesWithTheCardIsSaidAsGiven) {
    for (const bool success : {false, true}) {
        const PermissionAnswer answer{QStringLiteral("Title: message"), success, T::automation};
        EXPECT_EQ(permission_answer::current(answer, success).text, answer.text);
        EXPECT_NE(permission_answer::current(answer, !success).text, answer.text);
        EXPECT_EQ(permission_answer::current(answer, !success).isSuccess, !success);
    }
}

}  // namespace
