// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry shared by every subsystem's test executable: isolates the process from the user's
// home and settings, then starts a GUI application on the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/ProcessEnd.h"
#include "support/ScratchMounts.h"
#include "style/Typography.h"
#include "support/TestEnvironment.h"

int main(int argc, char** argv) {
    testenv::ScratchMounts::usePrivateNamespace();  // while this is the only thread
    testenv::isolateProcess();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Harborstead");
    QApplication::setFont(Typography::application());  // as the application does
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // Work a test left running may outlast the end's wait: the process then ends with this.
    platform::setExitStatus(status);
    return status;
}
