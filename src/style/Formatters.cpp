// SPDX-License-Identifier: GPL-3.0-or-later
#include "style/Formatters.h"

#include <QRegularExpression>

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>

namespace Formatters {
namespace {

// Drops trailing zeros after the decimal point, and the point itself when nothing follows.
QString trimZeros(QString text) {
    if (!text.contains('.')) return text;
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
    return text;
}

QString number(double value, int decimals) {
    return trimZeros(QString::number(value, 'f', decimals));
}

}  // namespace

QString formatBytes(qint64 bytes) {
    // Zero is special-cased as "Zero KB" rather than going through the byte branch, which would
    // give "0 bytes".
    if (bytes == 0) return QStringLiteral("Zero KB");
    const bool negative = bytes < 0;
    // Magnitude as unsigned so the most negative count still formats.
    const quint64 magnitude = negative ? quint64(-(bytes + 1)) + 1 : quint64(bytes);
    const QString sign = negative ? QStringLiteral("-") : QString();
    // Below 1000 the count is shown in bytes with its noun chosen by count: 1 gives "1 byte", 999
    // gives "999 bytes", -1 gives "-1 byte".
    if (magnitude < 1000) return sign + counted(qint64(magnitude), QStringLiteral("byte"), QStringLiteral("bytes"));

    static constexpr std::array<const char*, 6> units = {"KB", "MB", "GB", "TB", "PB", "EB"};
    // Decimals per unit, index for index with units: KB whole, MB one decimal, GB and above two.
    static constexpr std::array<int, 6> decimals = {0, 1, 2, 2, 2, 2};
    // The loop starts in KB because anything under 1000 bytes has already returned.
    double value = double(magnitude) / 1000.0;
    size_t unit = 0;
    for (;;) {
        // Promote when rounding at this unit's precision would reach 1000 ("1,000 KB" -> "1 MB").
        const double scale = std::pow(10.0, decimals[unit]);
        // For 999,999 bytes: value 999.999 KB rounds to 1000 at scale 1, so it is promoted to
        // 0.999999 MB. At scale 10 that rounds to 1.0, and the result reads "1 MB".
        const double rounded = std::round(value * scale) / scale;
        // EB is the last unit, so the loop stops there whatever the value.
        if (rounded < 1000.0 || unit + 1 == units.size()) break;
        value /= 1000.0;
        ++unit;
    }
    // number() rounds at the unit's decimals and drops trailing zeros, so 7,300,000 bytes gives
    // "7.3 MB" and 12,000 bytes gives "12 KB".
    return sign + number(value, decimals[unit]) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

SplitBytes formatBytesSplit(qint64 bytes) {
    const QString text = formatBytes(bytes);
    // The split is at the first blank, so "512 bytes" gives "512"/"bytes" and "Zero KB" gives
    // "Zero"/"KB". A text with no inner blank comes back whole with an empty unit.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank > 0 && blank < text.size() - 1) return {text.left(blank), text.mid(blank + 1)};
    return {text, QString()};
}

QString formatSpeed(qint64 bytesPerSecond) {
    // Unlike formatBytes, this divides by 1024. For example, 1,572,864 B/s is 1536 k, which is at
    // least 1024, so it reads "1.5 MB/s". A negative rate reads "0 kB/s".
    const double k = double(bytesPerSecond) / 1024.0;
    if (k >= 1024.0) return QString::asprintf("%.1f MB/s", k / 1024.0);
    return QString::asprintf("%.0f kB/s", k < 0 ? 0.0 : k);
}

QString mediumDatePattern(const QLocale& locale) {
    // For a long pattern "dddd, MMMM d, yyyy", the weekday and its separators become one space,
    // trimming leaves "MMMM d, yyyy", and the month is cut to "MMM d, yyyy".
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    // The weekday goes with whatever separates it from the rest ("dddd, ", "dddd " or a trailing one).
    static const QRegularExpression weekday(QStringLiteral("\\s*[,.]?\\s*dddd\\s*[,.]?\\s*"));
    pattern.replace(weekday, QStringLiteral(" "));
    pattern = pattern.trimmed();
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return pattern;
}

QString formatMediumDateTime(const QDateTime& date, const QLocale& locale) {
    // The time is converted before the date and time are split, so both read on the user's local
    // clock.
    const QDateTime local = date.toLocalTime();
    const QString day = locale.toString(local.date(), mediumDatePattern(locale));
    const QString time = locale.toString(local.time(), QLocale::ShortFormat);
    // English joins the two with "at", as the desktop does; other languages with a comma.
    const QString joint = locale.language() == QLocale::English ? QStringLiteral(" at ") : QStringLiteral(", ");
    return day + joint + time;
}

QString formatLastUpdated(const std::optional<QDateTime>& date, const QDateTime& now, const QLocale& locale) {
    // A date that is missing or invalid both give the same text.
    if (!date || !date->isValid()) return QStringLiteral("Ready to scan");
    const QDateTime local = date->toLocalTime();
    // Today and yesterday are compared as local calendar days, not as 24-hour spans. A time at
    // 23:50 is "Yesterday" at 00:10 the next day.
    const QDate today = now.toLocalTime().date();
    const QString time = locale.toString(local.time(), QLocale::ShortFormat);
    if (local.date() == today) return QStringLiteral("Last updated: Today at ") + time;
    if (local.date() == today.addDays(-1)) return QStringLiteral("Last updated: Yesterday at ") + time;
    return QStringLiteral("Last updated: ") + formatMediumDateTime(*date, locale);
}

QString formatRelativeDate(const QDateTime& date, const QDateTime& now) {
    // secsTo is positive when date lies before now, and zero counts as past.
    const qint64 seconds = date.secsTo(now);
    const bool past = seconds >= 0;
    const qint64 s = std::llabs(seconds);
    auto phrase = [past](qint64 n, const QString& unit) {
        const QString body = QString::number(n) + QLatin1Char(' ') + unit;
        return past ? body + QStringLiteral(" ago") : QStringLiteral("in ") + body;
    };
    // Under a minute, a past date reads "now" and a future one "in 0 sec.".
    if (s < 60) return past ? QStringLiteral("now") : QStringLiteral("in 0 sec.");
    if (s < 3600) return phrase(s / 60, QStringLiteral("min."));
    const qint64 days = std::llabs(date.toLocalTime().date().daysTo(now.toLocalTime().date()));
    if (s < 86400 && days == 0) return phrase(s / 3600, QStringLiteral("hr."));
    if (days <= 1) return past ? QStringLiteral("yesterday") : QStringLiteral("tomorrow");
    // For 2 to 6 days, 3 days gives "3 days ago".
    if (days < 7) return phrase(days, nounFor(days, QStringLiteral("day"), QStringLiteral("days")));
    if (days < 14) return past ? QStringLiteral("last week") : QStringLiteral("next week");
    // For 14 to 29 days, whole weeks are used: 20 days gives "2 wk. ago".
    if (days < 30) return phrase(days / 7, QStringLiteral("wk."));
    if (days < 60) return past ? QStringLiteral("last month") : QStringLiteral("next month");
    // For 60 to 364 days, the count is in 30-day months: 100 days gives "3 mo. ago".
    if (days < 365) return phrase(days / 30, QStringLiteral("mo."));
    if (days < 730) return past ? QStringLiteral("last year") : QStringLiteral("next year");
    // From 730 days on, the count is in 365-day years: 800 days gives "2 yr. ago".
    return phrase(days / 365, QStringLiteral("yr."));
}

// Only exactly 1 takes the singular; 0 and negative counts take the plural.
QString nounFor(qint64 count, const QString& singular, const QString& plural) { return count == 1 ? singular : plural; }

QString counted(qint64 count, const QString& singular, const QString& plural) {
    return QString::number(count) + QLatin1Char(' ') + nounFor(count, singular, plural);
}

QString namedList(const QStringList& names, int shown) {
    // A negative shown counts as 0, and mid stops at the list's end. With names a to g and shown
    // 3, the result is "a, b, c and 4 more".
    QString named = names.mid(0, std::max(shown, 0)).join(QStringLiteral(", "));
    if (names.size() > shown) named += QStringLiteral(" and %1 more").arg(names.size() - std::max(shown, 0));
    return named;
}

namespace {

// Whether a sentence already carries its stop, perhaps inside closing quotes or brackets.
bool endsWithStop(const QString& sentence) {
    static const QString closers = QStringLiteral(")]\"'\u2019\u201D");
    static const QString stops = QStringLiteral(".!?\u2026");
    qsizetype at = sentence.size() - 1;
    while (at >= 0 && closers.contains(sentence.at(at))) --at;
    return at >= 0 && stops.contains(sentence.at(at));
}

}  // namespace

QString sentences(const QStringList& parts) {
    QStringList ended;
    for (const QString& part : parts) {
        const QString sentence = part.trimmed();
        // A part that is blank after trimming is dropped, so no lone "." is ever added.
        if (sentence.isEmpty()) continue;
        ended << (endsWithStop(sentence) ? sentence : sentence + QLatin1Char('.'));
    }
    return ended.join(QLatin1Char(' '));
}

// The message comes first, ahead of the appended sentences.
QString withSentences(const QString& message, const QStringList& more) { return sentences(QStringList{message} + more); }

QString shareText(double fraction, int decimals) {
    // Decimals are clamped to 0 through 3.
    decimals = std::clamp(decimals, 0, 3);
    const auto figure = [decimals](double percent) { return QString::number(percent, 'f', decimals) + QLatin1Char('%'); };
    // !(fraction > 0) also sends NaN to "0%".
    if (!(fraction > 0)) return figure(0);
    if (fraction >= 1) return figure(100);
    const double step = std::pow(10.0, -decimals);
    const double percent = fraction * 100.0;
    // step is the smallest figure at these decimals. With 0 decimals, 0.004 is 0.4%, below 1, so
    // it reads "< 1%". Likewise 0.9996 is 99.96%, above 99, so it reads "> 99%".
    if (percent < step) return QStringLiteral("< ") + figure(step);
    if (percent > 100.0 - step) return QStringLiteral("> ") + figure(100.0 - step);
    return figure(percent);
}

}  // namespace Formatters
