// The product's own icon that the program carries: every theme size for the window, and the
// symbolic drawing recoloured for a light or a dark tray.

#include <gtest/gtest.h>

#include <QImage>

#include "shell/AppIcons.h"

namespace {

TEST(AppIcons, TheWindowIconComesInEveryThemeSize) {
    const QIcon icon = AppIcons::productIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int edge : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        EXPECT_TRUE(sizes.contains(QSize(edge, edge))) << edge;
        const QImage picture = icon.pixmap(QSize(edge, edge)).toImage();
        ASSERT_EQ(picture.size(), QSize(edge, edge)) << edge;
        // A drawing on a clear ground: its corners are clear, its middle is not.
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << edge;
        EXPECT_EQ(qAlpha(picture.pixel(edge / 2, edge / 2)), 255) << edge;
    }
}

TEST(AppIcons, TheTrayIconTakesTheTintOnly) {
    for (const QColor tint : {QColor(Qt::white), QColor(0x1D, 0x1D, 0x1F)}) {
        const QIcon icon = AppIcons::trayIcon(tint);
        ASSERT_FALSE(icon.availableSizes().isEmpty());
        for (const QSize& size : icon.availableSizes()) {
            const QImage picture = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
            int drawn = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const QRgb pixel = picture.pixel(x, y);
                    if (qAlpha(pixel) < 128) continue;
                    ++drawn;
                    EXPECT_LE(std::abs(qRed(pixel) - tint.red()) + std::abs(qGreen(pixel) - tint.green()) +
                                  std::abs(qBlue(pixel) - tint.blue()),
                              6)
                        << size.width() << " at " << x << "," << y;
                }
            EXPECT_GT(drawn, size.width() * size.height() / 5) << size.width();
        }
    }
}

}  // namespace
