// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>
#include <cmath>

#include "style/Formatters.h"

namespace {

// One row of the byte table: a count and the exact text it must format to.
struct BytesCase {
    qint64 bytes;
    const char* text;
};

class FormatBytesTest : public ::testing::TestWithParam<BytesCase> {};

TEST_P(FormatBytesTest, Text) {
    EXPECT_EQ(Formatters::formatBytes(GetParam().bytes).toStdString(), GetParam().text);
}

// Sizes use powers of 1000 and round half up at the shown precision: 1499 gives 1 KB and 1500
// gives 2 KB. When rounding reaches 1000, the next unit is used, so 999500 gives 1 MB and not 1000
// KB. Trailing zeros are dropped, as in 5 MB. Zero is worded, a single byte is singular, a
// negative count rounds away from zero to -3 KB, and the largest qint64 still formats, as 9.22 EB.
INSTANTIATE_TEST_SUITE_P(Table, FormatBytesTest,
                         ::testing::Values(BytesCase{0, "Zero KB"}, BytesCase{1, "1 byte"}, BytesCase{2, "2 bytes"},
                                           BytesCase{999, "999 bytes"}, BytesCase{1000, "1 KB"},
                                           BytesCase{1499, "1 KB"}, BytesCase{1500, "2 KB"},
                                           BytesCase{999499, "999 KB"}, BytesCase{999500, "1 MB"},
                                           BytesCase{7'300'000, "7.3 MB"}, BytesCase{5'000'000, "5 MB"},
                                           BytesCase{999'960'000, "1 GB"}, BytesCase{3'000'000'000, "3 GB"},
                                           BytesCase{7'300'000'000, "7.3 GB"}, BytesCase{7'346'000'000, "7.35 GB"},
                                           BytesCase{1'250'000'000'000, "1.25 TB"},
                                           BytesCase{2'000'000'000'000'000, "2 PB"}, BytesCase{-2500, "-3 KB"},
                                           BytesCase{std::numeric_limits<qint64>::max(), "9.22 EB"}));

// The split form must be the same text as the formatted one, cut at its only blank.
TEST(FormatBytesSplit, CutsAtTheBlankAndJoinsBack) {
    for (qint64 bytes : {qint64(0), qint64(1), qint64(512), qint64(7'300'000), qint64(1'250'000'000'000)}) {
        const auto split = Formatters::formatBytesSplit(bytes);
        EXPECT_FALSE(split.value.contains(' '));
        EXPECT_FALSE(split.unit.isEmpty());
        EXPECT_EQ(split.value + " " + split.unit, Formatters::formatBytes(bytes));
    }
    // The extra parentheses keep the brace initializer's comma from being read as a macro argument
    // separator.
    EXPECT_EQ(Formatters::formatBytesSplit(7'300'000), (Formatters::SplitBytes{"7.3", "MB"}));
    EXPECT_EQ(Formatters::formatBytesSplit(0), (Formatters::SplitBytes{"Zero", "KB"}));
}

struct SpeedCase {
    qint64 rate;
    const char* text;
};

// Speeds are checked against a separate table, since they follow other rules than sizes.
class FormatSpeedTest : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(FormatSpeedTest, Text) { EXPECT_EQ(Formatters::formatSpeed(GetParam().rate).toStdString(), GetParam().text); }

// Speeds use powers of 1024 and never go below zero. 1048576 is exactly 1024 squared and shows as
// 1.0 MB/s with its decimal kept, while one byte less is 1023.999 kB and rounds to 1024 kB/s. 511
// is 0.499 kB and gives 0, and 513 is 0.501 kB and gives 1.
INSTANTIATE_TEST_SUITE_P(Table, FormatSpeedTest,
                         ::testing::Values(SpeedCase{0, "0 kB/s"}, SpeedCase{-1, "0 kB/s"},
                                           SpeedCase{-5'000'000, "0 kB/s"}, SpeedCase{1048576, "1.0 MB/s"},
                                           SpeedCase{1048575, "1024 kB/s"}, SpeedCase{1572864, "1.5 MB/s"},
                                           SpeedCase{3000, "3 kB/s"}, SpeedCase{511, "0 kB/s"},
                                           SpeedCase{513, "1 kB/s"}));

// A fixed reference time keeps each result independent of the clock the test runs under.
TEST(FormatLastUpdated, ReadyTodayYesterdayAndFullForms) {
    const QDateTime now(QDate(2026, 12, 12), QTime(15, 30));
    // With no moment given, the text offers a scan instead of a time.
    EXPECT_EQ(Formatters::formatLastUpdated(std::nullopt, now), "Ready to scan");

    const QString today = Formatters::formatLastUpdated(QDateTime(QDate(2026, 12, 12), QTime(9, 5)), now);
    EXPECT_TRUE(today.startsWith("Last updated: Today at ")) << today.toStdString();
    // A time later today, even in the future, is still today.
    EXPECT_TRUE(Formatters::formatLastUpdated(QDateTime(QDate(2026, 12, 12), QTime(23, 59)), now).startsWith("Last updated: Today at "));
    // One minute before midnight on the previous day still counts as yesterday, so the day
    // boundary decides and not the 24-hour span.
    EXPECT_TRUE(Formatters::formatLastUpdated(QDateTime(QDate(2026, 12, 11), QTime(23, 59)), now)
                    .startsWith("Last updated: Yesterday at "));

    // A day in the future, a day three days back and a day in an earlier year all take the full
    // form, which must name the year.
    for (const QDate& d : {QDate(2026, 12, 13), QDate(2026, 12, 10), QDate(2025, 1, 1)}) {
        const QString text = Formatters::formatLastUpdated(QDateTime(d, QTime(8, 0)), now);
        EXPECT_TRUE(text.startsWith("Last updated: ")) << text.toStdString();
        EXPECT_FALSE(text.contains("Today") || text.contains("Yesterday")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::number(d.year()))) << text.toStdString();
    }
}

// Each locale supplies both its medium date pattern and the joiner between date and time: "at" in
// English, a comma in German.
TEST(Formatters, MomentsFollowTheLocale) {
    const QDateTime moment(QDate(2026, 12, 3), QTime(17, 40));
    struct Case {
        QLocale locale;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "MMM d, yyyy", "Dec 3, 2026 at 5:40\u202FPM"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "d MMM yyyy", "3 Dec 2026 at 17:40"},
        {QLocale(QLocale::German, QLocale::Germany), "d. MMM yyyy", "3. Dez. 2026, 17:40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(Formatters::mediumDatePattern(c.locale).toStdString(), c.pattern);
        const QString text = Formatters::formatMediumDateTime(moment, c.locale);
        // Qt's locale data decides the blank before "PM"; the rest is fixed.
        EXPECT_EQ(QString(text).replace(QChar(0x202F), ' ').toStdString(),
                  QString::fromUtf8(c.text).replace(QChar(0x202F), ' ').toStdString());
    }
    // The last-updated line takes the same form for older dates.
    const QLocale german(QLocale::German, QLocale::Germany);
    // The reference time is nine days after the moment, so the full form is used, and it must
    // match formatMediumDateTime for the same locale.
    EXPECT_EQ(Formatters::formatLastUpdated(moment, QDateTime(QDate(2026, 12, 12), QTime(9, 0)), german),
              "Last updated: " + Formatters::formatMediumDateTime(moment, german));
}

// Only a count of exactly one takes the singular. Zero and negative counts take the plural.
TEST(Formatters, CountedNounsAgreeWithTheirCount) {
    const QString one = QStringLiteral("App Installed"), many = QStringLiteral("Apps Installed");
    EXPECT_EQ(Formatters::counted(0, one, many), "0 Apps Installed");
    EXPECT_EQ(Formatters::counted(1, one, many), "1 App Installed");
    EXPECT_EQ(Formatters::counted(2, one, many), "2 Apps Installed");
    EXPECT_EQ(Formatters::counted(-1, one, many), "-1 Apps Installed");
    EXPECT_EQ(Formatters::nounFor(1, QStringLiteral("item"), QStringLiteral("items")), "item");
}

// A share never claims the whole while another part exists, nor nothing while it holds something.
TEST(Formatters, SharesAreNeverRoundedToTheWholeOrToNothing) {
    // At zero decimals, 0.9957 would round to 100% and so shows "> 99%", while 0.004 would round
    // to 0% and shows "< 1%". Exactly 1.0 and 0.0 print plainly. Values above one clamp to 100%
    // and negatives to 0%. At one decimal the same bounds move to 99.9% and 0.1%.
    struct Case {
        double fraction;
        int decimals;
        const char* text;
    } cases[] = {
        {0.9957, 0, "> 99%"},  {0.985, 0, "99%"},     {0.5, 0, "50%"},      {0.004, 0, "< 1%"},
        {0.014, 0, "1%"},      {1.0, 0, "100%"},      {1.7, 0, "100%"},     {0.0, 0, "0%"},
        {-0.2, 0, "0%"},       {0.99996, 1, "> 99.9%"}, {0.0004, 1, "< 0.1%"}, {0.123, 1, "12.3%"},
        {0.0, 1, "0.0%"},      {1.0, 1, "100.0%"},
    };
    for (const Case& c : cases) EXPECT_EQ(Formatters::shareText(c.fraction, c.decimals), c.text) << c.fraction;
    // A NaN fraction falls back to the zero share and does not print as text.
    EXPECT_EQ(Formatters::shareText(std::nan(""), 0), "0%");
}

// Each row pairs an offset in seconds before the fixed time with the relative wording it must
// produce.
struct RelativeCase {
    qint64 secondsAgo;
    const char* text;
};

class FormatRelativeDateTest : public ::testing::TestWithParam<RelativeCase> {};

TEST_P(FormatRelativeDateTest, Text) {
    const QDateTime now(QDate(2026, 12, 12), QTime(15, 30));
    EXPECT_EQ(Formatters::formatRelativeDate(now.addSecs(-GetParam().secondsAgo), now).toStdString(), GetParam().text);
}

// Under 60 seconds reads "now". Twenty hours before 15:30 is 19:30 on the previous day, so it
// reads "yesterday" and not "20 hr. ago". Eight days gives "last week" and forty days "last
// month", while longer spans count their unit, as in 21 days giving "3 wk. ago". A negative offset
// is a future moment, "in 10 min.".
INSTANTIATE_TEST_SUITE_P(Table, FormatRelativeDateTest,
                         ::testing::Values(RelativeCase{0, "now"}, RelativeCase{59, "now"}, RelativeCase{60, "1 min. ago"},
                                           RelativeCase{45 * 60, "45 min. ago"}, RelativeCase{2 * 3600, "2 hr. ago"},
                                           RelativeCase{20 * 3600, "yesterday"}, RelativeCase{3 * 86400, "3 days ago"},
                                           RelativeCase{8 * 86400, "last week"}, RelativeCase{21 * 86400, "3 wk. ago"},
                                           RelativeCase{40 * 86400, "last month"}, RelativeCase{120 * 86400, "4 mo. ago"},
                                           RelativeCase{400 * 86400, "last year"}, RelativeCase{800 * 86400, "2 yr. ago"},
                                           RelativeCase{-10 * 60, "in 10 min."}));

}  // namespace

// A full stop is added only to a part that lacks an ending of its own. Parts ending in "!", "?",
// an ellipsis, or a stop inside a closing quote or bracket are kept as they are. A quote with no
// stop inside gets one after it. Empty and blank parts are dropped, and an empty list joins to an
// empty string.
TEST(Formatters, SentencesEachEndWithTheirStop) {
    struct Case {
        QStringList parts;
        QString joined;
    };
    const std::vector<Case> cases = {
        {{"Uninstalled: Tide (209 KB)", "Only the launcher was removed; the rest stays."},
         "Uninstalled: Tide (209 KB). Only the launcher was removed; the rest stays."},
        {{"Freed 2 MB.", "", "  ", "1 item could not be removed"}, "Freed 2 MB. 1 item could not be removed."},
        {{"Done!", "Really?", "Wait\u2026", "It said \u201Cgone.\u201D", "(kept.)"},
         "Done! Really? Wait\u2026 It said \u201Cgone.\u201D (kept.)"},
        {{"It said \u201Cgone\u201D"}, "It said \u201Cgone\u201D."},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Formatters::sentences(c.parts), c.joined) << c.joined.toStdString();
    // withSentences treats its first text as a leading sentence, giving it a stop only when it has
    // none.
    EXPECT_EQ(Formatters::withSentences("Moved 1 item to the Trash", {"1 stayed"}), "Moved 1 item to the Trash. 1 stayed.");
    EXPECT_EQ(Formatters::withSentences("Moved 1 item to the Trash.", {}), "Moved 1 item to the Trash.");
}
