// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows a file or folder selected in the desktop's file manager, or opens an address with the
// desktop's opener (a browser for a web address), and says whether one answered.

#include <QString>
#include <functional>

class QObject;
class QUrl;

namespace platform {

// Asks the file manager (freedesktop FileManager1 on the session bus) to show `path` selected;
// where none answers, opens the folder that holds it with the desktop's opener. Returns at once:
// `answered` runs later, on `context`'s thread, with whether either showed it (never once
// `context` is gone).
void revealInFileManager(const QString& path, QObject* context, std::function<void(bool shown)> answered);

// Opens `folder` with the desktop's opener (xdg-open). False when there is none, or when it fails
// (xdg-open exits 3 when no application opens folders). Only the opener's end answers, however
// long it takes; nothing waits for it meanwhile.
void openFolderWithDesktop(const QString& folder, QObject* context, std::function<void(bool shown)> answered);

// Opens `address` with the desktop's opener (xdg-open), by the same rule: a web address in the
// user's browser. False when there is no opener or it fails (no browser).
void openWithDesktop(const QUrl& address, QObject* context, std::function<void(bool shown)> answered);

// Whether the opener's end means the folder was shown: it ran and exited with success.
bool openerShowed(bool exitedNormally, int exitCode);

}  // namespace platform
