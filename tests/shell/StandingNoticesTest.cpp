// SPDX-License-Identifier: GPL-3.0-or-later
// The notices that stay in the window: a name in one cannot turn its sentence around, a long path
// in one gives up its middle while the sentence and its reason stay, and one not yet dismissed
// when the program ends is shown again at the next start.
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QObject>
#include <QTest>
#include <memory>
#include <optional>

#include "monitoring/history/MetricsHistoryService.h"
#include "platform/Notices.h"
#include "platform/SettingsStore.h"
#include "shell/NoticeBanner.h"
#include "shell/state/NoticeCards.h"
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

// A notice carried to a later start is about the run that said it: it says when that was, once,
// however many starts it is carried across; the same notice said again by the new start is true
// now and is shown as said.
TEST(StandingNotices, ANoticeFromAnEarlierRunSaysWhenItWasSaid) {
    testenv::ScratchDir dir;
    const QString file = dir / "Harborstead.conf";
    const platform::Notice off{QStringLiteral("History Is Off"),
                               QStringLiteral("Nothing is recorded while Harborstead runs."), {}};
    const platform::Notice aside{QStringLiteral("Settings Set Aside"), QStringLiteral("Started with the defaults."), {}};
    const QString today = QLocale::c().toString(QDate::currentDate(), QStringLiteral("d MMM yyyy"));
    {
        platform::SettingsStore store(file);
        StandingNotices first;
        first.keepIn(store);
        first.add(off);
        first.add(aside);
        store.sync();
    }
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        platform::SettingsStore store(file);
        StandingNotices next;
        next.add(aside);  // said again: true in this run too
        next.keepIn(store);
        ASSERT_EQ(next.notices().size(), 2);
        EXPECT_EQ(next.notices()[0].title, off.title);
        const QString said = next.notices()[0].message;
        EXPECT_TRUE(said.startsWith("On " + today + " at ")) << said.toStdString();
        EXPECT_TRUE(said.endsWith(", in an earlier run: " + off.message)) << said.toStdString();
        EXPECT_EQ(said.count("earlier run"), 1);
        EXPECT_EQ(next.notices()[1], aside);
        store.sync();
    }
}

// "History Is Off" said by the history of a run that could not open it, carried to a start whose
// history records: it speaks of that earlier run, in the past, and says nothing of this one.
TEST(StandingNotices, ANoticeCarriedFromAnEarlierRunSpeaksOfThatRunInThePast) {
    testenv::ScratchDir dir;
    const QString file = dir / "Harborstead.conf";
    const QString database = dir / "history.sqlite";
    const auto historyRuns = [&database] {
        testing::internal::CaptureStdout();
        {
            MetricsHistoryService history(database);
            history.recordMetrics(10, 1, 2, 3, 4, 5, 6, 7, 8, 9, "Editor", 1, 2);
        }
        testing::internal::GetCapturedStdout();
    };
    const auto titled = [](const StandingNotices& notices, const QString& title) {
        for (const platform::Notice& notice : notices.notices())
            if (notice.title == title) return std::optional(notice);
        return std::optional<platform::Notice>();
    };
    ASSERT_TRUE(QDir().mkpath(database));  // a folder where the database belongs: the history is off
    {
        platform::SettingsStore store(file);
        StandingNotices first;
        first.keepIn(store);
        platform::notices::setListener([&first](const platform::Notice& notice) { first.add(notice); });
        historyRuns();
        platform::notices::setListener({});
        const auto off = titled(first, "History Is Off");
        ASSERT_TRUE(off);
        EXPECT_TRUE(off->message.contains("nothing is recorded while Harborstead runs")) << off->message.toStdString();
        store.sync();
    }
    ASSERT_TRUE(QDir().rmdir(database));
    platform::SettingsStore store(file);
    StandingNotices next;
    next.keepIn(store);
    platform::notices::setListener([&next](const platform::Notice& notice) { next.add(notice); });
    historyRuns();  // this run records
    platform::notices::setListener({});
    EXPECT_TRUE(QFileInfo(database).isFile());
    EXPECT_FALSE(titled(next, "History Is Off"));
    const auto was = titled(next, "History Was Off");
    ASSERT_TRUE(was);
    EXPECT_TRUE(was->message.startsWith("On ")) << was->message.toStdString();
    EXPECT_TRUE(was->message.contains("nothing was recorded in that run")) << was->message.toStdString();
    EXPECT_FALSE(was->message.contains(" is recorded")) << was->message.toStdString();
    EXPECT_FALSE(was->message.contains("runs.")) << was->message.toStdString();
}

