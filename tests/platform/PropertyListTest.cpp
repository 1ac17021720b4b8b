// Property lists in both encodings read through libplist into Qt values.

#include <gtest/gtest.h>

#include <QFile>

#include "platform/PropertyList.h"
#include "support/TestEnvironment.h"

namespace {

// A launch agent written by Python's plistlib in the binary encoding.
const QByteArray kBinaryAgent("\x62\x70\x6c\x69\x73\x74\x30\x30\xd4\x01\x02\x03\x04\x05\x06\x07\x0a\x55\x4c\x61\x62\x65\x6c\x54\x4e\x69\x63\x65\x5f\x10\x10\x50\x72\x6f\x67\x72\x61\x6d\x41\x72\x67\x75\x6d\x65\x6e\x74\x73\x59\x52\x75\x6e\x41\x74\x4c\x6f\x61\x64\x5f\x10\x0f\x63\x6f\x6d\x2e\x76\x65\x6e\x64\x6f\x72\x2e\x73\x79\x6e\x63\x10\x05\xa2\x08\x09\x5f\x10\x28\x2f\x41\x70\x70\x6c\x69\x63\x61\x74\x69\x6f\x6e\x73\x2f\x46\x6f\x6f\x2e\x61\x70\x70\x2f\x43\x6f\x6e\x74\x65\x6e\x74\x73\x2f\x4d\x61\x63\x4f\x53\x2f\x46\x6f\x6f\x54\x2d\x2d\x62\x67\x09\x08\x11\x17\x1c\x2f\x39\x4b\x4d\x50\x7b\x80\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x81", 172);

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
