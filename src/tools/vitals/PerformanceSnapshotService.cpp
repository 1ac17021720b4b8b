// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/PerformanceSnapshotService.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>

#include "tools/vitals/SnapshotCardContent.h"
#include "tools/vitals/SnapshotCardPainter.h"
#include "core/PathText.h"
#include "platform/files/FolderEntries.h"
#include "platform/Locations.h"

PerformanceSnapshotService& PerformanceSnapshotService::shared() {
    // Made on first use and never deleted, so the reference stays valid until the process ends.
    static PerformanceSnapshotService* instance = new PerformanceSnapshotService;
    return *instance;
}

QString PerformanceSnapshotService::fileName(const QDateTime& now) {
    // Named by whole seconds: two saves within one second share a name, and the second replaces
    // the first.
    return QStringLiteral("Harborstead-Performance-Snapshot-") + QString::number(now.toSecsSinceEpoch()) +
           QStringLiteral(".png");
}

std::optional<QImage> PerformanceSnapshotService::render(const SystemMetrics& metrics,
                                                         const QList<AggregatedAppProcessInfo>& topApps,
                                                         SnapshotColorScheme colorScheme, const QDateTime& now) {
    // The size in pixels is the card's size in points times kPixelRatio, so 600 points across
    // become 1200 pixels.
    const QSize pixels(qRound(snapshot_card::kWidth * kPixelRatio), qRound(snapshot_card::kHeight * kPixelRatio));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A null image means its pixels could not be allocated, so nothing is drawn.
    if (image.isNull()) return std::nullopt;
    // With the ratio set, the painter works in points and each point covers two pixels.
    image.setDevicePixelRatio(kPixelRatio);
    image.fill(Qt::transparent);
    // Only the first four applications reach the card, and mid copes with a shorter list.
    const SnapshotCardContent content = SnapshotCardContent::make(metrics, topApps.mid(0, 4), now);
    QPainter painter(&image);
    if (!painter.isActive()) return std::nullopt;
    snapshot_card::paint(painter, content, colorScheme == SnapshotColorScheme::dark);
    // The painter is ended before the image is returned, so all drawing into it is finished.
    painter.end();
    return image;
}

std::optional<QImage> PerformanceSnapshotService::generateSnapshotImage(const SystemMetrics& metrics,
                                                                        const QList<AggregatedAppProcessInfo>& topApps,
                                                                        SnapshotColorScheme colorScheme) const {
    return render(metrics, topApps, colorScheme, QDateTime::currentDateTime());
}

namespace {

// An empty path together with a problem sentence, so succeeded() is false.
SnapshotOutcome failed(const QString& problem) { return {QString(), problem}; }

const QString kNoImage = QStringLiteral("The card's image could not be drawn (not enough memory).");

}  // namespace

SnapshotOutcome PerformanceSnapshotService::copySnapshotToClipboard(const SystemMetrics& metrics,
                                                                    const QList<AggregatedAppProcessInfo>& topApps,
                                                                    SnapshotColorScheme colorScheme) const {
    const auto image = generateSnapshotImage(metrics, topApps, colorScheme);
    if (!image) return failed(kNoImage);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return failed(QStringLiteral("There is no clipboard in this session."));
    clipboard->clear();
    clipboard->setImage(*image);
    // Both fields empty: a success with no file to name.
    return {};
}

SnapshotOutcome PerformanceSnapshotService::saveSnapshotToFile(const SystemMetrics& metrics,
                                                               const QList<AggregatedAppProcessInfo>& topApps,
                                                               SnapshotColorScheme colorScheme) const {
    const QString downloads = platform::userFolder(platform::UserFolder::Downloads);
    if (downloads.isEmpty()) return failed(QStringLiteral("There is no Downloads folder to save it in."));
    // The current time both names the file and stamps the card, through the same call that can
    // take any folder and time.
    return saveSnapshotToFolder(downloads, metrics, topApps, colorScheme, QDateTime::currentDateTime());
}

SnapshotOutcome PerformanceSnapshotService::saveSnapshotToFolder(const QString& folder, const SystemMetrics& metrics,
                                                                 const QList<AggregatedAppProcessInfo>& topApps,
                                                                 SnapshotColorScheme colorScheme,
                                                                 const QDateTime& now) const {
    const auto image = render(metrics, topApps, colorScheme, now);
    if (!image) return failed(kNoImage);
    // The image is encoded in memory first, so a failed encoding leaves the disk untouched. The
    // buffer closes at the end of this block, before the bytes are written.
    QByteArray png;
    {
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !image->save(&buffer, "PNG"))
            return failed(QStringLiteral("The card could not be encoded as a PNG image."));
    }
    const QString shownFolder = PathText::inSentence(folder);
    // A desktop without the folder yet (no user-dirs setup) gets it, as the file manager would.
    if (QString why; !platform::makeFolders(folder, &why)) return failed(shownFolder + ": " + why + ".");
    const QString path = QDir(folder).filePath(fileName(now));
    // QSaveFile writes to a temporary file and replaces `path` only on commit, so a failure midway
    // leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(PathText::inSentence(path) + " could not be written: " + file.errorString() + ".");
    // A short write counts as a failure. The reason is read before cancelWriting, which discards
    // the temporary file.
    if (file.write(png) != png.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return failed(PathText::inSentence(path) + " could not be written: " + why + ".");
    }
    if (!file.commit()) return failed(PathText::inSentence(path) + " could not be written: " + file.errorString() + ".");
    return {path, QString()};
}
