#include "shell/AppIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace AppIcons {

QStringList applicationIconCandidates(const QString& bundleDir, const QString& workingDir) {
    const QDir bundle(bundleDir), work(workingDir);
    return {bundle.filePath("Contents/Resources/AppIcon.icns"), work.filePath("Resources/AppIcon.icns"),
            work.filePath("Resources/Harborstead.png")};
}

QStringList menuBarIconCandidates(const QString& bundleDir, const QString& workingDir) {
    const QDir bundle(bundleDir), work(workingDir);
    return {bundle.filePath("Contents/Resources/AppIcon.icns"), bundle.filePath("Contents/Resources/Harborstead.png"),
            work.filePath("Resources/AppIcon.icns"), work.filePath("Resources/Harborstead.png")};
}

std::optional<QImage> firstLoadable(const QStringList& candidates) {
    for (const QString& path : candidates) {
        if (!QFileInfo(path).isFile()) continue;
        QImage image(path);
        if (!image.isNull()) return image;
    }
    return std::nullopt;
}

QImage menuBarImage(const QImage& source) {
    QImage out(18, 18, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRectF(0, 0, 18, 18), source, QRectF(source.rect()));
    return out;
}

}  // namespace AppIcons
