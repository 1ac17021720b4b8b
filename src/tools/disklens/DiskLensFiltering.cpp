// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/DiskLensFiltering.h"

#include <algorithm>

namespace DiskLensFiltering {

namespace {
// Strips only spaces and tabs from both ends, unlike QString::trimmed, which also drops newlines
// and other whitespace. For example "\t foo " becomes "foo", and an all-blank query becomes an
// empty string.
QString trimSpacesAndTabs(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.mid(start, end - start);
}
}  // namespace

// Takes the list by value, narrows it in place and returns it. An empty trimmed needle keeps every
// entry. stable_sort keeps the incoming order among ties, so two entries of equal size, or folders
// with equal names, stay as they came.
QList<DiskNode::Ptr> applySearchAndSort(QList<DiskNode::Ptr> items, const QString& query, DiskSortMode mode) {
    const QString needle = trimSpacesAndTabs(query);
    if (!needle.isEmpty()) {
        items.removeIf([&](const DiskNode::Ptr& n) { return !n->name.contains(needle, Qt::CaseInsensitive); });
    }
    switch (mode) {
        case DiskSortMode::bySize:
            std::stable_sort(items.begin(), items.end(),
                             [](const DiskNode::Ptr& a, const DiskNode::Ptr& b) { return a->size > b->size; });
            break;
        case DiskSortMode::byFolder:
            std::stable_sort(items.begin(), items.end(), [](const DiskNode::Ptr& a, const DiskNode::Ptr& b) {
                // Directories come before files; within each group, names compare by the locale's
                // collation rather than by code point.
                if (a->isDirectory != b->isDirectory) return a->isDirectory;
                return QString::localeAwareCompare(a->name, b->name) < 0;
            });
            break;
        case DiskSortMode::byAge: {
            auto stamp = [](const DiskNode::Ptr& n) {
                // An entry without a modification time counts as the smallest qint64, so in
                // newest-first order every undated entry falls to the end.
                return n->modifiedMsecs().value_or(std::numeric_limits<qint64>::min());
            };
            std::stable_sort(items.begin(), items.end(),
                             [&](const DiskNode::Ptr& a, const DiskNode::Ptr& b) { return stamp(a) > stamp(b); });
            break;
        }
    }
    return items;
}

QList<DiskNode::Ptr> entriesOfKind(const std::vector<DiskNode::Ptr>& children, DiskFileType kind) {
    QList<DiskNode::Ptr> kept;
    for (const auto& child : children) {
        // `all` keeps every child, `folder` keeps only directories, and any other kind keeps
        // children whose fileType() equals it.
        const bool keep = kind == DiskFileType::all || (kind == DiskFileType::folder ? child->isDirectory
                                                                                     : child->fileType() == kind);
        if (keep) kept << child;
    }
    return kept;
}

bool isFileKind(DiskFileType kind) { return kind != DiskFileType::all && kind != DiskFileType::folder; }

QString mediaCacheKey(const QString& folderPath, DiskFileType kind) {
    // A folder "/data" and a kind whose raw value is "x" give "/data_x", so the same folder
    // searched for two kinds gets two keys.
    return folderPath + u'_' + DiskFileTypes::rawValue(kind);
}

}  // namespace DiskLensFiltering
