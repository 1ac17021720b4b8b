#include "tools/disklens/VideoFrameGrabber.h"

#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

void VideoFrameGrabber::grab(const QString& path, QObject* context, Done done, int timeoutMs) {
    if (!PreviewSources::isRegularFile(path)) {
        done(std::nullopt);
        return;
    }
    // The FFmpeg backend decodes on its own; the GStreamer one depends on plugin packages and
    // crashes the process when a pipeline element is missing. The user's own choice stands.
    static const bool backendChosen = [] {
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    (void)backendChosen;
    new VideoFrameGrabber(path, context, std::move(done), timeoutMs);
}

VideoFrameGrabber::VideoFrameGrabber(const QString& path, QObject* context, Done done, int timeoutMs)
    : m_context(context), m_done(std::move(done)) {
    m_player = new QMediaPlayer(this);
    m_sink = new QVideoSink(this);
    m_player->setVideoSink(m_sink);
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] { finish(std::nullopt); });
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &VideoFrameGrabber::onFrame);
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this] { finish(std::nullopt); });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia) finish(std::nullopt);
        if (status == QMediaPlayer::LoadedMedia) {
            if (m_player->duration() > 1000) m_player->setPosition(500);
            m_player->play();
        }
    });
    m_timeout.start(timeoutMs);
    m_player->setSource(QUrl::fromLocalFile(path));
}

void VideoFrameGrabber::onFrame(const QVideoFrame& frame) {
    if (m_finished || !frame.isValid()) return;
    QImage image = frame.toImage();
    if (image.isNull()) return;
    if (image.width() > 640 || image.height() > 480) image = image.scaled(640, 480, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QString badge = PreviewSources::durationText(m_player->duration() / 1000);
    if (badge.isEmpty()) {
        const QSize size = frame.size();
        if (size.width() >= 1 && size.height() >= 1) badge = PreviewSources::dimensionsText(size.width(), size.height());
    }
    finish(PreviewSources::Preview{image, badge});
}

void VideoFrameGrabber::finish(std::optional<PreviewSources::Preview> result) {
    if (m_finished) return;
    m_finished = true;
    m_timeout.stop();
    m_player->stop();
    if (m_context && m_done) m_done(std::move(result));
    deleteLater();
}
