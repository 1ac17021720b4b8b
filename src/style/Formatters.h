// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text forms several screens share: byte counts, transfer speeds, the last-updated line and
// relative dates.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace Formatters {

struct SplitBytes {
    QString value;
    QString unit;
    bool operator==(const SplitBytes&) const = default;
};

// A byte count in decimal units: "Zero KB", "1 byte", "512 bytes", "12 KB", "7.3 MB", "1.25 TB".
QString formatBytes(qint64 bytes);

// The same text cut into its number and its unit ("7.3", "MB").
SplitBytes formatBytesSplit(qint64 bytes);

// A rate in bytes per second: "1.5 MB/s" from 1 MiB/s up, else "3 kB/s" (never negative).
QString formatSpeed(qint64 bytesPerSecond);

// "Ready to scan" without a date; else "Last updated: Today at 14:05", "... Yesterday at ..." or
// the full date and time.
QString formatLastUpdated(const std::optional<QDateTime>& date, const QDateTime& now = QDateTime::currentDateTime(),
                          const QLocale& locale = QLocale());

// The date in the locale's medium (abbreviated) style and the time in its short style, as the
// desktop shows a moment: "Dec 12, 2026 at 5:40 PM" in US English, "12.12.2026, 17:40" style
// orders and words in other locales.
QString formatMediumDateTime(const QDateTime& date, const QLocale& locale = QLocale());
// The locale's medium date pattern: its long pattern without the weekday, the month abbreviated.
QString mediumDatePattern(const QLocale& locale);

// A short relative date: "now", "5 min. ago", "2 hr. ago", "yesterday", "3 days ago",
// "last week", "2 wk. ago", "last month", "4 mo. ago", "last year", "2 yr. ago"
// (and "in 5 min." style texts for dates ahead of `now`).
QString formatRelativeDate(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTime());

// The noun that goes with a count: `singular` for exactly one, else `plural` ("1 item", "0 items").
QString nounFor(qint64 count, const QString& singular, const QString& plural);
// The count and its noun: "1 item", "3 items", "1 App Installed".
QString counted(qint64 count, const QString& singular, const QString& plural);

// Names as a sentence lists them: the first `shown` joined by ", ", then " and N more" for the rest
// ("a, b, c and 4 more").
QString namedList(const QStringList& names, int shown);

// Sentences as one message: each ends with its stop (a "." is added where a sentence has none of
// ". ! ? …") and they are joined by one space; empty ones are left out.
QString sentences(const QStringList& parts);
// The same for a message and the sentences appended to it.
QString withSentences(const QString& message, const QStringList& more);

// A part's share of a whole (`fraction` of 1) in percent with `decimals` decimals: "12.3%". A part
// that is not the whole never reads "100%" and one that holds anything never reads "0%": they read
// "> 99%" and "< 1%" ("> 99.9%", "< 0.1%" with one decimal). 0 and less is "0%", 1 and more "100%".
QString shareText(double fraction, int decimals = 0);

}  // namespace Formatters
