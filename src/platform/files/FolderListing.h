// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One folder's entries read by their exact bytes, for readers whose records still carry text
// paths: what is text is handed on, and what is not is counted for the reader to say; or every
// entry, each name kept exactly in a text.

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform::files {

struct TextListing {
    bool readable = false;   // false when the folder cannot be listed
    QFileInfoList entries;   // each entry whose name is text, under the folder as given
    int namesNotText = 0;    // entries whose names are not UTF-8, left out of `entries`
};

// The folder's own links are followed, as a file manager follows them; below it nothing is.
// Hidden entries only with `withHidden`.
TextListing listTextEntries(const QString& folder, bool withHidden);

// The paths of the folder's entries, each name by its exact bytes in the text names::exactText
// makes of them (a name that is not UTF-8 included, told apart from every other), under the
// folder as given; none when it cannot be listed. Links followed as above; hidden entries only
// with `withHidden`. The paths reach their files through the platform's readers and edits.
QStringList listExactEntries(const QString& folder, bool withHidden);

}  // namespace platform::files
