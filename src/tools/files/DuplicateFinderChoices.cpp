// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/DuplicateFinderChoices.h"

#include "platform/Locations.h"
#include "platform/Symbols.h"

namespace {

struct TargetRow {
    DuplicateScanTarget target;
    QString rawValue;
    QString icon;
    std::optional<platform::UserFolder> folder;  // none: the home folder itself
};

const QList<TargetRow>& targetRows() {
    using platform::UserFolder;
    static const QList<TargetRow> rows = {
        {DuplicateScanTarget::downloads, "Downloads", "arrow.down.circle"_sym, UserFolder::Downloads},
        {DuplicateScanTarget::documents, "Documents", "doc.text"_sym, UserFolder::Documents},
        {DuplicateScanTarget::desktop, "Desktop", "menubar.dock.rectangle"_sym, UserFolder::Desktop},
        {DuplicateScanTarget::pictures, "Pictures", "photo.on.rectangle"_sym, UserFolder::Pictures},
        {DuplicateScanTarget::movies, "Videos", "film"_sym, UserFolder::Movies},
        {DuplicateScanTarget::home, "Home Folder", "house"_sym, std::nullopt},
    };
    return rows;
}

const TargetRow& targetRow(DuplicateScanTarget target) {
    for (const TargetRow& row : targetRows())
        if (row.target == target) return row;
    return targetRows().front();
}

struct FilterRow {
    DuplicateFileTypeFilter filter;
    QString rawValue;
    QStringList extensions;
};

const QList<FilterRow>& filterRows() {
    static const QList<FilterRow> rows = {
        {DuplicateFileTypeFilter::all, "All Types", {}},
        {DuplicateFileTypeFilter::images, "Images", {"jpg", "jpeg", "png", "heic", "webp", "gif", "svg", "tiff"}},
        {DuplicateFileTypeFilter::videos, "Videos", {"mp4", "mov", "mkv", "avi", "m4v", "webm"}},
        {DuplicateFileTypeFilter::documents, "Documents", {"pdf", "docx", "pages", "key", "txt", "rtf", "xlsx", "csv"}},
        {DuplicateFileTypeFilter::archives, "Archives", {"zip", "tar", "gz", "dmg", "pkg", "rar", "7z", "iso"}},
    };
    return rows;
}

const FilterRow& filterRow(DuplicateFileTypeFilter filter) {
    for (const FilterRow& row : filterRows())
        if (row.filter == filter) return row;
    return filterRows().front();
}

}  // namespace

QString lowerExtension(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf('.');
    if (dot <= 0 || dot == fileName.size() - 1) return {};
    return fileName.mid(dot + 1).toLower();
}

namespace DuplicateScanTargets {

const QList<DuplicateScanTarget>& allCases() {
    static const QList<DuplicateScanTarget> cases = [] {
        QList<DuplicateScanTarget> all;
        for (const TargetRow& row : targetRows()) all << row.target;
        return all;
    }();
    return cases;
}

QString rawValue(DuplicateScanTarget target) { return targetRow(target).rawValue; }

std::optional<DuplicateScanTarget> fromRawValue(const QString& raw) {
    for (const TargetRow& row : targetRows())
        if (row.rawValue == raw) return row.target;
    return std::nullopt;
}

QString iconName(DuplicateScanTarget target) { return targetRow(target).icon; }

QString url(DuplicateScanTarget target) {
    const TargetRow& row = targetRow(target);
    return row.folder ? platform::userFolder(*row.folder) : platform::homeDirectory();
}

}  // namespace DuplicateScanTargets

namespace DuplicateFileTypeFilters {

const QList<DuplicateFileTypeFilter>& allCases() {
    static const QList<DuplicateFileTypeFilter> cases = [] {
        QList<DuplicateFileTypeFilter> all;
        for (const FilterRow& row : filterRows()) all << row.filter;
        return all;
    }();
    return cases;
}

QString rawValue(DuplicateFileTypeFilter filter) { return filterRow(filter).rawValue; }

std::optional<DuplicateFileTypeFilter> fromRawValue(const QString& raw) {
    for (const FilterRow& row : filterRows())
        if (row.rawValue == raw) return row.filter;
    return std::nullopt;
}

const QStringList& extensions(DuplicateFileTypeFilter filter) { return filterRow(filter).extensions; }

bool matches(DuplicateFileTypeFilter filter, const QString& fileName) {
    if (filter == DuplicateFileTypeFilter::all) return true;
    return extensions(filter).contains(lowerExtension(fileName));
}

}  // namespace DuplicateFileTypeFilters
