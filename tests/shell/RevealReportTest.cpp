// SPDX-License-Identifier: GPL-3.0-or-later
// "Show in Folder" with no file manager to answer says so in a toast; one that answers says nothing.

#include <gtest/gtest.h>

#include "shell/ToolServices.h"
#include "support/NoticeRecorder.h"

namespace {

TEST(RevealReport, ARevealNoFileManagerAnsweredIsSaid) {
    for (const bool shown : {false, true}) {
        testenv::NoticeRecorder notices;
        ToolServices services;
        services.showToast = notices.toastSink();
        QString asked;
        services.revealInFileManager = [&](const QString& path, std::function<void(bool)> answered) {
            asked = path;
            answered(shown);
        };
        services.reveal("/home/me/Movies/clip.mkv");
        EXPECT_EQ(asked, "/home/me/Movies/clip.mkv");
        if (shown) {
            EXPECT_TRUE(notices.toasts.isEmpty());
        } else {
            ASSERT_EQ(notices.titles(), QStringList{ToolServices::revealFailedTitle()});
            EXPECT_TRUE(notices.toasts.first().message.contains("clip.mkv"));
            EXPECT_FALSE(notices.toasts.first().success);
        }
    }
}

}  // namespace
