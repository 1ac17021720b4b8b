#include "shell/AppIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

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

QIcon productIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        icon.addFile(QStringLiteral(":/harborstead/hicolor/%1x%1/apps/harborstead.png").arg(size), QSize(size, size));
    return icon;
}

QIcon trayIcon(const QColor& tint) {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QImage image(QStringLiteral(":/harborstead/tray/harborstead-symbolic-%1.png").arg(size));
        if (image.isNull()) continue;
        // The drawing's shape, filled with the tint: its own colour is only a placeholder.
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), tint);
        p.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace AppIcons
