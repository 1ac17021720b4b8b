// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ScannedItem.h"

#include <QFile>

#include "core/PathText.h"
#include "platform/FileIcons.h"
#include "platform/files/HardLinkLedger.h"
#include "style/Formatters.h"

// id, url and path all take the same location, and name is its last component. nativePath,
// freeableBytes, walked and the other notes keep their empty defaults until a producer fills them.
ScannedItem::ScannedItem(const QString& location, qint64 size, bool isDirectory, std::optional<QDateTime> dateModified,
                         ScanCategoryID category, SafetyLevel safetyLevel, bool isSelected,
                         std::optional<QString> detailNote)
    : id(location),
      url(location),
      name(PathText::lastComponent(location)),
      path(location),
      size(size),
      isDirectory(isDirectory),
      dateModified(std::move(dateModified)),
      category(category),
      safetyLevel(safetyLevel),
      isSelected(isSelected),
      detailNote(std::move(detailNote)) {}

// An empty nativePath means `path` names the entry, so the bytes are derived from it instead.
QByteArray ScannedItem::exactPath() const { return nativePath.isEmpty() ? PathText::exactBytes(path) : nativePath; }

// Asks the hard-link ledger what taking one of `links` names frees. freeableBytes is set only when
// that is below `size`, so a full release leaves it none and freedNote stays empty.
void ScannedItem::takeLinkCount(quint64 links) {
    const qint64 freed = platform::bytesFreedByTaking(nlink_t(links), 1, size);
    if (freed < size) freeableBytes = freed;
}

// Empty unless freeableBytes is set and below `size`. Zero or less means another name keeps all
// the data; anything in between is reported as a partial figure.
QString ScannedItem::freedNote() const {
    if (!freeableBytes || *freeableBytes >= size) return {};
    if (*freeableBytes <= 0) return QStringLiteral("Frees nothing: another name keeps its data");
    return QStringLiteral("Frees ") + Formatters::formatBytes(*freeableBytes) +
           QStringLiteral(": other names keep the rest");
}

QString ScannedItem::formattedSize() const { return Formatters::formatBytes(size); }

// Looks the icon up by exact bytes, so a name that is not valid UTF-8 still reaches its entry.
QIcon ScannedItem::icon() const { return platform::iconForEntry(exactPath(), isDirectory); }
