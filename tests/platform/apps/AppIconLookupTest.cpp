// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <future>

#include "platform/apps/AppIconLookup.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

namespace pa = platform::apps;

namespace {

// A data folder as a desktop has it: a theme that inherits another (which inherits it back), a
// bare hicolor folder without an index, and a pixmaps folder.
struct IconFolders {
    testenv::ScratchDir dir;

    IconFolders() {
        theme("Deep", "Inherits=Base\nDirectories=48x48/apps,256x256/apps\n", {{"48x48/apps", 48}, {"256x256/apps", 256}});
        theme("Base", "Inherits=Deep,hicolor\nDirectories=32x32/apps\n", {{"32x32/apps", 32}});
        picture("icons/Deep/48x48/apps/both.png", 48);
        picture("icons/Deep/256x256/apps/both.png", 256);
        picture("icons/hicolor/512x512/apps/both.png", 512);
        broken("icons/Deep/48x48/apps/broken.png");
        picture("icons/hicolor/64x64/apps/broken.png", 64);
        picture("icons/Base/32x32/apps/inherited.png", 32);
        picture("icons/hicolor/64x64/apps/plain.png", 64);
        picture("pixmaps/legacy.png", 16);
        picture("icons/escape.png", 16);
        broken("pixmaps/garbage.png");
    }
    void theme(const QString& name, const QString& head, const QList<QPair<QString, int>>& sizes) const {
        QString text = "[Icon Theme]\nName=" + name + "\n" + head;
        for (const auto& [folder, size] : sizes) text += QString("\n[%1]\nSize=%2\nContext=Applications\n").arg(folder).arg(size);
        writeText("icons/" + name + "/index.theme", text.toUtf8());
    }
    void picture(const QString& relative, int size) const {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        dir.makeDir(relative.section('/', 0, -2));
        ASSERT_TRUE(image.save(dir / relative));
    }
    void broken(const QString& relative) const { writeText(relative, "not a picture"); }
    void writeText(const QString& relative, const QByteArray& bytes) const {
        dir.makeDir(relative.section('/', 0, -2));
        QFile file(dir / relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    pa::IconSearch search(const QString& theme) const { return {theme, {dir / "icons"}, {dir.path()}}; }
};

TEST(AppIconLookup, FindsThePictureFileThroughThemeInheritanceHicolorAndPixmapsOnAWorker) {
    IconFolders fx;
    const struct {
        const char* theme;
        QString key;
        QString expected;  // relative to the fixture; empty for none
    } cases[] = {
        {"Deep", "both", "icons/Deep/256x256/apps/both.png"},      // the theme's biggest, before hicolor
        {"", "both", "icons/hicolor/512x512/apps/both.png"},       // no desktop theme: hicolor
        {"Deep", "inherited", "icons/Base/32x32/apps/inherited.png"},  // from the inherited theme
        {"Deep", "broken", "icons/hicolor/64x64/apps/broken.png"},  // an unreadable file is passed over
        {"Deep", "plain", "icons/hicolor/64x64/apps/plain.png"},   // a hicolor folder without an index
        {"Deep", "legacy", "pixmaps/legacy.png"},
        {"Deep", "garbage", ""},
        {"Deep", "../escape", ""},  // no climbing out of the theme folders
        {"Deep", "missing", ""},
        {"Deep", "", ""},
        {"Missing", "plain", "icons/hicolor/64x64/apps/plain.png"},  // a theme that is not there
        {"Deep", fx.dir / "pixmaps/legacy.png", "pixmaps/legacy.png"},
        {"Deep", fx.dir / "pixmaps/garbage.png", ""},
    };
    // Plain file-system work: it runs on a thread that is not the application's.
    auto answers = std::async(std::launch::async, [&] {
        EXPECT_NE(QThread::currentThread(), QCoreApplication::instance()->thread());
        QStringList found;
        for (const auto& c : cases) found << pa::iconFileForKey(c.key, fx.search(c.theme));
        return found;
    }).get();
    ASSERT_EQ(answers.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(answers[i], c.expected.isEmpty() ? QString() : fx.dir / c.expected)
            << c.theme << " " << c.key.toStdString();
    }
}

TEST(AppIconLookup, TheDesktopsSearchCoversTheDataFoldersOfTheEnvironment) {
    IconFolders fx;
    testenv::VariableOverride dirs("XDG_DATA_DIRS", fx.dir.path().toUtf8());
    const pa::IconSearch search = pa::IconSearch::current();
    EXPECT_TRUE(search.themeFolders.contains(fx.dir / "icons"));
    EXPECT_TRUE(search.dataFolders.contains(fx.dir.path()));
    EXPECT_EQ(pa::iconFileForKey("plain", search), fx.dir / "icons/hicolor/64x64/apps/plain.png");
    EXPECT_EQ(pa::iconFileForKey("legacy", search), fx.dir / "pixmaps/legacy.png");
}

TEST(AppIconLookup, PicturesAreDecodedAtMostAtTheSizeAsked) {
    IconFolders fx;
    const struct {
        const char* file;
        QSize expected;
    } cases[] = {
        {"icons/Deep/256x256/apps/both.png", {64, 64}},  // scaled down
        {"pixmaps/legacy.png", {16, 16}},                // never up
        {"pixmaps/garbage.png", {0, 0}},
        {"pixmaps/missing.png", {0, 0}},
    };
    for (const auto& c : cases) {
        const QImage image = std::async(std::launch::async, [&] { return pa::iconImage(fx.dir / c.file, 64); }).get();
        EXPECT_EQ(image.size(), c.expected) << c.file;
        if (!image.isNull()) {
            EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::red)) << c.file;
        }
    }
}

// A key a worker resolved is not looked up again, neither by a worker nor by the screens that
// build their icons on the main thread (the uninstaller, the running applications).
TEST(AppIconLookup, AnswersAreSharedForTheLifeOfTheProcess) {
    IconFolders fx;
    const QString key = "shared-" + QFileInfo(fx.dir.path()).fileName();
    fx.picture("icons/hicolor/64x64/apps/" + key + ".png", 64);
    const QString file = fx.dir / ("icons/hicolor/64x64/apps/" + key + ".png");
    const QString found = std::async(std::launch::async, [&] {
        return pa::cachedIconFileForKey(key, fx.search("Deep"));
    }).get();
    EXPECT_EQ(found, file);
    // The desktop's own search does not reach the fixture: only the shared answer can.
    const QIcon icon = pa::applicationIconForKey(key);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(pa::cachedIconFileForKey(key, fx.search("Deep")), file);
    EXPECT_EQ(pa::iconFileForKey(key, fx.search("Deep")), QString());
}

}  // namespace
