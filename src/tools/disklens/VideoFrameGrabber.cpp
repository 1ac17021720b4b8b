// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/VideoFrameGrabber.h"

#include "tools/disklens/MediaPreviewModule.h"

// With no file or no module, done runs at once, before grab returns.
void VideoFrameGrabber::grab(const PreviewSources::File& file, QObject* context, Done done, int timeoutMs) {
    const MediaPreviews::Module* media = file ? MediaPreviews::module() : nullptr;
    if (!media) {
        done(std::nullopt);
        return;
    }
    // Capturing file keeps it held until the callback runs; done is moved in so it is called only
    // from there.
    media->grabVideoFrame(file->readablePath(), context, [file, done = std::move(done)](std::optional<MediaPreviews::VideoFrame> frame) {
        if (!frame) {
            done(std::nullopt);
            return;
        }
        QImage image = frame->image;
        // Only frames larger than 640 × 480 are scaled, keeping the aspect ratio: 1920 × 1080
        // becomes 640 × 360.
        if (image.width() > kMaxWidth || image.height() > kMaxHeight)
            image = image.scaled(kMaxWidth, kMaxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The duration is truncated to whole seconds, so a video under one second gives zero and
        // an empty badge, and the resolution is shown instead.
        QString badge = PreviewSources::durationText(frame->durationMs / 1000);
        if (badge.isEmpty() && frame->frameSize.width() >= 1 && frame->frameSize.height() >= 1)
            badge = PreviewSources::dimensionsText(frame->frameSize.width(), frame->frameSize.height());
        done(PreviewSources::Preview{image, badge});
    }, timeoutMs);
}
