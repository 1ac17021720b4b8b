// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/LargeFilesChoices.h"

#include "tools/files/DuplicateFinderChoices.h"

namespace SizeFilters {

// The order here is the size picker's order, because the view turns the current filter into a
// combo index with indexOf on this list and turns a chosen index back with value(i).
const QList<SizeFilter>& allCases() {
    static const QList<SizeFilter> cases = {SizeFilter::fiftyMB, SizeFilter::hundredMB, SizeFilter::fiveHundredMB,
                                            SizeFilter::oneGB, SizeFilter::fiveGB};
    return cases;
}

// The raw value is the byte threshold carried by the enumerator itself, so it round-trips through
// fromRawValue.
qint64 rawValue(SizeFilter filter) { return qint64(filter); }

// Any number that is not exactly one of the five thresholds, a stored 0 for example, gives
// nullopt, and the caller must pick its own default.
std::optional<SizeFilter> fromRawValue(qint64 raw) {
    for (SizeFilter f : allCases())
        if (rawValue(f) == raw) return f;
    return std::nullopt;
}

QString title(SizeFilter filter) {
    switch (filter) {
        case SizeFilter::fiftyMB: return "> 50 MB";
        case SizeFilter::hundredMB: return "> 100 MB";
        case SizeFilter::fiveHundredMB: return "> 500 MB";
        case SizeFilter::oneGB: return "> 1 GB";
        case SizeFilter::fiveGB: return "> 5 GB";
    }
    // Reached only for a value cast from a number outside the enumerators; it gives an empty
    // title.
    return {};
}

}  // namespace SizeFilters

namespace AgeFilters {

namespace {
// One table ties each age filter to its stored key, its label and its day threshold, so rawValue,
// fromRawValue, title and minimumDays cannot drift apart.
struct Row {
    AgeFilter filter;
    QString rawValue;
    QString title;
    int days;
};
const QList<Row>& rows() {
    static const QList<Row> table = {
        {AgeFilter::all, "all", "All Dates", 0},
        {AgeFilter::olderThanMonth, "1_month", "> 1 Month", 30},
        {AgeFilter::olderThanSixMonths, "6_months", "> 6 Months", 180},
        {AgeFilter::olderThanYear, "1_year", "> 1 Year", 365},
    };
    return table;
}
// A filter missing from the table falls back to the first row, "all", so it reads as 0 days and
// every file passes it.
const Row& row(AgeFilter filter) {
    for (const Row& r : rows())
        if (r.filter == filter) return r;
    return rows().front();
}
}  // namespace

const QList<AgeFilter>& allCases() {
    static const QList<AgeFilter> cases = {AgeFilter::all, AgeFilter::olderThanMonth, AgeFilter::olderThanSixMonths,
                                           AgeFilter::olderThanYear};
    return cases;
}

QString rawValue(AgeFilter filter) { return row(filter).rawValue; }

std::optional<AgeFilter> fromRawValue(const QString& raw) {
    for (const Row& r : rows())
        if (r.rawValue == raw) return r.filter;
    return std::nullopt;
}

QString title(AgeFilter filter) { return row(filter).title; }

int minimumDays(AgeFilter filter) { return row(filter).days; }

bool passes(AgeFilter filter, const std::optional<QDateTime>& modified, const QDateTime& now) {
    if (filter == AgeFilter::all || !modified) return true;
    // Integer division drops the part day, so a file changed 29 days and 23 hours ago (2588400 s)
    // counts as 29 days and fails the 30-day month filter. A future date gives a negative count
    // and fails every filter but "all".
    const qint64 days = modified->secsTo(now) / 86400;  // whole days elapsed
    return days >= minimumDays(filter);
}

}  // namespace AgeFilters

namespace LargeFileCategoryFilters {

namespace {
// rawValue is both the stored key and the chip label; the all and other rows list no extensions.
struct Row {
    LargeFileCategoryFilter filter;
    QString rawValue;
    QStringList extensions;
};
const QList<Row>& rows() {
    static const QList<Row> table = {
        {LargeFileCategoryFilter::all, "All Files", {}},
        {LargeFileCategoryFilter::videos, "Videos", {"mp4", "mov", "mkv", "avi", "m4v", "webm", "flv"}},
        {LargeFileCategoryFilter::archives, "Archives & Disk Images", {"zip", "dmg", "pkg", "tar", "gz", "iso", "img", "rar", "7z", "tgz"}},
        {LargeFileCategoryFilter::audio, "Audio", {"mp3", "wav", "flac", "m4a", "aac", "aiff"}},
        {LargeFileCategoryFilter::documents, "Documents",
         {"pdf", "docx", "pages", "key", "numbers", "xlsx", "pptx", "txt", "epub"}},
        {LargeFileCategoryFilter::other, "Other", {}},
    };
    return table;
}
const Row& row(LargeFileCategoryFilter filter) {
    for (const Row& r : rows())
        if (r.filter == filter) return r;
    return rows().front();
}
}  // namespace

const QList<LargeFileCategoryFilter>& allCases() {
    // Built from the table, so the chips follow the table's row order and a new row shows up as a
    // chip without further change.
    static const QList<LargeFileCategoryFilter> cases = [] {
        QList<LargeFileCategoryFilter> all;
        for (const Row& r : rows()) all << r.filter;
        return all;
    }();
    return cases;
}

QString rawValue(LargeFileCategoryFilter filter) { return row(filter).rawValue; }

std::optional<LargeFileCategoryFilter> fromRawValue(const QString& raw) {
    for (const Row& r : rows())
        if (r.rawValue == raw) return r.filter;
    return std::nullopt;
}

const QStringList& extensions(LargeFileCategoryFilter filter) { return row(filter).extensions; }

// The extension comes from lowerExtension and is compared as-is with the lower-case lists. "Other"
// passes a file only when no row lists its extension; the all and other rows have empty lists, so
// they never exclude anything.
bool matches(LargeFileCategoryFilter filter, const QString& fileName) {
    const QString extension = lowerExtension(fileName);
    switch (filter) {
        case LargeFileCategoryFilter::all: return true;
        case LargeFileCategoryFilter::other:
            for (const Row& r : rows())
                if (r.extensions.contains(extension)) return false;
            return true;
        default: return extensions(filter).contains(extension);
    }
}

}  // namespace LargeFileCategoryFilters
