// SPDX-License-Identifier: GPL-3.0-or-later
// The module that renders PDF pages and takes video frames for the disk lens's previews; built as a
// shared module and opened on the first preview that needs it (see MediaPreviewModule.h), so only
// this file links Qt's PDF and media libraries.

#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QPdfDocument>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <string_view>

#include "tools/disklens/MediaPreviewModule.h"

namespace {

using MediaPreviews::VideoFrame;
using MediaPreviews::VideoFrameDone;

// Qt's media backend writes its progress as debug messages of the default category, which the
// program itself never writes.
constexpr char kQuietBackend[] = "default.debug=false";

// One frame of one video through the media framework; reports once, then deletes itself.
class FrameGrab : public QObject {
public:
    FrameGrab(const QString& path, QObject* context, VideoFrameDone done, int timeoutMs)
        : m_context(context), m_done(std::move(done)) {
        m_player = new QMediaPlayer(this);
        m_sink = new QVideoSink(this);
        m_player->setVideoSink(m_sink);
        m_timeout.setSingleShot(true);
        connect(&m_timeout, &QTimer::timeout, this, [this] { finish(std::nullopt); });
        connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) { onFrame(frame); });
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

private:
    void onFrame(const QVideoFrame& frame) {
        if (m_finished || !frame.isValid()) return;
        // The conversion warns on each frame that it converts without the GPU, which is expected for
        // one still picture: hushed for this call alone (QT_LOGGING_RULES still decides first).
        QLoggingCategory::setFilterRules(QString::fromLatin1(kQuietBackend) + QStringLiteral("\ndefault.warning=false"));
        QImage image = frame.toImage();
        QLoggingCategory::setFilterRules(QString::fromLatin1(kQuietBackend));
        if (image.isNull()) return;
        finish(VideoFrame{image, std::max<qint64>(0, m_player->duration()), frame.size()});
    }

    void finish(std::optional<VideoFrame> result) {
        if (m_finished) return;
        m_finished = true;
        m_timeout.stop();
        m_player->stop();
        if (m_context && m_done) m_done(std::move(result));
        deleteLater();
    }

    QPointer<QObject> m_context;
    VideoFrameDone m_done;
    QMediaPlayer* m_player = nullptr;
    QVideoSink* m_sink = nullptr;
    QTimer m_timeout;
    bool m_finished = false;
};

class Previews final : public MediaPreviews::Module {
public:
    std::optional<MediaPreviews::PdfPage> renderFirstPdfPage(const QString& path, int width) const override {
        QPdfDocument document;
        if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1) return std::nullopt;
        const QSizeF page = document.pagePointSize(0);
        const int height = std::max(1, int(width * page.height() / std::max(page.width(), 1.0)));
        QImage rendered = document.render(0, QSize(width, height));
        if (rendered.isNull()) return std::nullopt;
        return MediaPreviews::PdfPage{rendered, document.pageCount()};
    }

    void grabVideoFrame(const QString& path, QObject* context, VideoFrameDone done, int timeoutMs) const override {
        // The FFmpeg backend decodes on its own; the GStreamer one depends on plugin packages and
        // crashes the process when a pipeline element is missing. The user's own choice stands.
        // The backend writes its progress, a dozen lines for each frame taken, as debug messages of
        // Qt's default category, which the program itself never writes: they stay off unless the
        // user asks for them (QT_LOGGING_RULES="default.debug=true" takes precedence over this).
        static const bool backendChosen = [] {
            if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
            QLoggingCategory::setFilterRules(QString::fromLatin1(kQuietBackend));
            return true;
        }();
        (void)backendChosen;
        new FrameGrab(path, context, std::move(done), timeoutMs);
    }
};

}  // namespace

static_assert(std::string_view(MediaPreviews::kEntryPoint) == "harborstead_media_previews");

extern "C" Q_DECL_EXPORT const MediaPreviews::Module* harborstead_media_previews() {
    static const Previews previews;
    return &previews;
}
