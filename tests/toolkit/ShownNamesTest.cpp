// SPDX-License-Identifier: GPL-3.0-or-later
// How a found item's name and path are drawn: escaped where they could act on the layout, from the
// exact bytes where the producer kept them.

#include <gtest/gtest.h>

#include <QFile>

#include "core/ScannedItem.h"
#include "toolkit/ShownNames.h"

namespace {

ScannedItem found(const QString& path) {
    return ScannedItem(path, 1, false, std::nullopt, ScanCategoryID::systemJunk, SafetyLevel::safe, false);
}

TEST(ShownNames, NamesAndPathsCannotDisguiseThemselves) {
    const ScannedItem disguised = found(QString::fromUtf8("/h/Downloads/big\u202Eosi.exe"));
    EXPECT_EQ(ShownNames::name(disguised), "big\\u202Eosi.exe");
    EXPECT_EQ(ShownNames::path(disguised), "/h/Downloads/big\\u202Eosi.exe");

    const ScannedItem twoLines = found("/h/two\nlines.txt");
    EXPECT_EQ(ShownNames::name(twoLines), "two\\u000Alines.txt");

    // Bytes that are not UTF-8 are shown from the bytes the walk read, not their lossy text.
    ScannedItem odd = found(QFile::decodeName("/h/caf\xe9.txt"));
    odd.nativePath = "/h/caf\xe9.txt";
    EXPECT_EQ(ShownNames::name(odd), "caf\\xE9.txt");
    EXPECT_EQ(ShownNames::path(odd), "/h/caf\\xE9.txt");

    // A producer's own name (a Trash entry named as before it was thrown away) stays its name.
    ScannedItem trashed = found("/h/.local/share/Trash/files/report.2.pdf");
    trashed.nativePath = "/h/.local/share/Trash/files/report.2.pdf";
    trashed.name = "report.pdf";
    EXPECT_EQ(ShownNames::name(trashed), "report.pdf");
}

}  // namespace
