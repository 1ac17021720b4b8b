// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/CleanerRows.h"

#include <QFileIconProvider>
#include <QHash>
#include <algorithm>

#include "core/PathText.h"
#include "platform/Symbols.h"
#include "style/Formatters.h"

namespace CleanerRows {

namespace {

// A row offered for its tick, or one the clean's admission keeps now: no tick, its note saying why.
void keptRow(CleanerRow& row, const std::optional<QString>& keptBecause, bool isSelected) {
    row.checkable = !keptBecause;
    row.checked = isSelected && !keptBecause;
    row.mark = keptMark(keptBecause.has_value());
    if (keptBecause) row.note = QStringLiteral("Not offered: ") + *keptBecause;
}

}  // namespace

QString keptMark(bool kept) { return kept ? QStringLiteral("Kept") : QString(); }

QStringList distinctTitles(const QStringList& paths) {
    QList<QStringList> parts;
    for (const QString& path : paths) parts << path.split('/', Qt::SkipEmptyParts);
    QStringList titles;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringList& own = parts[i];
        // The fewest trailing components that no other row ends in (letter case aside).
        qsizetype take = 1;
        for (; take < own.size(); ++take) {
            const QString tail = own.mid(own.size() - take).join('/');
            bool shared = false;
            for (qsizetype j = 0; j < parts.size() && !shared; ++j) {
                if (j == i || parts[j].size() < take) continue;
                shared = parts[j].mid(parts[j].size() - take).join('/').compare(tail, Qt::CaseInsensitive) == 0;
            }
            if (!shared) break;
        }
        titles << own.mid(own.size() - std::min(take, own.size())).join('/');
    }
    return titles;
}

QList<CleanerRow> browserRows(const QList<BrowserItem>& items) {
    QList<CleanerRow> rows;
    for (const BrowserItem& item : items) {
        CleanerRow row;
        row.id = item.id;
        row.title = item.browserName;
        row.capsule = item.category;
        row.detail = PathText::visibleName(item.path);
        row.detailIsPath = true;
        row.sizeText = item.formattedSize();
        row.symbol = item.iconSystemName;
        keptRow(row, item.keptBecause, item.isSelected);
        rows << row;
    }
    return rows;
}

QList<CleanerRow> aiRows(const QList<AIItem>& items, const std::function<QIcon(const AIItem&)>& appIcon) {
    // Built once: asking the file-icon provider on every refresh would go to the theme each time.
    static const QIcon folderIcon = QFileIconProvider().icon(QAbstractFileIconProvider::Folder);
    static const QIcon fileIcon = QFileIconProvider().icon(QAbstractFileIconProvider::File);
    QList<CleanerRow> rows;
    QHash<QString, int> nameCount;
    for (const AIItem& item : items) ++nameCount[item.name];
    for (const AIItem& item : items) {
        CleanerRow row;
        row.id = item.id;
        // Rows of one catalogue row (each model file of a folder) say which entry they are.
        row.title = nameCount.value(item.name) > 1
                        ? item.name + " (" + PathText::visibleName(PathText::lastComponent(item.path)) + ")"
                        : item.name;
        row.capsule = item.appSource;
        row.tag = AICategoryTypes::title(item.type);
        row.detail = item.note;
        row.sizeText = item.formattedSize();
        row.symbol = AICategoryTypes::iconName(item.type);
        if (appIcon) {
            // The application's own icon from its desktop entry; else the icon of its place.
            const QIcon ownIcon = appIcon(item);
            if (!ownIcon.isNull()) {
                row.iconKey = "app:" + item.ownerId();
                row.icon = ownIcon;
            } else {
                row.iconKey = item.isFolder ? "place:folder" : "place:file";
                row.icon = item.isFolder ? folderIcon : fileIcon;
            }
        }
        keptRow(row, item.keptBecause, item.isSelected);
        row.revealable = true;
        rows << row;
    }
    return rows;
}

QList<CleanerRow> developerRows(const QList<DeveloperCacheGroup>& groups, const QSet<QString>& expanded) {
    QList<CleanerRow> rows;
    // Rows ending in the same folder name ("Cache" of two editors) say whose they are.
    QStringList paths;
    for (const DeveloperCacheGroup& group : groups)
        for (const ScannedItem& item : group.items) paths << item.path;
    const QStringList titles = distinctTitles(paths);
    int itemIndex = 0;
    for (const DeveloperCacheGroup& group : groups) {
        CleanerRow card;
        card.id = "group:" + group.id;
        card.kind = CleanerRow::Kind::group;
        card.title = group.title;
        card.detail = group.subtitle;
        card.note = group.whySafeExplanation;
        card.symbol = group.iconName;
        card.expanded = expanded.contains(group.id);
        // A group whose every item its clean keeps has nothing for the button to do: it says so,
        // dimmed, and its rows say why.
        card.actionEnabled = group.offersAnything();
        // Its figure is its rows' as they stand: what its clean takes, or, with every row kept,
        // what those kept rows hold (never "Zero KB" above a row of 6 MB).
        card.sizeText = card.actionEnabled ? group.formattedSize() : Formatters::formatBytes(distinctSize(group.items));
        card.actionTitle = card.actionEnabled ? QStringLiteral("Clean") : QStringLiteral("Kept");
        rows << card;
        const int firstItem = itemIndex;
        itemIndex += int(group.items.size());
        if (!card.expanded) continue;
        for (qsizetype i = 0; i < group.items.size(); ++i) {
            const ScannedItem& item = group.items[i];
            CleanerRow line;
            line.id = item.path;
            line.kind = CleanerRow::Kind::child;
            line.title = PathText::visibleName(titles.value(firstItem + i, item.name));
            // A kept item's note says why ("Not offered: it holds a mounted folder: data").
            line.detail = item.detailNote.value_or(QString());
            line.mark = keptMark(item.isKept());
            line.sizeText = item.formattedSize();
            line.symbol = item.isDirectory ? "folder"_sym : "doc"_sym;
            line.revealable = true;
            rows << line;
        }
    }
    return rows;
}

}  // namespace CleanerRows
