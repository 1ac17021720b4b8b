// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QImage>
#include <QRegularExpression>

#include "platform/SoundPlayer.h"
#include "platform/SymbolTable.h"
#include "platform/Symbols.h"
#include "support/FileChecks.h"

namespace {

TEST(Symbols, EveryNameTheCodeUsesIsInTheTable) {
    const QRegularExpression literal(R"re("([^"\\]+)"_sym\b)re");
    QStringList missing;
    int found = 0;
    QDirIterator it(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = literal.globalMatch(text); m.hasNext();) {
            const QString name = m.next().captured(1);
            ++found;
            if (!platform::hasSymbol(name)) missing << name + " (" + file + ")";
        }
    }
    EXPECT_GT(found, 10);
    EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
}

TEST(Symbols, TableIsSortedUniqueAndInTheFontsPrivateArea) {
    const auto& table = platform::symbolTable();
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(QString::fromLatin1(table[i - 1].name), QString::fromLatin1(table[i].name)) << table[i].name;
    for (const auto& entry : table) {
        EXPECT_GE(entry.codePoint, 0xE000u) << entry.name;
        EXPECT_LE(entry.codePoint, 0xF8FFu) << entry.name;
    }
}

TEST(Symbols, KnownSymbolsPaintAndUnknownOnesDrawNothing) {
    const QImage drawn = platform::symbolPixmap("trash.fill", 32, Qt::red).toImage();
    bool anyRed = false;
    for (int y = 0; y < drawn.height() && !anyRed; ++y)
        for (int x = 0; x < drawn.width() && !anyRed; ++x) anyRed = qAlpha(drawn.pixel(x, y)) > 0;
    EXPECT_TRUE(anyRed);
    EXPECT_FALSE(platform::symbolGlyph("no.such.symbol").has_value());
    const QImage blank = platform::symbolPixmap("no.such.symbol", 32, Qt::red).toImage();
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x) ASSERT_EQ(qAlpha(blank.pixel(x, y)), 0);
}

// The box of the pixels a drawing left more than faintly opaque.
QRect inkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 100) box |= QRect(x, y, 1, 1);
    return box;
}

// Symbols sit where the glyph would sit as centred text in the symbol font, at every size the
// screens use, and at fractional positions too.
TEST(Symbols, SitWhereCentredTextOfTheSymbolFontSits) {
    struct Case { const char* name; QRectF rect; };
    const Case cases[] = {
        {"trash.fill", QRectF(4, 4, 12, 12)},        {"chevron.right", QRectF(4.5, 4, 16, 16)},
        {"gearshape.2.fill", QRectF(3, 5.5, 20, 20)}, {"magnifyingglass", QRectF(4, 4, 28, 28)},
        {"internaldrive", QRectF(6, 2, 44, 44)},     {"trash.fill", QRectF(2, 8, 30, 22)},
    };
    for (const Case& c : cases) {
        QImage symbol(64, 64, QImage::Format_ARGB32_Premultiplied), text = symbol;
        symbol.fill(Qt::transparent);
        text.fill(Qt::transparent);
        {
            QPainter p(&symbol);
            platform::drawSymbol(p, c.rect, c.name, Qt::black);
        }
        {
            QPainter p(&text);
            p.setFont(platform::symbolFont(qMin(c.rect.width(), c.rect.height())));
            p.setPen(Qt::black);
            p.drawText(c.rect, Qt::AlignCenter, *platform::symbolGlyph(c.name));
        }
        const QRect drawn = inkBox(symbol), expected = inkBox(text);
        ASSERT_FALSE(expected.isEmpty()) << c.name;
        EXPECT_LE(std::abs(drawn.center().x() - expected.center().x()), 1) << c.name << " " << c.rect.width();
        EXPECT_LE(std::abs(drawn.center().y() - expected.center().y()), 1) << c.name << " " << c.rect.width();
        EXPECT_LE(std::abs(drawn.width() - expected.width()), 2) << c.name << " " << c.rect.width();
        EXPECT_LE(std::abs(drawn.height() - expected.height()), 2) << c.name << " " << c.rect.width();
    }
}

// Registering a font empties Qt's font cache, so every face and size in use is loaded again:
// drawing symbols, at any size and in any order, must leave the font database as it was.
TEST(Symbols, DrawingThemLeavesQtsFontsAlone) {
    QSignalSpy changed(qGuiApp, &QGuiApplication::fontDatabaseChanged);
    for (int size : {9, 16, 23, 40}) {
        QPixmap pixmap = platform::symbolPixmap("folder.fill", size, Qt::blue);
        ASSERT_FALSE(pixmap.isNull());
        QFont font = platform::symbolFont(size);
        EXPECT_EQ(font.pixelSize(), size);
    }
    EXPECT_EQ(changed.count(), 0);
    // Nor was the font registered by an earlier drawing: the symbol font is a system font.
    for (int id = 0; id < 4; ++id) EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).isEmpty()) << id;
}

bool soundLibraryMapped() { return testenv::contents("/proc/self/maps").contains("libcanberra.so"); }

// The sound library and the audio libraries it brings are not loaded with the program (they
// would delay the first window) but with the first sound played. Runs before any other test of
// this file plays a sound (CTest runs each test in a process of its own).
TEST(SoundPlayer, OpensTheSoundLibraryWithTheFirstSound) {
    EXPECT_FALSE(soundLibraryMapped());
    platform::playSystemSound("Ping");  // no sound event: nothing to open it for
    EXPECT_FALSE(soundLibraryMapped());
    platform::playSystemSound("Tink");
    EXPECT_TRUE(soundLibraryMapped());
}

TEST(SoundPlayer, MapsSystemSoundsToThemeEvents) {
    EXPECT_EQ(platform::soundEventForSystemSound("Tink"), "message");
    EXPECT_EQ(platform::soundEventForSystemSound("Hero"), "complete");
    EXPECT_EQ(platform::soundEventForSystemSound("Trash"), "trash-empty");
    EXPECT_EQ(platform::soundEventForSystemSound("Glass"), "service-login");
    EXPECT_EQ(platform::soundEventForSystemSound("Basso"), "dialog-error");
    EXPECT_TRUE(platform::soundEventForSystemSound("Ping").isEmpty());
    platform::playSystemSound("Ping");   // unknown: skipped
    platform::playSystemSound("Glass");  // no device here: silence
}

}  // namespace
