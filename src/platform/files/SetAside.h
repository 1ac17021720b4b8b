// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moves a damaged file of this program's own (its settings, its history database) out of the way
// under a dated name beside it, so the program starts afresh and the old one is kept for the user.

#include <QDate>
#include <QString>
#include <optional>

namespace platform::files {

// "<path>.<label>-<YYYY-MM-DD>", with "-2", "-3", ... added when that name is taken: a second
// damaged file on the same day never replaces the first one set aside.
QString asideName(const QString& path, const QString& label, const QDate& today);

// Renames whatever entry is at `path` (a file, a FIFO, a folder, a link) to its aside name, never
// replacing another entry and never opening it. The new name, or nothing when the rename failed.
std::optional<QString> setAside(const QString& path, const QString& label);

}  // namespace platform::files
