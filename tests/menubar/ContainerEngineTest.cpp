// SPDX-License-Identifier: GPL-3.0-or-later
// The container engines' listings, parsed from recorded output, and the stop command's guard.

#include <gtest/gtest.h>

#include <QFile>

#include "menubar/ContainerEngine.h"

using namespace container_engine;

namespace {

QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/menubar/fixtures/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// The fixture holds recorded `docker ps` output with one JSON object per line; the results come
// back in the order of the lines.
TEST(ContainerEngine, DockerLinesGiveOneContainerEachWithItsHostPorts) {
    const auto list = parseDockerLines(fixture("docker-ps.jsonl"));
    ASSERT_EQ(list.size(), 3) << "a line whose id is not an engine id is left out";
    EXPECT_EQ(list[0].id, "3f1c2a9b8d7e");
    EXPECT_EQ(list[0].name, "db");
    EXPECT_EQ(list[0].image, "postgres:16");
    EXPECT_EQ(list[0].status, "Up 2 hours");
    EXPECT_EQ(list[0].hostPorts, QList<int>{5432}) << "the IPv6 twin is the same port";
    EXPECT_EQ(list[1].name, "web");
    // The extra parentheses stop the comma inside the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(list[1].hostPorts, (QList<int>{8080, 9000}));
    EXPECT_TRUE(list[2].hostPorts.isEmpty());
    // Empty input and a daemon error message both give an empty list rather than a failure.
    EXPECT_TRUE(parseDockerLines("").isEmpty());
    EXPECT_TRUE(parseDockerLines("Cannot connect to the Docker daemon\n").isEmpty());
}

TEST(ContainerEngine, PodmanArrayGivesOneContainerEach) {
    const auto list = parsePodmanJson(fixture("podman-ps.json"));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, "web");
    EXPECT_EQ(list[0].image, "docker.io/library/nginx:latest");
    EXPECT_EQ(list[0].hostPorts, QList<int>{8080});
    EXPECT_EQ(list[1].name, "cache");
    EXPECT_TRUE(list[1].hostPorts.isEmpty());
    // Podman is parsed the same way: an empty JSON array and plain error text both give no
    // containers.
    EXPECT_TRUE(parsePodmanJson("[]").isEmpty());
    EXPECT_TRUE(parsePodmanJson("Error: cannot connect").isEmpty());
}

// The table accepts lowercase hex ids of 12 and of 64 characters. It refuses 11 characters, an
// option, uppercase hex, an id with a shell command after it, and the empty string.
TEST(ContainerEngine, OnlyAnEngineIdReachesTheStopCommand) {
    struct Case {
        QString id;
        bool accepted;
    } cases[] = {
        {"3f1c2a9b8d7e", true},
        {"a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90", true},
        {"3f1c2a9b8d7", false},
        {"--all", false},
        {"3F1C2A9B8D7E", false},
        {"3f1c2a9b8d7e; reboot", false},
        {"", false},
    };
    // For each case, stopArguments returns a value exactly when isContainerId accepts the id. That
    // value is only "stop" followed by the id, so nothing else reaches the command line.
    for (const Case& c : cases) {
        EXPECT_EQ(isContainerId(c.id), c.accepted) << c.id.toStdString();
        const auto args = stopArguments(c.id);
        EXPECT_EQ(args.has_value(), c.accepted);
        if (args) {
            EXPECT_EQ(*args, (QStringList{"stop", c.id}));
        }
    }
    // Docker's template prints one JSON object per line, which suits parseDockerLines. Podman's
    // json format prints a single array, which suits parsePodmanJson.
    EXPECT_EQ(listArguments(Kind::docker), (QStringList{"ps", "--format", "{{json .}}"}));
    EXPECT_EQ(listArguments(Kind::podman), (QStringList{"ps", "--format", "json"}));
}

}  // namespace
