// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ScannedItem.h"

#include <QFile>

#include "core/PathText.h"
#include "platform/FileIcons.h"
#include "style/Formatters.h"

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

QByteArray ScannedItem::exactPath() const { return nativePath.isEmpty() ? PathText::exactBytes(path) : nativePath; }

QString ScannedItem::formattedSize() const { return Formatters::formatBytes(size); }

QIcon ScannedItem::icon() const { return platform::iconForEntry(exactPath(), isDirectory); }
