// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/machine/MemoryPressure.h"

namespace {

// A zero or negative size gives an empty buffer, never a failure; 1 << 20 asks for 1,048,576
// bytes, every one of them zero.
TEST(MemoryPressure, ZeroFilledBuffersOfTheAskedSize) {
    const QByteArray zeros = platform::machine::readZeroedMemory(1 << 20);
    ASSERT_EQ(zeros.size(), 1 << 20);
    EXPECT_EQ(zeros.count('\0'), 1 << 20);
    EXPECT_TRUE(platform::machine::readZeroedMemory(0).isEmpty());
    EXPECT_TRUE(platform::machine::readZeroedMemory(-4).isEmpty());
}

}  // namespace
