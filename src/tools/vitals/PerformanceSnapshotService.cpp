#include "tools/vitals/PerformanceSnapshotService.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSaveFile>

#include "tools/vitals/SnapshotCardContent.h"
#include "tools/vitals/SnapshotCardPainter.h"
#include "platform/Locations.h"

PerformanceSnapshotService& PerformanceSnapshotService::shared() {
    static PerformanceSnapshotService* instance = new PerformanceSnapshotService;
    return *instance;
}

QString PerformanceSnapshotService::fileName(const QDateTime& now) {
    return QStringLiteral("Harborstead-Performance-Snapshot-") + QString::number(now.toSecsSinceEpoch()) +
           QStringLiteral(".png");
}

std::optional<QImage> PerformanceSnapshotService::render(const SystemMetrics& metrics,
                                                         const QList<AggregatedAppProcessInfo>& topApps,
                                                         SnapshotColorScheme colorScheme, const QDateTime& now) {
    const QSize pixels(qRound(snapshot_card::kWidth * kPixelRatio), qRound(snapshot_card::kHeight * kPixelRatio));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return std::nullopt;
    image.setDevicePixelRatio(kPixelRatio);
    image.fill(Qt::transparent);
    const SnapshotCardContent content = SnapshotCardContent::make(metrics, topApps.mid(0, 4), now);
    QPainter painter(&image);
    if (!painter.isActive()) return std::nullopt;
    snapshot_card::paint(painter, content, colorScheme == SnapshotColorScheme::dark);
    painter.end();
    return image;
}

std::optional<QImage> PerformanceSnapshotService::generateSnapshotImage(const SystemMetrics& metrics,
                                                                        const QList<AggregatedAppProcessInfo>& topApps,
                                                                        SnapshotColorScheme colorScheme) const {
    return render(metrics, topApps, colorScheme, QDateTime::currentDateTime());
}

bool PerformanceSnapshotService::copySnapshotToClipboard(const SystemMetrics& metrics,
                                                         const QList<AggregatedAppProcessInfo>& topApps,
                                                         SnapshotColorScheme colorScheme) const {
    const auto image = generateSnapshotImage(metrics, topApps, colorScheme);
    if (!image) return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->clear();
    clipboard->setImage(*image);
    return true;
}

std::optional<QString> PerformanceSnapshotService::saveSnapshotToFile(const SystemMetrics& metrics,
                                                                      const QList<AggregatedAppProcessInfo>& topApps,
                                                                      SnapshotColorScheme colorScheme) const {
    const QString downloads = platform::userFolder(platform::UserFolder::Downloads);
    if (downloads.isEmpty()) return std::nullopt;
    return saveSnapshotToFolder(downloads, metrics, topApps, colorScheme, QDateTime::currentDateTime());
}

std::optional<QString> PerformanceSnapshotService::saveSnapshotToFolder(const QString& folder, const SystemMetrics& metrics,
                                                                        const QList<AggregatedAppProcessInfo>& topApps,
                                                                        SnapshotColorScheme colorScheme,
                                                                        const QDateTime& now) const {
    const auto image = render(metrics, topApps, colorScheme, now);
    if (!image) return std::nullopt;
    QByteArray png;
    {
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !image->save(&buffer, "PNG")) return std::nullopt;
    }
    // A desktop without the folder yet (no user-dirs setup) gets it, as the file manager would.
    if (!QDir().mkpath(folder)) return std::nullopt;
    const QString path = QDir(folder).filePath(fileName(now));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
    if (file.write(png) != png.size()) {
        file.cancelWriting();
        return std::nullopt;
    }
    if (!file.commit()) return std::nullopt;
    return path;
}
