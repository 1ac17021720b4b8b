// SPDX-License-Identifier: GPL-3.0-or-later
// The application's style draws the standard icons a window asks for while it is built from the
// symbol font, when they are painted.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/StartupStyle.h"

namespace {

int inkedPixels(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 100;
    return inked;
}

TEST(StartupStyle, DrawsTheMenuBarsOverflowArrowsWhenPaintedInEveryMode) {
    StartupStyle style;
    for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon icon = style.standardIcon(which);
        ASSERT_FALSE(icon.isNull()) << which;
        const QImage normal = icon.pixmap(QSize(16, 16)).toImage();
        EXPECT_EQ(normal.size(), QSize(16, 16));
        EXPECT_GT(inkedPixels(normal), 4) << which;
        // Larger sizes are drawn at their size, not scaled up from a small picture.
        EXPECT_GT(inkedPixels(icon.pixmap(QSize(48, 48)).toImage()), 4 * inkedPixels(normal)) << which;
        // The disabled look comes from the style and differs from the normal one.
        EXPECT_NE(icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage(), normal) << which;
        // Painted into a rectangle, it lands there.
        QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        {
            QPainter p(&canvas);
            icon.paint(&p, QRect(20, 20, 16, 16));
        }
        EXPECT_GT(inkedPixels(canvas.copy(20, 20, 16, 16)), 4) << which;
        EXPECT_EQ(inkedPixels(canvas.copy(0, 0, 20, 40)), 0) << which;
    }
    // Every other standard icon is the desktop style's own.
    EXPECT_FALSE(style.standardIcon(QStyle::SP_DialogOkButton).isNull() &&
                 style.standardIcon(QStyle::SP_DialogOkButton).cacheKey() == style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).cacheKey());
}

}  // namespace
