// SPDX-License-Identifier: GPL-3.0-or-later
// The application's icons: the product's own at every theme size for the window (the theme's icon
// of the desktop id first), the tray icon readable on dark and light panels, and nothing taken
// from the folder the program was started in.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "shell/AppIcons.h"
#include "support/TestEnvironment.h"

namespace {

// WCAG 2 relative luminance and contrast ratio.
double luminance(QColor c) {
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage onPanel(const QImage& icon, const QColor& panel) {
    QImage out(icon.size(), QImage::Format_ARGB32);
    out.fill(panel);
    QPainter p(&out);
    p.drawImage(0, 0, icon);
    return out;
}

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

// Panels as desktops draw them: GNOME's black top bar, Adwaita's and Breeze's dark ones, a mid
// grey, and the light panels of Breeze, Adwaita, Xfce and plain white.
TEST(AppIcons, TheTrayIconStandsOutFromDarkAndLightPanels) {
    const QColor panels[] = {QColor(0x00, 0x00, 0x00), QColor(0x1D, 0x1D, 0x1F), QColor(0x2E, 0x34, 0x36),
                             QColor(0x31, 0x36, 0x3B), QColor(0x80, 0x80, 0x80), QColor(0xDE, 0xDD, 0xDA),
                             QColor(0xEF, 0xF0, 0xF1), QColor(0xF6, 0xF5, 0xF4), QColor(0xFF, 0xFF, 0xFF)};
    const QIcon icon = AppIcons::trayIcon();
    ASSERT_FALSE(icon.availableSizes().isEmpty());
    for (const int edge : {16, 22, 24, 32, 48, 64}) {
        const QImage drawing = icon.pixmap(QSize(edge, edge)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(drawing.size(), QSize(edge, edge));
        for (const QColor& panel : panels) {
            const QImage seen = onPanel(drawing, panel);
            // Of what the drawing covers, a good part is at least 3:1 against the panel.
            int drawn = 0, standingOut = 0;
            for (int y = 0; y < edge; ++y)
                for (int x = 0; x < edge; ++x) {
                    if (qAlpha(drawing.pixel(x, y)) < 128) continue;
                    ++drawn;
                    standingOut += contrast(QColor(seen.pixel(x, y)), panel) >= 3.0;
                }
            ASSERT_GT(drawn, edge * edge / 5) << edge;
            EXPECT_GE(double(standingOut) / drawn, 0.3)
                << edge << " px on " << panel.name().toStdString() << ": " << standingOut << " of " << drawn;
        }
    }
}

// A picture whose every pixel is pure red, as a stray file would be.
bool isStrayRed(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            if (qAlpha(p) > 128 && qRed(p) > 200 && qGreen(p) < 40 && qBlue(p) < 40) return true;
        }
    return false;
}

TEST(AppIcons, AResourcesFolderWhereTheProgramStartsChangesNoIcon) {
    const QString before = QDir::currentPath();
    const QImage window = AppIcons::windowIcon().pixmap(QSize(64, 64)).toImage();
    const QImage tray = AppIcons::trayIcon().pixmap(QSize(22, 22)).toImage();

    testenv::ScratchDir work;
    QImage red(512, 512, QImage::Format_ARGB32);
    red.fill(Qt::red);
    work.makeDir("Resources");
    ASSERT_TRUE(red.save(work / "Resources/Harborstead.png", "PNG"));
    ASSERT_TRUE(red.save(work / "Resources/AppIcon.icns", "PNG"));
    work.makeDir("Contents/Resources");
    ASSERT_TRUE(red.save(work / "Contents/Resources/AppIcon.icns", "PNG"));
    ASSERT_TRUE(red.save(work / "Contents/Resources/Harborstead.png", "PNG"));
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    const QImage windowThere = AppIcons::windowIcon().pixmap(QSize(64, 64)).toImage();
    const QImage trayThere = AppIcons::trayIcon().pixmap(QSize(22, 22)).toImage();
    QDir::setCurrent(before);

    EXPECT_FALSE(isStrayRed(windowThere));
    EXPECT_FALSE(isStrayRed(trayThere));
    EXPECT_EQ(windowThere, window);
    EXPECT_EQ(trayThere, tray);
}

TEST(AppIcons, TheThemesIconOfTheDesktopIdComesFirst) {
    testenv::ScratchDir themes;
    themes.makeDir("fixture/64x64/apps");
    QFile index(themes / "fixture/index.theme");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=fixture\nDirectories=64x64/apps\n\n[64x64/apps]\nSize=64\nType=Fixed\n");
    index.close();
    QImage blue(64, 64, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(themes / ("fixture/64x64/apps/" + AppIcons::kDesktopId + ".png"), "PNG"));
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName("fixture");
    const QImage themed = AppIcons::windowIcon().pixmap(QSize(64, 64)).toImage().convertToFormat(QImage::Format_ARGB32);
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(theme);
    EXPECT_EQ(themed.pixel(32, 32), QColor(Qt::blue).rgba());
}

}  // namespace