// A stored list of 25,000 notices (a settings file well under its size limit) is read whole but
// kept bounded: the window keeps the newest, counts those that gave way, writes back only what it
// keeps, and the banner draws a few cards, not one per notice.
TEST(StandingNotices, ThousandsOfStoredNoticesAreKeptBoundedAndShownAsAFewCards) {
    testenv::ScratchDir dir;
    const QString file = dir / "Harborstead.conf";
    constexpr int kStored = 25'000;
    {
        platform::SettingsStore store(file);
        QStringList flat;
        for (int i = 0; i < kStored; ++i)
            flat << QStringLiteral("Settings Not Kept") << QStringLiteral("Notice number %1.").arg(i);
        store.setStringList(QStringLiteral("harborstead.notices.unseen"), flat);
        store.sync();
    }
    platform::SettingsStore store(file);
    StandingNotices notices;
    notices.add({QStringLiteral("History Is Off"), QStringLiteral("Nothing is recorded."), {}});
    notices.keepIn(store);
    EXPECT_EQ(notices.notices().size(), StandingNotices::kMostKept);
    EXPECT_EQ(notices.notKept(), kStored + 1 - StandingNotices::kMostKept);
    EXPECT_EQ(notices.notices().first().message,
              QStringLiteral("In an earlier run: Notice number %1.").arg(kStored - StandingNotices::kMostKept + 1));
    EXPECT_EQ(notices.notices().last().title, QStringLiteral("History Is Off")) << "what this run said is kept";
    const auto kept = store.stringListValue(QStringLiteral("harborstead.notices.unseen"));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->size(), 2 * StandingNotices::kMostKept) << "the store holds only what is kept";

    // More said meanwhile keeps the list at its bound, however many.
    for (int i = 0; i < 150; ++i) notices.add({QStringLiteral("Flood"), QString::number(i), {}});
    EXPECT_EQ(notices.notices().size(), StandingNotices::kMostKept);
    EXPECT_EQ(notices.notices().last().message, QStringLiteral("149"));

    NoticeBanner banner(notices);
    banner.resize(900, 600);
    banner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&banner));
    const auto titles = banner.findChildren<FittedLabel*>(QStringLiteral("standingNoticeTitle"));
    ASSERT_EQ(titles.size(), 4) << "a card for each of the three titles kept, one for the rest";
    EXPECT_EQ(titles[0]->text(), QStringLiteral("Settings Not Kept"));
    EXPECT_EQ(titles[1]->text(), QStringLiteral("History Is Off"));
    EXPECT_EQ(titles[2]->text(), QStringLiteral("Flood"));
    EXPECT_TRUE(titles[3]->text().endsWith(QStringLiteral("More Notices"))) << titles[3]->text().toStdString();

    // Dismissing a card removes every notice it stands for; once the list has room, what gave way
    // is no longer spoken of.
    for (const char* title : {"Settings Not Kept", "History Is Off", "Flood"}) notices.dismissTitled(QString::fromUtf8(title));
    EXPECT_TRUE(notices.notices().isEmpty());
    EXPECT_EQ(notices.notKept(), 0);
    EXPECT_FALSE(store.stringListValue(QStringLiteral("harborstead.notices.unseen")).has_value());
}

TEST(StandingNotices, CardsStandOnePerTitleForTheFirstTitlesAndOneForTheRest) {
    using notice_cards::Card;
    const auto n = [](const char* title, const char* message) {
        return platform::Notice{QString::fromUtf8(title), QString::fromUtf8(message), {}};
    };
    struct Case {
        const char* what;
        QList<platform::Notice> notices;
        int notKept;
        QList<Card> cards;
    };
    const QList<Case> cases = {
        {"none", {}, 0, {}},
        {"one", {n("A", "a1")}, 0, {Card{"A", "a1", "A"}}},
        {"a title said twice stands once, counting the other",
         {n("A", "a1"), n("B", "b1"), n("A", "a2")},
         0,
         {Card{"A", "a1\nAnd 1 more notice like it; Dismiss removes them all.", "A"}, Card{"B", "b1", "B"}}},
        {"titles past the first few are counted on one card",
         {n("A", "a"), n("B", "b"), n("C", "c"), n("D", "d1"), n("D", "d2"), n("E", "e")},
         0,
         {Card{"A", "a", "A"}, Card{"B", "b", "B"}, Card{"C", "c", "C"},
          Card{"3 More Notices", "Dismiss the ones above to see them.", {}}}},
        {"notices not kept are counted too",
         {n("A", "a")},
         2,
         {Card{"A", "a", "A"},
          Card{"2 More Notices",
               "More notices were said than the window keeps; those beyond it are not kept. Dismiss the ones above "
               "to see the others.",
               {}}}},
    };
    for (const Case& c : cases) EXPECT_EQ(notice_cards::cardsFor(c.notices, c.notKept), c.cards) << c.what;
}

}  // namespace
