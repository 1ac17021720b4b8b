// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/BrowserItem.h"

#include "style/Formatters.h"

// id is declared before path, so it copies the path argument before path's initializer moves from
// it; reordering the members would make id read a moved-from string.
BrowserItem::BrowserItem(QString browserName, QString category, QString path, qint64 size, bool isSelected,
                         QString iconSystemName)
    : id(path),
      browserName(std::move(browserName)),
      category(std::move(category)),
      path(std::move(path)),
      size(size),
      isSelected(isSelected),
      iconSystemName(std::move(iconSystemName)) {}

QString BrowserItem::formattedSize() const { return Formatters::formatBytes(size); }
