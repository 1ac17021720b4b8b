#pragma once
// Takes one frame of a video (at 0.5 s, else the first frame it gets) with its duration and
// resolution through the desktop's media framework, on the main thread without blocking it, and
// gives up after a timeout. Reports exactly once, then deletes itself.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

#include "tools/disklens/PreviewSources.h"

class QMediaPlayer;
class QVideoSink;
class QVideoFrame;

class VideoFrameGrabber : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(std::optional<PreviewSources::Preview>)>;
    static constexpr int kTimeoutMs = 4000;

    // Starts grabbing; `done` runs once on the main thread (with none on failure or timeout).
    static void grab(const QString& path, QObject* context, Done done, int timeoutMs = kTimeoutMs);

private:
    VideoFrameGrabber(const QString& path, QObject* context, Done done, int timeoutMs);
    void onFrame(const QVideoFrame& frame);
    void finish(std::optional<PreviewSources::Preview> result);

    QPointer<QObject> m_context;
    Done m_done;
    QMediaPlayer* m_player = nullptr;
    QVideoSink* m_sink = nullptr;
    QTimer m_timeout;
    bool m_finished = false;
};
