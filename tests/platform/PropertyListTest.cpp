// Property lists in both encodings read through libplist into Qt values.

#include <gtest/gtest.h>

#include <QFile>

#include "platform/PropertyList.h"
#include "support/PropertyListFixtures.h"
#include "support/TestEnvironment.h"

namespace {

// A launch agent written by Python's plistlib in the binary encoding.
const QByteArray kBinaryAgent = testenv::propertyListFixture("launch-agent.bplist");

}  // namespace

TEST(PropertyList, ReadsBothEncodingsIntoQtValues) {
    const auto binary = platform::parsePropertyListDictionary(kBinaryAgent);
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->value("Label").toString(), "com.vendor.sync");
    EXPECT_EQ(binary->value("ProgramArguments").toList().value(0).toString(), "/Applications/Foo.app/Contents/MacOS/Foo");
    EXPECT_EQ(binary->value("RunAtLoad").toBool(), true);
    EXPECT_EQ(binary->value("Nice").toLongLong(), 5);

    const QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Program</key>"
                           "<string>/usr/bin/true</string><key>Args</key><array><string>a</string></array></dict></plist>";
    const auto parsed = platform::parsePropertyListDictionary(xml);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->value("Program").toString(), "/usr/bin/true");
    EXPECT_EQ(parsed->value("Args").toList().size(), 1);
}

TEST(PropertyList, ABinaryStringInUtf16KeepsItsLetters) {
    const auto parsed = platform::parsePropertyListDictionary(testenv::propertyListFixture("utf16-string.bplist"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->value("Label").toString(), QString::fromUtf8("ab\u00e9"));
}

TEST(PropertyList, AZeroByteInAStringOrKeyMakesTheListUnreadable) {
    for (const QString& name : testenv::zeroByteListFixtures()) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray data = testenv::propertyListFixture(name);
        ASSERT_FALSE(data.isEmpty());
        EXPECT_FALSE(platform::parsePropertyListDictionary(data));
    }
}

TEST(PropertyList, AnythingElseReadsAsNothing) {
    EXPECT_FALSE(platform::parsePropertyListDictionary(""));
    EXPECT_FALSE(platform::parsePropertyListDictionary("not a property list"));
    EXPECT_FALSE(platform::parsePropertyListDictionary("<plist><array><string>x</string></array></plist>"));
    EXPECT_FALSE(platform::parsePropertyListDictionary(kBinaryAgent.left(60)));
    EXPECT_FALSE(platform::readPropertyListDictionary(testenv::home() + "/missing.plist"));
    testenv::ScratchDir dir;
    QFile file(dir / "agent.plist");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kBinaryAgent);
    file.close();
    EXPECT_EQ(platform::readPropertyListDictionary(dir / "agent.plist")->value("Label").toString(), "com.vendor.sync");
}
