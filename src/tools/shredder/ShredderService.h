// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shreds one chosen file or folder: overwrites every regular file with the method's passes,
// forces each pass to the disk, truncates, renames and unlinks it, and removes folders after
// their contents. Protected places, mount points and whatever lies behind a link are never
// touched; the result tells, per entry, what really happened. Blocking: call it off the main thread.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/KeptItem.h"
#include "platform/Consent.h"
#include "platform/machine/Volumes.h"
#include "tools/shredder/ShredMethod.h"

class ShredRun;

// Where an item's shred stands in a run: the run, and the item's place among its results.
struct ShredRunPlace {
    ShredRun* run = nullptr;
    int item = 0;
};

struct ShredItemResult {
    QString path;
    QByteArray nativePath;
    // The item is gone and every file in it that held data was overwritten (links removed as
    // links, and pipes, sockets and device nodes, which hold no data, count too).
    bool erased = false;
    qint64 erasedBytes = 0;   // allocated bytes of the files that were overwritten
    // Allocated bytes the removal freed, as du counts them: the files', the links' and the
    // folders' own blocks of every entry that went (a name whose data stays elsewhere frees none).
    qint64 freedBytes = 0;
    int overwrittenFiles = 0;
    int removedWithoutOverwrite = 0;  // files removed with their data left unwritten
    int withOtherNames = 0;           // of them, names of files with other names: only unlinked
    int specialFilesRemoved = 0;      // pipes, sockets and device nodes removed (no data to overwrite)
    int refused = 0;
    int failed = 0;
    QList<KeptItem> problems;  // every entry that was not erased, with why
    bool stillPresent = false;  // something is still at the item's path after the run
    // What on the item's volume may keep the earlier contents of its blocks, read before it went.
    platform::machine::OldBlockKeeping oldBlocks;
};

class ShredderService {
public:
    using Progress = std::function<void(const QString& name, double fraction)>;
    using Admit = std::function<bool(const QString& path)>;

    static ShredderService& shared();
    // `admit` judges every path before it is touched; by default the guard's protected-location
    // test, against one snapshot of its context per shredded item.
    explicit ShredderService(Admit admit = {}, qint64 chunkBytes = 1 << 20);

    // Shreds the item at the exact bytes `nativePath` (its folders already resolved when it was
    // chosen). It is reached without following links from the home folder, from the deepest mount
    // point inside home above it, or from "/" outside home. An empty path is refused, and so is
    // everything without the user's yes to shredding. Shredded as an item of a run, its names are
    // settled with the run's other items' (ShredRun).
    ShredItemResult shredNative(const QByteArray& nativePath, ShredMethod method, const platform::Consent& yes,
                                const Progress& progress = {}, ShredRunPlace inRun = {}) const;
    // The same for a path whose text is its bytes.
    ShredItemResult shredURL(const QString& path, ShredMethod method, const platform::Consent& yes,
                             const Progress& progress = {}) const;

private:
    Admit m_admit;
    qint64 m_chunkBytes;
};
