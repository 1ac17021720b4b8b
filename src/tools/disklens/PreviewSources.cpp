// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/PreviewSources.h"
#include "style/Formatters.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QStringDecoder>
#include <QUrl>

#include "platform/files/PathFacts.h"

#include "tools/disklens/MediaPreviewModule.h"

namespace PreviewSources {

const QSet<QString>& imageExtensions() {
    static const QSet<QString> set{"png", "jpg", "jpeg", "heic", "heif", "webp", "gif", "svg",
                                   "tiff", "tif", "bmp", "ico", "raw", "dng", "psd"};
    return set;
}

const QSet<QString>& videoExtensions() {
    static const QSet<QString> set{"mp4", "mov", "mkv", "avi", "webm", "m4v", "flv", "wmv", "3gp", "m2ts"};
    return set;
}

const QSet<QString>& textExtensions() {
    static const QSet<QString> set{"txt", "md", "json", "xml", "csv", "log", "yaml", "yml", "sh", "py",
                                   "swift", "js", "ts", "tsx", "jsx", "html", "css", "toml", "sql"};
    return set;
}

// The folder check comes before the kind, so a folder is never previewable whatever kind it
// carries.
bool isPreviewable(DiskFileType kind, bool isDirectory) {
    if (isDirectory) return false;
    switch (kind) {
        case DiskFileType::image:
        case DiskFileType::video:
        case DiskFileType::pdf:
        case DiskFileType::code:
        case DiskFileType::document: return true;
        default: return false;
    }
}

QString dimensionsText(int width, int height) {
    // The separator is the multiplication sign with a space on each side: 4032 and 3024 give "4032
    // × 3024".
    return QString::number(width) + QStringLiteral(" \u00D7 ") + QString::number(height);
}

QString durationText(qint64 seconds) {
    if (seconds <= 0) return {};
    // Minutes are not wrapped into hours: 187 gives "03:07" and 3725 gives "62:05".
    return QString::asprintf("%02lld:%02lld", seconds / 60, seconds % 60);
}

QString pageCountText(int pages) {
    // The count is clamped to at least one, so zero or a negative count still reads "1 Page".
    return Formatters::counted(std::max(pages, 1), QStringLiteral("Page"), QStringLiteral("Pages"));
}

std::optional<Preview> loadDirectImage(const File& file, const QString& extension) {
    if (!file) return std::nullopt;
    // An empty extension gives an empty format, which leaves QImageReader to detect the format
    // from the content.
    QImageReader reader(file->readablePath(), extension.toLatin1());
    reader.setAutoTransform(true);
    // This is read from the header without decoding; formats that report no size leave the badge
    // to be filled after decoding.
    const QSize stored = reader.size();
    QString badge;
    if (stored.width() > 0 && stored.height() > 0) {
        badge = dimensionsText(stored.width(), stored.height());
        const int longer = std::max(stored.width(), stored.height());
        // Setting the scaled size before read() lets the decoder shrink while decoding: 4032 ×
        // 3024 becomes 600 × 450.
        if (longer > kImageMaxPixels) reader.setScaledSize(stored.scaled(kImageMaxPixels, kImageMaxPixels, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // This catches formats whose size was unknown or whose reader ignores setScaledSize.
    if (std::max(image.width(), image.height()) > kImageMaxPixels)
        image = image.scaled(kImageMaxPixels, kImageMaxPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // With no stored size, the badge falls back to the decoded size, which may already be scaled
    // down to 600.
    if (badge.isEmpty()) badge = dimensionsText(image.width(), image.height());
    return Preview{image, badge};
}

std::optional<Preview> loadPdfFirstPage(const File& file) {
    if (!file) return std::nullopt;
    const MediaPreviews::Module* media = MediaPreviews::module();
    if (!media) return std::nullopt;
    const auto page = media->renderFirstPdfPage(file->readablePath(), kPdfWidth);
    if (!page) return std::nullopt;
    // Pages are drawn on paper: transparent parts become white.
    QImage paper(page->image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter(&paper).drawImage(0, 0, page->image);
    return Preview{paper, pageCountText(page->pageCount)};
}

std::optional<QString> loadTextSnippet(const File& file) {
    if (!file) return std::nullopt;
    const auto head = file->head(kSnippetBytes);
    if (!head) return std::nullopt;
    QByteArray bytes = *head;
    // Back off an incomplete character at the cut: at most three continuation bytes and the lead
    // byte that opened them.
    if (bytes.size() == kSnippetBytes) {
        qsizetype end = bytes.size();
        qsizetype back = 0;
        while (back < 3 && end - back - 1 >= 0 && (uchar(bytes[end - back - 1]) & 0xC0) == 0x80) ++back;
        const qsizetype lead = end - back - 1;
        if (lead >= 0) {
            const uchar c = uchar(bytes[lead]);
            // The lead byte gives the sequence length. For a cut after E2 82 (two of three bytes),
            // back is 1 and needed is 3, which exceeds 2, so both bytes are dropped; a complete E2
            // 82 AC has back 2 and is kept.
            const int needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (needed > back + 1) bytes.truncate(lead);
        }
    }
    // A stateless decode flags invalid sequences through hasError, so binary or non-UTF-8 content
    // yields none.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    QStringList pieces;
    QString piece;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The breaks are LF, VT, FF and CR (0x0A–0x0D), NEL, LS and PS; each is tested alone, so a
        // CR LF pair ends two pieces, the second empty.
        const bool isBreak = (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
        if (isBreak) {
            pieces << piece;
            piece.clear();
            if (pieces.size() == kSnippetLines) break;
        } else {
            piece += c;
        }
    }
    // Trailing text with no final break is kept only while there is room. An empty file yields an
    // empty string, not none.
    if (pieces.size() < kSnippetLines && !piece.isEmpty()) pieces << piece;
    return pieces.mid(0, kSnippetLines).join(u'\n');
}

std::optional<QImage> loadCachedThumbnail(const QString& path, const File& file, const QString& cacheHome) {
    if (!file || cacheHome.isEmpty()) return std::nullopt;
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    const QString name = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + ".png";
    const auto modified = file->modified();
    if (!modified) return std::nullopt;
    const qint64 mtime = modified->toSecsSinceEpoch();
    // Sizes are tried from largest to smallest; the first usable one wins.
    for (const char* size : {"xx-large", "x-large", "large", "normal"}) {
        const QString thumb = cacheHome + "/thumbnails/" + size + "/" + name;
        const auto facts = platform::targetFacts(thumb);
        // Missing entries and anything that is not a regular file are skipped without being
        // opened.
        if (!facts || facts->kind != platform::PathKind::file) continue;
        QImage image(thumb);
        if (image.isNull()) continue;
        const QString recorded = image.text(QStringLiteral("Thumb::MTime"));
        // A thumbnail with no recorded time is accepted; one with a mismatched time is skipped and
        // the next size is tried.
        if (!recorded.isEmpty() && recorded.toLongLong() != mtime) continue;  // stale
        return image;
    }
    return std::nullopt;
}

}  // namespace PreviewSources
