// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names people know desktop add-ons by, read from the files the add-ons carry: GNOME Shell and
// Cinnamon extensions' metadata.json, Plasma's, and desktop-entry-like files (file-manager actions,
// an older metadata.desktop).

#include <QByteArray>
#include <QString>

namespace AddOnNames {

// "name" (GNOME Shell, Cinnamon), else "KPlugin": {"Name"} (Plasma, KWin); empty when neither.
QString fromMetadataJson(const QByteArray& json);

// The Name key of the file's main group, untranslated; empty when it has none.
QString fromDesktopText(const QByteArray& text);

}  // namespace AddOnNames
