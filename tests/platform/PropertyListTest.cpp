// SPDX-License-Identifier: GPL-3.0-or-later
// Property lists in both encodings read through libplist into Qt values.

#include <gtest/gtest.h>

#include <QFile>

#include "platform/PropertyList.h"
#include "support/HostileFiles.h"
#include "support/PropertyListFixtures.h"
#include "support/TestEnvironment.h"

namespace {

// A launch agent written by Python's plistlib in the binary encoding.
const QByteArray kBinaryAgent = testenv::propertyListFixture("launch-agent.bplist");

}  // namespace

// The binary agent comes from a fixture file and the XML list is written inline, so both encodings
// are checked against the same Qt types: strings, lists, booleans and integers.
TEST(PropertyList, ReadsBothEncodingsIntoQtValues) {
    const auto binary = platform::parsePropertyListDictionary(kBinaryAgent);
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->value("Label").toString(), "com.vendor.sync");
    EXPECT_EQ(binary->value("ProgramArguments").toList().value(0).toString(), "/Applications/Foo.app/Contents/MacOS/Foo");
    EXPECT_EQ(binary->value("RunAtLoad").toBool(), true);
    // The integer is read through toLongLong, so the binary integer must arrive as a whole number
    // equal to 5.
    EXPECT_EQ(binary->value("Nice").toLongLong(), 5);

    const QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Program</key>"
                           "<string>/usr/bin/true</string><key>Args</key><array><string>a</string></array></dict></plist>";
    const auto parsed = platform::parsePropertyListDictionary(xml);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->value("Program").toString(), "/usr/bin/true");
    EXPECT_EQ(parsed->value("Args").toList().size(), 1);
}

// The expected label is built from UTF-8, so this passes only if the UTF-16 code units in the
// binary string become the same three letters.
TEST(PropertyList, ABinaryStringInUtf16KeepsItsLetters) {
    const auto parsed = platform::parsePropertyListDictionary(testenv::propertyListFixture("utf16-string.bplist"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->value("Label").toString(), QString::fromUtf8("ab\u00e9"));
}

// Each fixture is first checked to be non-empty, so a refusal cannot come from a fixture that
// failed to load.
TEST(PropertyList, AZeroByteInAStringOrKeyMakesTheListUnreadable) {
    for (const QString& name : testenv::zeroByteListFixtures()) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray data = testenv::propertyListFixture(name);
        ASSERT_FALSE(data.isEmpty());
        EXPECT_FALSE(platform::parsePropertyListDictionary(data));
    }
}

// The inputs here are nothing, plain text, a root that is an array rather than a dictionary,
// binary data cut to its first 60 bytes, and a file that does not exist; each one gives no value.
TEST(PropertyList, AnythingElseReadsAsNothing) {
    EXPECT_FALSE(platform::parsePropertyListDictionary(""));
    EXPECT_FALSE(platform::parsePropertyListDictionary("not a property list"));
    EXPECT_FALSE(platform::parsePropertyListDictionary("<plist><array><string>x</string></array></plist>"));
    EXPECT_FALSE(platform::parsePropertyListDictionary(kBinaryAgent.left(60)));
    EXPECT_FALSE(platform::readPropertyListDictionary(testenv::home() + "/missing.plist"));
    // Writing the same agent bytes to a real file shows that the file path reads what the parse
    // path reads, so the refusals above come from their content.
    testenv::ScratchDir dir;
    QFile file(dir / "agent.plist");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kBinaryAgent);
    file.close();
    EXPECT_EQ(platform::readPropertyListDictionary(dir / "agent.plist")->value("Label").toString(), "com.vendor.sync");
}

// libplist builds, writes and frees a list by recursion: a list nested too deep ends the program
// with a stack overflow, and a binary list whose values refer to one another again is copied at
// every reference. Such lists are refused before libplist is called; lists of real shapes read.
TEST(PropertyList, NestingOrSizeBeyondTheReadersBoundsIsRefusedInBothEncodings) {
    struct Case {
        const char* what;
        QByteArray data;
        bool readable;
    };
    // One array holds 19,990 values and the other 20,001, so the bound on the number of values
    // lies between these two counts.
    const QByteArray wide = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><array>" +
                            QByteArray("<true/>").repeated(19990) + "</array></dict></plist>";
    const QByteArray wider = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><array>" +
                             QByteArray("<true/>").repeated(20001) + "</array></dict></plist>";
    // The cases come in pairs on each side of a bound. With sharing, each of the 40 levels refers
    // to the level below twice, so copying at every reference would build 2^40 arrays, while 10
    // levels build only 1,024.
    const Case cases[] = {
        {"XML, 50,000 levels", testenv::deepXmlList(50000), false},
        {"binary, 50,000 levels", testenv::deepBinaryList(50000), false},
        {"XML, one level past the bound", testenv::deepXmlList(65), false},
        {"binary, one level past the bound", testenv::deepBinaryList(64), false},
        {"binary, 2^40 arrays out of 40 shared ones", testenv::deepBinaryList(40, true), false},
        {"XML, more values than the bound", wider, false},
        {"XML, 60 levels", testenv::deepXmlList(60), true},
        {"binary, 60 levels", testenv::deepBinaryList(60), true},
        {"binary, 2^10 arrays out of 10 shared ones", testenv::deepBinaryList(10, true), true},
        {"XML, many values", wide, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parsed = platform::parsePropertyListDictionary(c.data);
        EXPECT_EQ(parsed.has_value(), c.readable);
        if (parsed) {
            // A list that reads must still be a dictionary that holds one of the top-level keys
            // the fixtures use.
            EXPECT_TRUE(parsed->contains("k") || parsed->contains("a"));
        }
    }
}

// The file reader must refuse a FIFO and a link to a zero device, which are not regular files, as
// well as the deeply nested file and the overlong one.
TEST(PropertyList, AFileThatIsNoRegularFileOrTooLargeIsNotRead) {
    testenv::ScratchDir dir;
    ASSERT_TRUE(testenv::makeFifo(dir / "fifo.plist"));
    ASSERT_TRUE(testenv::makeLinkToZero(dir / "zero.plist"));
    ASSERT_TRUE(testenv::writeBytes(dir / "deep.plist", testenv::deepXmlList(50000)));
    ASSERT_TRUE(testenv::writeBytes(dir / "long.plist", testenv::longLine()));
    for (const char* name : {"fifo.plist", "zero.plist", "deep.plist", "long.plist"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(platform::readPropertyListDictionary(dir / name));
    }
    // Any reader still waiting on the FIFO is released so the test does not end with something
    // blocked on it.
    testenv::releaseFifoReaders(dir / "fifo.plist");
}
