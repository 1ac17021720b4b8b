// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/MediaPreviewModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include "core/PathText.h"
#include "platform/Notices.h"

namespace MediaPreviews {

// An empty folder gives an empty list. Otherwise the candidates are: beside the executable; the
// installed folder, taken as is when absolute, else from the executable's folder; then the nearest
// folder holding the build-tree mark. The walk checks the executable's folder and up to
// kBuildTreeDepth parents and stops at the root. Duplicates go when the executable sits in that
// folder itself.
QStringList moduleCandidates(const QString& applicationFolder, const QString& installedRelativeFolder) {
    QStringList candidates;
    if (applicationFolder.isEmpty()) return candidates;
    const QString app = QDir::cleanPath(applicationFolder);
    const QString file = QString::fromLatin1(kModuleFileName);
    candidates << app + '/' + file;
    if (!installedRelativeFolder.isEmpty()) {
        const QString installed = QDir::isAbsolutePath(installedRelativeFolder)
                                      ? installedRelativeFolder
                                      : app + '/' + installedRelativeFolder;
        candidates << QDir::cleanPath(installed + '/' + file);
    }
    QDir folder(app);
    for (int level = 0; level <= kBuildTreeDepth; ++level) {
        if (QFileInfo(folder.filePath(QString::fromLatin1(kBuildTreeMark))).isFile()) {
            candidates << folder.filePath(file);
            break;
        }
        if (!folder.cdUp()) break;
    }
    candidates.removeDuplicates();
    return candidates;
}

const Module* module() {
    // A function-local static is initialised once, even with several threads calling. The search
    // and any notice therefore happen once per process, and a nullptr result is kept too, with no
    // later retry. Without an application object there is no executable folder to ask, so the
    // answer is nullptr.
    static const Module* const opened = []() -> const Module* {
        if (!QCoreApplication::instance()) return nullptr;
        const QStringList candidates = moduleCandidates(QCoreApplication::applicationDirPath(),
                                                        QStringLiteral(HARBORSTEAD_MEDIA_MODULE_INSTALLED_FOLDER));
        for (const QString& candidate : candidates) {
            if (!QFileInfo(candidate).isFile()) continue;
            // Kept open for the life of the process: the instance it hands out lives in it.
            QLibrary library(candidate);
            // A file that will not load is reported and the next candidate is tried. The notice
            // carries the path both as sentence text and as its exact bytes.
            if (!library.load()) {
                const QString why = library.errorString();
                platform::notices::say(
                    {QStringLiteral("Previews Unavailable"),
                     QStringLiteral("The preview module %1 could not be opened: %2").arg(PathText::inSentence(candidate), why),
                     ("The preview module " + PathText::exactBytes(candidate) + " could not be opened: " + why.toLocal8Bit())});
                continue;
            }
            // A library that loads but lacks the entry point, or whose entry returns null, is
            // unloaded and the search goes on.
            if (auto entry = reinterpret_cast<EntryPoint>(library.resolve(kEntryPoint)))
                if (const Module* found = entry()) return found;
            library.unload();
        }
        return nullptr;
    }();
    return opened;
}

}  // namespace MediaPreviews
