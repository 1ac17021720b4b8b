// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One folder's entries read by their exact bytes, for readers whose records still carry text
// paths: what is text is handed on, and what is not is counted for the reader to say.

#include <QFileInfo>
#include <QList>
#include <QString>

namespace platform::files {

struct TextListing {
    bool readable = false;   // false when the folder cannot be listed
    QFileInfoList entries;   // each entry whose name is text, under the folder as given
    int namesNotText = 0;    // entries whose names are not UTF-8, left out of `entries`
};

// The folder's own links are followed, as a file manager follows them; below it nothing is.
// Hidden entries only with `withHidden`.
TextListing listTextEntries(const QString& folder, bool withHidden);

}  // namespace platform::files
