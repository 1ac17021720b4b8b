#include "tools/cleaners/CleanerRows.h"

#include "platform/Locations.h"
#include "platform/Symbols.h"

namespace CleanerRows {

QList<CleanerRow> browserRows(const QList<BrowserItem>& items) {
    QList<CleanerRow> rows;
    for (const BrowserItem& item : items) {
        CleanerRow row;
        row.id = item.id;
        row.title = item.browserName;
        row.capsule = item.category;
        row.detail = item.path;
        row.detailIsPath = true;
        row.sizeText = item.formattedSize();
        row.symbol = item.iconSystemName;
        row.checkable = true;
        row.checked = item.isSelected;
        rows << row;
    }
    return rows;
}

QList<CleanerRow> aiRows(const QList<AIItem>& items, bool withIcons) {
    QList<CleanerRow> rows;
    const QString home = platform::homeDirectory();
    for (const AIItem& item : items) {
        CleanerRow row;
        row.id = item.id;
        row.title = item.name;
        row.capsule = item.appSource;
        row.tag = AICategoryTypes::title(item.type);
        row.detail = item.note;
        row.sizeText = item.formattedSize();
        row.symbol = AICategoryTypes::iconName(item.type);
        if (withIcons) {
            row.iconKey = item.iconSourcePath(home);
            row.icon = item.resolvedAppIcon();
        }
        row.checkable = true;
        row.checked = item.isSelected;
        row.revealable = true;
        rows << row;
    }
    return rows;
}

QList<CleanerRow> developerRows(const QList<DeveloperCacheGroup>& groups, const QSet<QString>& expanded) {
    QList<CleanerRow> rows;
    for (const DeveloperCacheGroup& group : groups) {
        CleanerRow card;
        card.id = "group:" + group.id;
        card.kind = CleanerRow::Kind::group;
        card.title = group.title;
        card.detail = group.subtitle;
        card.note = group.whySafeExplanation;
        card.sizeText = group.formattedSize();
        card.symbol = group.iconName;
        card.expanded = expanded.contains(group.id);
        card.actionTitle = "Clean";
        rows << card;
        if (!card.expanded) continue;
        for (const ScannedItem& item : group.items) {
            CleanerRow line;
            line.id = item.path;
            line.kind = CleanerRow::Kind::child;
            line.title = item.name;
            line.detail = item.detailNote.value_or(QString());
            line.sizeText = item.formattedSize();
            line.symbol = item.isDirectory ? "folder"_sym : "doc"_sym;
            line.revealable = true;
            rows << line;
        }
    }
    return rows;
}

}  // namespace CleanerRows
