// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Takes one frame of a video (at 0.5 s, else the first frame it gets) with its duration and
// resolution through the desktop's media framework, on the main thread without blocking it, and
// gives up after a timeout. The media framework is reached through the preview module, opened on
// the first video (see MediaPreviewModule.h).

#include <QObject>
#include <functional>
#include <optional>

#include "tools/disklens/PreviewSources.h"

class VideoFrameGrabber {
public:
    using Done = std::function<void(std::optional<PreviewSources::Preview>)>;
    static constexpr int kTimeoutMs = 4000;
    static constexpr int kMaxWidth = 640;   // not a cut: a preview frame's size
    static constexpr int kMaxHeight = 480;  // not a cut: a preview frame's size

    // Starts grabbing; `done` runs once on the main thread (with none on failure or timeout, at
    // once for no file or when the module is missing), and not at all once `context` is gone. The
    // file stays held until then.
    static void grab(const PreviewSources::File& file, QObject* context, Done done, int timeoutMs = kTimeoutMs);
};
