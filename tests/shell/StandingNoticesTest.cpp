// SPDX-License-Identifier: GPL-3.0-or-later
// The notices that stay in the window: a name in one cannot turn its sentence around, a long path
// in one gives up its middle while the sentence and its reason stay, and one not yet dismissed
// when the program ends is shown again at the next start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QObject>
#include <QTest>
#include <memory>

#include "monitoring/history/MetricsHistoryService.h"
#include "platform/Notices.h"
#include "platform/SettingsStore.h"
#include "shell/NoticeBanner.h"
#include "shell/state/StandingNotices.h"
#include "style/FittedLabel.h"
#include "support/TestEnvironment.h"

namespace {

constexpr QChar kIsolate(0x2068), kIsolateEnd(0x2069), kOverride(0x202E), kEllipsis(0x2026);

void dismissAll(StandingNotices& notices) {
    while (!notices.notices().isEmpty()) notices.dismiss(0);
}

// The history's database is a folder in a deep folder whose last name carries a right-to-left
// override: "History Is Off", said by the history itself, reaches the banner through the notice
// path the application uses.
TEST(StandingNotices, ANameInTheBannerCannotTurnItsSentenceAroundAndALongPathGivesUpItsMiddle) {
    testenv::ScratchDir dir;
    const QString deep = QStringLiteral("quarterly-reports-of-the-regional-offices-kept-for-the-auditors/").repeated(3);
    const QString name = QStringLiteral("history") + kOverride + QStringLiteral("fdp.conf");
    const QString database = dir / (deep + name);
    ASSERT_TRUE(QDir().mkpath(database));  // a folder where the database belongs: refused

    StandingNotices& notices = StandingNotices::shared();
    dismissAll(notices);
    notices.receiveProgramNotices();
    testing::internal::CaptureStdout();
    {
        MetricsHistoryService history(database);
        history.recordMetrics(10, 1, 2, 3, 4, 5, 6, 7, 8, 9, "Editor", 1, 2);
    }
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.notices().isEmpty(); }, 5000));

    NoticeBanner banner(notices);
    banner.resize(640, 400);
    banner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&banner));
    auto* message = banner.findChild<FittedLabel*>(QStringLiteral("standingNoticeMessage"));
    ASSERT_NE(message, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return message->width() > 0 && message->width() < 640; }, 2000));
    const QString text = message->text();

    // The override is shown, not obeyed, and the name sits between isolates of its own.
    EXPECT_FALSE(text.contains(kOverride)) << text.toStdString();
    const QString shownName = QStringLiteral("history\\u202Efdp.conf");
    EXPECT_TRUE(text.contains(shownName + kIsolateEnd)) << text.toStdString();
    const qsizetype open = text.indexOf(kIsolate), close = text.indexOf(kIsolateEnd);
    ASSERT_GE(open, 0);
    EXPECT_GT(close, open);
    EXPECT_TRUE(text.mid(open + 1, close - open - 1).endsWith(shownName));

    // The sentence's start and its reason stay whole; the path gives up folders in its middle and
    // keeps its name, and every line lies inside the card.
    const QStringList lines = message->shownLines();
    const QString shown = lines.join(u' ');
    EXPECT_TRUE(shown.startsWith(QStringLiteral("The history of this computer's readings could not be opened at")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("(it is a folder)"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("nothing is recorded while Harborstead runs."))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(kEllipsis)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(shownName)) << shown.toStdString();
    const QFontMetrics metrics(message->font());
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), message->contentsRect().width()) << line.toStdString();
    EXPECT_TRUE(message->isElided()) << "the whole sentence is its tooltip";

    banner.hide();
    dismissAll(notices);
    platform::notices::setListener({});
}

// Whatever a sentence builder forgot, a notice draws no character that acts on the layout but its
// names' isolates, and it never leaves one open.
TEST(StandingNotices, ANoticeDrawsNoLayoutCharacterButItsNamesIsolates) {
    StandingNotices notices;
    notices.add({QStringLiteral("Set Aside ") + kOverride + QStringLiteral("fdp.conf"),
                 QStringLiteral("Kept as ") + kIsolate + QStringLiteral("a") + kIsolateEnd + QStringLiteral(" and ") +
                     kIsolate + QStringLiteral("b\tc") + QStringLiteral("\nstop") + kIsolateEnd + kIsolateEnd,
                 {}});
    ASSERT_EQ(notices.notices().size(), 1);
    EXPECT_EQ(notices.notices()[0].title, QStringLiteral("Set Aside \\u202Efdp.conf"));
    EXPECT_EQ(notices.notices()[0].message, QStringLiteral("Kept as ") + kIsolate + QStringLiteral("a") + kIsolateEnd +
                                                QStringLiteral(" and ") + kIsolate + QStringLiteral("b\\u0009c\nstop") +
                                                kIsolateEnd + QStringLiteral("\\u2069"));
}

// A notice not dismissed when the program ends (a quit while the walkthrough covered the window)
// is shown again at the next start, before what that start says; a dismissed one is not.
TEST(StandingNotices, ANoticeNotDismissedIsShownAgainAtTheNextStart) {
    testenv::ScratchDir dir;
    const QString file = dir / "Harborstead.conf";
    const platform::Notice kept{QStringLiteral("History Is Off"), QStringLiteral("Nothing is recorded."), {}};
    const platform::Notice seen{QStringLiteral("Settings Set Aside"), QStringLiteral("Started with the defaults."), {}};
    {
        platform::SettingsStore store(file);
        StandingNotices first;
        first.add(seen);  // said before the window took its notices
        first.keepIn(store);
        first.add(kept);
        first.dismiss(0);  // the user has seen this one
        ASSERT_EQ(first.notices(), QList<platform::Notice>{kept});
        store.sync();
    }
    platform::SettingsStore store(file);
    StandingNotices next;
    const platform::Notice said{QStringLiteral("Font Settings Left Out"), QStringLiteral("The system's alone."), {}};
    next.add(said);
    next.add(kept);  // the same notice said again is kept once
    next.keepIn(store);
    EXPECT_EQ(next.notices(), (QList<platform::Notice>{kept, said}));
    next.dismiss(0);
    next.dismiss(0);
    store.sync();
    platform::SettingsStore after(file);
    StandingNotices third;
    third.keepIn(after);
    EXPECT_TRUE(third.notices().isEmpty());
}

}  // namespace
