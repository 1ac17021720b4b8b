// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the live preview of a file comes from: a thumbnail of an image (orientation applied), the
// first page of a PDF, the first lines of a text file, and the desktop's thumbnail cache for
// anything else. Each source is a plain function that is safe on a worker thread and reads the file
// it is handed held open (a regular file only, reached as the walk saw it), never more of it than
// it needs.

#include <QImage>
#include <QSet>
#include <QString>
#include <optional>

#include "core/DiskFileType.h"
#include "platform/files/HeldFile.h"

namespace PreviewSources {

struct Preview {
    QImage image;
    QString badge;  // dimensions, duration, resolution or page count; may be empty
};

constexpr int kImageMaxPixels = 600;  // not a cut: a preview's picture size
constexpr int kPdfWidth = 300;
constexpr qint64 kSnippetBytes = 4096;
constexpr int kSnippetLines = 8;

const QSet<QString>& imageExtensions();
const QSet<QString>& videoExtensions();
const QSet<QString>& textExtensions();

// Files of kinds image, video, pdf, code and document get a preview; folders and other kinds none.
bool isPreviewable(DiskFileType kind, bool isDirectory);

using File = std::shared_ptr<platform::files::HeldFile>;

// "4032 × 3024".
QString dimensionsText(int width, int height);
// "03:07" from whole seconds (minutes not capped at 59); empty when not positive.
QString durationText(qint64 seconds);
// "1 Page" / "12 Pages".
QString pageCountText(int pages);

// The image scaled to at most kImageMaxPixels on its longer side with its orientation applied, and
// the stored image's pixel size as badge. `extension` (the name's, lower case) is tried as the
// format first, as the held file's own path has none.
std::optional<Preview> loadDirectImage(const File& file, const QString& extension = QString());

// The first page rendered kPdfWidth points wide, and the page count as badge; drawn by the preview
// module (MediaPreviewModule.h), so none when that module is missing.
std::optional<Preview> loadPdfFirstPage(const File& file);

// At most the first kSnippetBytes bytes as UTF-8, cut back to the last whole character, split at
// every line break (each break ends a piece), the first kSnippetLines pieces joined by line feeds.
// None for no file, one that cannot be read or is not UTF-8.
std::optional<QString> loadTextSnippet(const File& file);

// The freedesktop thumbnail of the file held open as `file` at `path`
// ($XDG_CACHE_HOME/thumbnails/<size>/<md5 of its URI>.png), largest size first; one whose recorded
// modification time differs from the file's is stale and not used.
std::optional<QImage> loadCachedThumbnail(const QString& path, const File& file, const QString& cacheHome);

}  // namespace PreviewSources
