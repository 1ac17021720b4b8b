#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include "platform/SoundPlayer.h"
#include "platform/SymbolTable.h"
#include "platform/Symbols.h"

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
