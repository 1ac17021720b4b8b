// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The previews that need Qt's PDF and media libraries (the first page of a PDF, one frame of a
// video) live in a small module of their own, opened the first time such a preview is asked for.
// The application then starts without loading those libraries and the thirty-odd libraries they
// bring. This header is all the application and the module share: plain Qt value types and one
// exported function that hands out the module's single instance.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;

namespace MediaPreviews {

struct PdfPage {
    QImage image;       // as the page renders (transparent where the page has nothing)
    int pageCount = 0;
};

struct VideoFrame {
    QImage image;
    qint64 durationMs = 0;  // 0 when the container does not say
    QSize frameSize;        // the stream's picture size
};

using VideoFrameDone = std::function<void(std::optional<VideoFrame>)>;

class Module {
public:
    virtual ~Module() = default;
    // The first page rendered `width` pixels wide; none when the file is no readable PDF. Safe on
    // a worker thread.
    virtual std::optional<PdfPage> renderFirstPdfPage(const QString& path, int width) const = 0;
    // Takes one frame (at 0.5 s, else the first one decoded) on the main thread without blocking it.
    // `done` runs exactly once, later, with none on failure or after `timeoutMs`; not at all once
    // `context` is gone.
    virtual void grabVideoFrame(const QString& path, QObject* context, VideoFrameDone done, int timeoutMs) const = 0;
};

inline constexpr char kModuleFileName[] = "libharborstead_media_previews.so";
inline constexpr char kEntryPoint[] = "harborstead_media_previews";
using EntryPoint = const Module* (*)();

// Where the module is looked for, in order: beside the executable (the build tree's layout), then
// the installed layout (`installedRelativeFolder` from the executable's folder, e.g.
// "../lib/harborstead"), then the root of the build tree the executable lives in (the tests and
// benchmarks sit in folders below it): the nearest of the executable's folder and its
// kBuildTreeDepth parents that holds kBuildTreeMark. Nothing of the build folder is compiled in, so
// an installed program neither names nor opens the folder it was built in.
inline constexpr char kBuildTreeMark[] = "CMakeCache.txt";
inline constexpr int kBuildTreeDepth = 4;
QStringList moduleCandidates(const QString& applicationFolder, const QString& installedRelativeFolder);

// The module, opened on the first call from any thread and kept; nullptr when it is missing or
// cannot be opened, and then PDFs and videos simply get no picture.
const Module* module();

}  // namespace MediaPreviews
