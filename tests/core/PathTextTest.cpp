// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QSet>

#include "core/PathText.h"

namespace {

// Paths that are already standard come back as they are; every other form is cleaned, so a
// shortcut for the first kind must never let one of the second through.
TEST(PathText, StandardizedCleansEveryFormAndKeepsStandardPaths) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/", "/"},
        {"/home/ana", "/home/ana"},
        {"/home/ana/.cache", "/home/ana/.cache"},
        {"/a/..b/.c/...", "/a/..b/.c/..."},
        {"/home/ana/", "/home/ana"},
        {"//home//ana", "/home/ana"},
        {"/a/./b", "/a/b"},
        {"/a/b/.", "/a/b"},
        {"/a/b/..", "/a"},
        {"/a/../b", "/b"},
        {"/..", "/"},
        {"/.", "/"},
        {"/./", "/"},
        {"a/b", "a/b"},
        {"a/../..", ".."},
        {".", "."},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PathText::standardized(c.in), QString(c.out)) << c.in;
}

TEST(PathText, LastComponentAndExtension) {
    EXPECT_EQ(PathText::lastComponent("/a/b/"), "b");
    EXPECT_EQ(PathText::lastComponent("/"), "/");
    EXPECT_EQ(PathText::lastExtension("/x/archive.tar.gz"), "gz");
    EXPECT_EQ(PathText::lastExtension("/x/.profile"), "");
}

}  // namespace

// What is drawn must tell apart every name the file system allows and must not be rearranged or
// broken by the name itself.
TEST(PathText, VisibleNameShowsForeignBytesAndLayoutControls) {
    const struct {
        QByteArray in;
        const char* out;
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"Caf\xc3\xa9", "Caf\xc3\xa9"},
        {"caf\xe9-notes.bin", "caf\\xE9-notes.bin"},
        {"a\xe9", "a\\xE9"},
        {"a\xe8", "a\\xE8"},
        {"a\xef\xbf\xbd", "a\xef\xbf\xbd"},                     // a real U+FFFD stays itself
        {"\xff\xfe" "big.bin", "\\xFF\\xFEbig.bin"},
        {"big\xe2\x80\xaeosi.exe", "big\\u202Eosi.exe"},         // right-to-left override
        {"line\nbreak", "line\\u000Abreak"},
        {"tab\there", "tab\\u0009here"},
        {"\xe2\x81\xa6iso\xe2\x81\xa9", "\\u2066iso\\u2069"},
        {"\xc0\xaf", "\\xC0\\xAF"},                              // overlong "/"
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                     // a lone surrogate
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},                // outside the basic plane
        {"cut\xe2\x82", "cut\\xE2\\x82"},                        // a sequence cut short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathText::visibleName(c.in), QString::fromUtf8(c.out)) << c.in.toHex().constData();
    }
    EXPECT_NE(PathText::visibleName(QByteArray("a\xe9")), PathText::visibleName(QByteArray("a\xe8")));
    EXPECT_EQ(PathText::visibleName(QStringLiteral("big\u202Eosi.exe")), QStringLiteral("big\\u202Eosi.exe"));
}

// The text a path's bytes become tells every name apart (where a lossy decoding makes "a\xE9" and
// "a\xE8" one name) and draws as the bytes themselves do.
TEST(PathText, ExactTextKeepsEveryNameApartAndDrawsAsItsBytes) {
    const QList<QByteArray> names{"a\xe9", "a\xe8", "a\xef\xbf\xbd", "a\\xE9", "Caf\xc3\xa9", "\xf0\x9f\x98\x80x",
                                  "\xed\xa0\x80", "cut\xe2\x82"};
    QSet<QString> texts;
    for (const QByteArray& name : names) {
        const QString text = PathText::exactText(name);
        texts.insert(text);
        EXPECT_EQ(PathText::visibleName(text), PathText::visibleName(name)) << name.toHex().constData();
    }
    EXPECT_EQ(texts.size(), names.size());
    // UTF-8 names are their ordinary text.
    EXPECT_EQ(PathText::exactText("/home/me/Caf\xc3\xa9/notes.txt"), QString::fromUtf8("/home/me/Caf\xc3\xa9/notes.txt"));
}
