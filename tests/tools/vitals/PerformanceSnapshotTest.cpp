// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <unistd.h>
#include <QGuiApplication>
#include <cmath>

#include "tools/vitals/PerformanceSnapshotService.h"
#include "tools/vitals/SnapshotCardContent.h"
#include "tools/vitals/SnapshotCardPainter.h"
#include "platform/Locations.h"
#include "style/Formatters.h"
#include "support/AppRecords.h"
#include "support/SentenceNames.h"
#include "support/TestEnvironment.h"

namespace {

SystemMetrics sample() {
    SystemMetrics m;
    m.chipModel = "AMD Ryzen 7 7840U";
    m.uptimeString = "3d 4h";
    m.cpuUsagePercent = 37.9;
    m.coreCount = 16;
    m.usedRamBytes = 8'000'000'000;
    m.totalRamBytes = 32'000'000'000;
    m.freeDiskBytes = 250'000'000'000;
    m.usedDiskBytes = 750'000'000'000;
    m.totalDiskBytes = 1'050'000'000'000;  // 50 GB reserved for root: neither used nor free
    m.thermalState = "Fair (Warm)";
    m.gpuName = "Radeon 780M";
    return m;
}

AggregatedAppProcessInfo app(qint32 id, const QString& name, double cpu, qint64 memory) {
    return testenv::runningApp(id, name, memory, cpu);
}

const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'700'000'123);

// Thermal text keeps only the part before the parenthesis ("Fair (Warm)" becomes "Fair"), and the
// storage share is used over used plus free: 750 / (750 + 250) gives "75% used", where 750 / 1050
// would give 71%.
TEST(SnapshotCardContent, TileTexts) {
    const auto c = SnapshotCardContent::make(sample(), {}, kNow);
    EXPECT_EQ(c.chip, "AMD Ryzen 7 7840U");
    EXPECT_EQ(c.uptime, "Uptime: 3d 4h");
    ASSERT_EQ(c.tiles.size(), 4);
    EXPECT_EQ(c.tiles[0], (SnapshotStatTile{"cpu", "007AFF", "CPU Load", "37%", "16 Cores"}));
    EXPECT_EQ(c.tiles[1], (SnapshotStatTile{"memorychip", "AF52DE", "Active RAM", "25%",
                                            Formatters::formatBytes(8'000'000'000) + " / " +
                                                Formatters::formatBytes(32'000'000'000)}));
    EXPECT_EQ(c.tiles[2], (SnapshotStatTile{"internaldrive", "FF9500", "Storage Free",
                                            Formatters::formatBytes(250'000'000'000), "75% used"}));
    EXPECT_EQ(c.tiles[3], (SnapshotStatTile{"thermometer.medium", "30D158", "Thermals", "Fair", "Radeon 780M"}));
    EXPECT_TRUE(c.apps.isEmpty());
    EXPECT_EQ(c.footerNote, QString::fromUtf8("Generated with Harborstead for Linux \u00B7 AMD Ryzen 7 7840U"));
    EXPECT_FALSE(c.footerDate.isEmpty());
}

// Each case changes only CPU, RAM, disk and thermal on top of sample() and checks the four tile
// texts. CPU is cut: 99.99 shows "99%". A zero RAM total divides by 1: 5 / 1 shows "500%". Free of
// -7 against used of 7 leaves nothing free, so "100% used". The disk share rounds up: 1 / (1 + 2)
// = 33.3 shows "34%", while RAM 1 / 3 shows "33%". A NaN or infinite CPU shows "--%".
TEST(SnapshotCardContent, EdgeValues) {
    struct Case {
        const char* what;
        double cpu;
        quint64 usedRam, totalRam;
        qint64 usedDisk, freeDisk;
        QString thermal;
        const char *cpuText, *ramText, *diskText, *thermalText;
    };
    const Case cases[] = {
        {"cut, not rounded", 99.99, 0, 0, 0, 0, "Nominal", "99%", "0%", "0% used", "Nominal"},
        {"total 0 divides by 1; nothing free is full", 0, 5, 0, 7, -7, "", "0%", "500%", "100% used", ""},
        {"df's share: used of used and available", 0, 1, 2, 13, 7, "Fair (Warm)", "0%", "50%", "65% used", "Fair"},
        {"not a number still draws; df rounds up", std::nan(""), 1, 3, 1, 2, "Critical", "--%", "33%", "34% used", "Critical"},
        {"infinite", INFINITY, 3, 3, 3, 0, "Elevated (Throttling)", "--%", "100%", "100% used", "Elevated"},
        {"no sensors", 0, 0, 0, 0, 0, "Unknown", "0%", "0%", "0% used", "Unknown"},
    };
    for (const Case& c : cases) {
        SystemMetrics m = sample();
        m.cpuUsagePercent = c.cpu;
        m.usedRamBytes = c.usedRam;
        m.totalRamBytes = c.totalRam;
        m.usedDiskBytes = c.usedDisk;
        m.freeDiskBytes = c.freeDisk;
        // The extra 5 bytes make the total neither used nor free, so a share taken from the total
        // fails: 13 / 25 would show 52% instead of 65%.
        m.totalDiskBytes = c.usedDisk + c.freeDisk + 5;  // with a reservation that is neither
        m.thermalState = c.thermal;
        const auto content = SnapshotCardContent::make(m, {}, kNow);
        EXPECT_EQ(content.tiles[0].value, c.cpuText) << c.what;
        EXPECT_EQ(content.tiles[1].value, c.ramText) << c.what;
        EXPECT_EQ(content.tiles[2].subtitle, c.diskText) << c.what;
        EXPECT_EQ(content.tiles[3].value, c.thermalText) << c.what;
    }
    // A used-RAM figure of the largest quint64 still formats, as the qint64 maximum, so the
    // subtitle starts with that figure's text.
    SystemMetrics huge = sample();
    huge.usedRamBytes = ~0ull;
    EXPECT_TRUE(SnapshotCardContent::make(huge, {}, kNow).tiles[1].subtitle.startsWith(
        Formatters::formatBytes(std::numeric_limits<qint64>::max())));
}

// Five applications go in, and the first four are kept in the order given. E, with 99% CPU, is
// dropped. CPU shows one decimal (12.36 shows "12.4%"), and 1'500'000 and 2000 bytes show "1.5 MB"
// and "2 KB".
TEST(SnapshotCardContent, KeepsTheFirstFourApplications) {
    const QList<AggregatedAppProcessInfo> apps = {app(1, "A", 0, 1500000), app(2, "B", 12.36, 2000), app(3, "C", 1, 1),
                                                  app(4, "D", 1, 1), app(5, "E", 99, 999999999)};
    const auto c = SnapshotCardContent::make(sample(), apps, kNow);
    ASSERT_EQ(c.apps.size(), 4);
    EXPECT_EQ(c.apps[0], (SnapshotAppTile{1, "A", QString::fromUtf8("0.0% \u00B7 1.5 MB")}));
    EXPECT_EQ(c.apps[1], (SnapshotAppTile{2, "B", QString::fromUtf8("12.4% \u00B7 2 KB")}));
    EXPECT_EQ(c.apps[3].id, 4);

    // The layout has one tile per kept application, and none when the list is empty.
    EXPECT_EQ(snapshot_card::layout(c).appTiles.size(), 4);
    EXPECT_TRUE(snapshot_card::layout(SnapshotCardContent::make(sample(), {}, kNow)).appTiles.isEmpty());
}

// Scales a position in points by the service's pixel ratio to find the pixel. Each colour channel
// may differ by `tolerance`, but alpha must match exactly.
void expectColor(const QImage& image, QPointF points, QColor expected, int tolerance, const char* what) {
    const QPoint pixel = (points * PerformanceSnapshotService::kPixelRatio).toPoint();
    const QColor actual = image.pixelColor(pixel);
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << what;
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << what;
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << what;
    EXPECT_EQ(actual.alpha(), expected.alpha()) << what;
}

// A 600 by 315 point card at 1200 by 630 pixels puts two pixels in each point, which is why later
// positions in points are doubled by hand.
TEST(PerformanceSnapshot, RendersTheCardOffscreenInBothVariants) {
    const QList<AggregatedAppProcessInfo> apps = {app(1, "Browser", 12.36, 2'000'000'000)};
    const auto dark = PerformanceSnapshotService::render(sample(), apps, SnapshotColorScheme::dark, kNow);
    const auto light = PerformanceSnapshotService::render(sample(), apps, SnapshotColorScheme::light, kNow);
    ASSERT_TRUE(dark && light);
    EXPECT_EQ(dark->deviceIndependentSize(), QSizeF(600, 315));
    EXPECT_EQ(dark->size(), QSize(1200, 630));

    // Outside the rounded corner nothing is drawn.
    EXPECT_EQ(dark->pixelColor(0, 0).alpha(), 0);
    // The opposite corner, in pixels, checks the rounding at the bottom right of the other
    // variant.
    EXPECT_EQ(light->pixelColor(1199, 629).alpha(), 0);

    // The background gradient near the top edge (300, 3), 39 % along the diagonal.
    const double t = (300.0 * 600 + 3.0 * 315) / (600.0 * 600 + 315.0 * 315);
    // Mixes the start and end colours of the gradient channel by channel at t, rounding each to an
    // integer.
    auto mix = [t](QColor a, QColor b) {
        return QColor(qRound(a.red() + (b.red() - a.red()) * t), qRound(a.green() + (b.green() - a.green()) * t),
                      qRound(a.blue() + (b.blue() - a.blue()) * t));
    };
    expectColor(*dark, {300, 3}, mix(QColor(0x0D, 0x0E, 0x12), QColor(0x18, 0x19, 0x20)), 3, "dark background");
    expectColor(*light, {300, 3}, mix(QColor(0xF4, 0xF5, 0xF8), QColor(0xFF, 0xFF, 0xFF)), 3, "light background");

    // The badge: a blue-to-violet circle, below its white symbol.
    const auto layout = snapshot_card::layout(SnapshotCardContent::make(sample(), apps, kNow));
    // Ten points below the badge's centre lies under the white symbol, on the circle's own fill.
    // Blue above 200 and red below 100 fit a blue-to-violet mix in both variants.
    const QPointF inBadge = layout.badge.center() + QPointF(0, 10);
    for (const QImage* image : {&*dark, &*light}) {
        const QColor c = image->pixelColor((inBadge * 2).toPoint());
        EXPECT_GT(c.blue(), 200);
        EXPECT_LT(c.red(), 100);
        EXPECT_GT(c.green(), 80);
        EXPECT_LT(c.green(), 130);
    }

    // The chip's capsule: #007AFF at 15 % over the background, in its left padding.
    const QPointF inChip(layout.chip.left() + 3, layout.chip.center().y());
    // The background is sampled two points above and to the left of the chip's rectangle, just
    // outside the capsule.
    const QColor darkBackground = dark->pixelColor((QPointF(layout.chip.left() - 2, layout.chip.top() - 2) * 2).toPoint());
    const QColor chip = dark->pixelColor((inChip * 2).toPoint());
    // At 15% over the background, #007AFF (0, 122, 255) gives 0.15 × channel + 0.85 × background.
    // Red adds nothing of its own.
    EXPECT_NEAR(chip.red(), 0.85 * darkBackground.red(), 3);
    EXPECT_NEAR(chip.green(), 0.15 * 122 + 0.85 * darkBackground.green(), 3);
    EXPECT_NEAR(chip.blue(), 0.15 * 255 + 0.85 * darkBackground.blue(), 3);
}

// The file name carries kNow's seconds since the epoch, 1700000123.
TEST(PerformanceSnapshot, SavesAtomicallyIntoTheFolderAndReplacesTheSameSecond) {
    testenv::ScratchDir dir;
    auto& service = PerformanceSnapshotService::shared();
    const QString first = service.saveSnapshotToFolder(dir.path(), sample(), {}, SnapshotColorScheme::dark, kNow).path;
    EXPECT_EQ(first, dir / "Harborstead-Performance-Snapshot-1700000123.png");
    QImage saved(first);
    EXPECT_EQ(saved.size(), QSize(1200, 630));
    // Six pixels down the middle, the dark card's red channel is low.
    EXPECT_LT(saved.pixelColor(600, 6).red(), 40);

    const SnapshotOutcome second =
        service.saveSnapshotToFolder(dir.path(), sample(), {}, SnapshotColorScheme::light, kNow.addMSecs(600));
    EXPECT_TRUE(second.succeeded());
    EXPECT_EQ(second.path, first);
    EXPECT_GT(QImage(second.path).pixelColor(600, 6).red(), 230);  // the light card replaced the dark one
    // Hidden files are listed too, so a temporary file left by the save would fail this check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Harborstead-Performance-Snapshot-1700000123.png"});

    // A failed save says why, and names no file.
    const QString blocker = dir.writeFile("not-a-folder", 1);
    const SnapshotOutcome blocked = service.saveSnapshotToFolder(blocker, sample(), {}, SnapshotColorScheme::dark, kNow);
    EXPECT_FALSE(blocked.succeeded());
    EXPECT_TRUE(blocked.path.isEmpty());
    EXPECT_EQ(blocked.problem, testenv::named(blocker) + ": it is a file, not a folder.");
    const QString readOnly = dir.makeDir("read-only");
    // Owner read and execute without write makes creating the snapshot inside the folder fail.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    const SnapshotOutcome refused = service.saveSnapshotToFolder(readOnly, sample(), {}, SnapshotColorScheme::dark, kNow);
    // Write permission is restored so the scratch folder can be removed afterwards.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A process running as root ignores these permission bits, so the refusal is checked only for
    // other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(refused.succeeded());
        EXPECT_TRUE(refused.problem.startsWith(readOnly + "/Harborstead-Performance-Snapshot-1700000123.png could not be "
                                                          "written: "))
            << refused.problem.toStdString();
    }

    // Without a folder the snapshot goes to the Downloads folder, which in the test environment
    // lies below the test's home.
    const SnapshotOutcome downloads = service.saveSnapshotToFile(sample(), {}, SnapshotColorScheme::dark);
    ASSERT_TRUE(downloads.succeeded());
    EXPECT_TRUE(downloads.path.startsWith(platform::userFolder(platform::UserFolder::Downloads) + "/Harborstead-Performance-Snapshot-"));
    EXPECT_TRUE(downloads.path.startsWith(testenv::home()));
    EXPECT_TRUE(QFile::exists(downloads.path));
}

// The copied image has the card's full pixel size, 1200 by 630.
TEST(PerformanceSnapshot, CopiesTheImageToTheClipboard) {
    ASSERT_TRUE(PerformanceSnapshotService::shared().copySnapshotToClipboard(sample(), {}, SnapshotColorScheme::light).succeeded());
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(1200, 630));
}

}  // namespace
