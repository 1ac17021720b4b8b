#include "core/TrashEngine.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <algorithm>
#include <memory>

#include "core/CoreLinks.h"
#include "core/SafetyGuard.h"
#include "platform/Locations.h"
#include "platform/files/FileRemoval.h"
#include "platform/files/FreedesktopTrash.h"
#include "platform/files/PathResolution.h"

namespace {

// Deleting is bound by the file system, not the processor: a few workers keep it busy.
constexpr int kMaxWorkers = 8;

struct Candidate {
    const ScannedItem* item;
    QString where;            // the path with its parent folder resolved: what removing it touches
    QStringList coveredPaths;  // selected items inside this folder, removed with it
};

bool liesInside(const QString& path, const QString& folder) {
    if (folder == "/") return path != "/";
    return path.startsWith(folder + "/");
}

bool existsAt(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Drops every item that is the same as, or lies inside, another kept item; the outer one stays
// and carries the dropped paths so a failure can still report them.
QList<Candidate> reduceToOutermost(QList<Candidate> candidates) {
    QList<Candidate> kept;
    for (Candidate& candidate : candidates) {
        auto outer = std::find_if(kept.begin(), kept.end(), [&](const Candidate& k) {
            return k.where == candidate.where || liesInside(candidate.where, k.where);
        });
        if (outer != kept.end()) {
            outer->coveredPaths << candidate.item->path;
            continue;
        }
        // A folder that arrives after its own contents absorbs them.
        for (qsizetype i = kept.size() - 1; i >= 0; --i) {
            if (liesInside(kept[i].where, candidate.where)) {
                candidate.coveredPaths << kept[i].item->path << kept[i].coveredPaths;
                kept.removeAt(i);
            }
        }
        kept << candidate;
    }
    return kept;
}

}  // namespace

TrashEngine& TrashEngine::shared() {
    static TrashEngine* instance = new TrashEngine(SafetyGuard::shared());
    return *instance;
}

TrashEngine::TrashEngine(SafetyGuard& guard, QString trashDirectory)
    : safetyGuard(guard), m_trashDirectory(std::move(trashDirectory)) {
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 2, kMaxWorkers));
}

TrashEngine::~TrashEngine() { m_pool.waitForDone(); }

QString TrashEngine::trashDirectory() const {
    return m_trashDirectory.isEmpty() ? platform::userTrashDirectory() : m_trashDirectory;
}

bool TrashEngine::isAdmitted(const QString& path, bool allowUserOverride) const {
    if (allowUserOverride) return !safetyGuard.isProtectedSystemPath(path);
    return safetyGuard.isSafeToDelete(path, false);
}

bool TrashEngine::trashItem(const QString& at, bool allowUserOverride) {
    if (!isAdmitted(at, allowUserOverride)) return false;
    platform::clearImmutableFlag(at);
    return platform::moveToTrash(at, trashDirectory());
}

CleanResult TrashEngine::cleanItems(const QList<ScannedItem>& items, DeletionMode mode, bool allowUserOverride,
                                    bool dryRun) {
    QElapsedTimer clock;
    clock.start();
    CleanResult result;
    result.mode = mode;

    QList<Candidate> admitted;
    for (const ScannedItem& item : items) {
        if (!item.isSelected) continue;
        const QString where = platform::pathWithResolvedParent(item.path);
        if (where.isEmpty() || !isAdmitted(item.path, allowUserOverride)) {
            result.refusedItems << item.path;
            continue;
        }
        admitted << Candidate{&item, where, {}};
    }
    const QList<Candidate> kept = reduceToOutermost(admitted);

    if (dryRun) {
        for (const Candidate& candidate : kept) {
            result.freedBytes += candidate.item->size;
            ++result.deletedCount;
        }
        result.duration = double(clock.nsecsElapsed()) / 1e9;
        return result;
    }

    QMutex tally;
    QSemaphore finished;
    const QString trash = trashDirectory();
    for (const Candidate& candidate : kept) {
        m_pool.start([&, candidate] {
            const QString path = candidate.item->path;
            enum class Outcome { removed, failed, refused } outcome = Outcome::failed;
            // The rules may have changed (ignore list, a link swapped in) since the selection was made.
            if (!isAdmitted(path, allowUserOverride)) {
                outcome = Outcome::refused;
            } else {
                platform::clearImmutableFlag(path);
                const bool ok = mode == DeletionMode::permanentDelete ? platform::removePath(path)
                                                                      : platform::moveToTrash(path, trash);
                outcome = ok ? Outcome::removed : Outcome::failed;
            }
            {
                QMutexLocker lock(&tally);
                switch (outcome) {
                    case Outcome::removed:
                        result.freedBytes += candidate.item->size;
                        ++result.deletedCount;
                        break;
                    case Outcome::failed:
                        result.failedItems << path;
                        for (const QString& inner : candidate.coveredPaths) {
                            if (existsAt(inner)) result.failedItems << inner;
                        }
                        break;
                    case Outcome::refused:
                        result.refusedItems << path;
                        for (const QString& inner : candidate.coveredPaths) {
                            if (existsAt(inner)) result.refusedItems << inner;
                        }
                        break;
                }
            }
            finished.release();
        });
    }
    finished.acquire(int(kept.size()));
    result.duration = double(clock.nsecsElapsed()) / 1e9;
    return result;
}

qint64 TrashEngine::emptyTrashBin() {
    // The figure from the last completed scan is what the user saw and what the caller reports.
    const qint64 lastMeasured = CoreLinks::cachedTrashSize();
    platform::emptyTrash(trashDirectory());
    CoreLinks::forceTrashScan();
    return lastMeasured;
}
