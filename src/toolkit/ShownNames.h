// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a found item's name and path become text on screen: through PathText::visibleName, from the
// exact bytes the walk read where the producer kept them, so a name cannot disguise itself (a
// right-to-left override, a line break, bytes that are not UTF-8).

#include <QString>

struct ScannedItem;

namespace ShownNames {

// The item's last path component as it may be drawn.
QString name(const ScannedItem& item);
// The item's whole path as it may be drawn.
QString path(const ScannedItem& item);
// A path as it may be drawn: from its exact bytes where they were kept, else from its text form.
QString path(const QString& path, const QByteArray& nativePath);

}  // namespace ShownNames
