// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lifetime savings ledger: bytes and items every cleanup reclaimed, memory freed by purges,
// the bytes per category and the latest 100 cleanups, kept in the settings store and observed by
// the savings screen. Used from the main thread.

#include <QList>
#include <QMap>
#include <QObject>
#include <QVariantMap>

#include "core/CleanupEvent.h"
#include "core/EmptiedTrash.h"

namespace platform {
class SettingsStore;
}

class StatsTrackerService : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 totalStorageFreedBytes READ totalStorageFreedBytes NOTIFY statsChanged)
    Q_PROPERTY(qint64 totalRAMFreedBytes READ totalRAMFreedBytes NOTIFY statsChanged)
    Q_PROPERTY(qint64 totalCleanupSessions READ totalCleanupSessions NOTIFY statsChanged)
    Q_PROPERTY(qint64 totalItemsCleaned READ totalItemsCleaned NOTIFY statsChanged)
    Q_PROPERTY(QVariantMap categoryBreakdown READ categoryBreakdownMap NOTIFY statsChanged)
    Q_PROPERTY(QList<CleanupEvent> recentEvents READ recentEvents NOTIFY statsChanged)

public:
    static inline const QString storageKey = QStringLiteral("harborstead.stats.storage_freed");
    static inline const QString ramKey = QStringLiteral("harborstead.stats.ram_freed");
    static inline const QString sessionsKey = QStringLiteral("harborstead.stats.sessions_count");
    static inline const QString itemsKey = QStringLiteral("harborstead.stats.items_count");
    static inline const QString categoryKey = QStringLiteral("harborstead.stats.category_breakdown");
    static inline const QString eventsKey = QStringLiteral("harborstead.stats.recent_events");
    static inline const QString firstUsedDateKey = QStringLiteral("harborstead.stats.first_used_date");

    // cut shown by: historyCountText
    static constexpr int kMaxEvents = 100;
    static inline const QString ramCategory = QStringLiteral("RAM Turbo");
    static inline const QString interruptedCategory = QStringLiteral("Interrupted Cleans");
    static inline const QString trashCategory = QStringLiteral("Trash");

    // The ledger over the application's settings store, created on first use.
    static StatsTrackerService& shared();

    // A ledger over a given store; it loads what the store holds at once.
    explicit StatsTrackerService(platform::SettingsStore& store, QObject* parent = nullptr);

    qint64 totalStorageFreedBytes() const { return m_totalStorageFreedBytes; }
    qint64 totalRAMFreedBytes() const { return m_totalRAMFreedBytes; }
    qint64 totalCleanupSessions() const { return m_totalCleanupSessions; }
    qint64 totalItemsCleaned() const { return m_totalItemsCleaned; }
    const QMap<QString, qint64>& categoryBreakdown() const { return m_categoryBreakdown; }
    QVariantMap categoryBreakdownMap() const;
    // Newest first.
    const QList<CleanupEvent>& recentEvents() const { return m_recentEvents; }

    // What a cleanup removed from the Trash. Those bytes and items were counted when they were
    // moved there, so emptying them must not count them again.
    struct EmptiedFromTrash {
        qint64 bytes = 0;
        qint64 items = 0;
    };

    // Records one finished cleanup and saves; nothing happens when neither bytes nor items were freed.
    // A clean whose result is being recorded (RemovalJournal::Clean::BeingRecorded) gives the
    // entry its id, so its record in the journal is never folded on top of it.
    void recordCleanup(const QString& category, qint64 bytesFreed, qint64 itemsCount, const QString& notes,
                       const QString& icon);
    // The same for a cleanup whose totals include what it emptied from the Trash: only the rest
    // counts, so the same bytes never count twice (once moved to the Trash, once emptied).
    void recordCleanup(const QString& category, qint64 bytesFreed, qint64 itemsCount, const QString& notes,
                       const QString& icon, EmptiedFromTrash emptied);
    // Records an emptying of the Trash (the settings' button, the companion's) by the same rule:
    // only the entries others put there, and what an entry of ours freed beyond what was counted
    // when it went in.
    void recordTrashEmptied(const EmptiedTrash& emptied);
    // Records the cleans the program did not live to finish, with what they had removed when it
    // stopped, as one entry under the fold's own id and with one save (`cleans` sessions);
    // nothing happens when the history already holds that id or nothing was removed. Answers
    // whether the ledger now holds it and reached the file.
    bool recordInterruptedCleans(const QUuid& id, qint64 bytesFreed, qint64 itemsCount, qint64 cleans,
                                 const QString& notes);
    // Whether the history holds an entry of this id.
    bool holdsEvent(const QUuid& id) const;
    // Records one memory purge and saves; nothing happens for 0 bytes or less.
    void recordRAMPurge(qint64 bytesFreed);
    // Clears the ledger (the first-use date stays) and tells the user.
    void resetStats();

signals:
    void statsChanged();
    // A cleanup was recorded: what it removed may be among what the scans last found.
    void cleanupRecorded();

private:
    void loadData();
    void saveData();
    void addEvent(CleanupEvent event, const QUuid& id = {});
    // Adds a clean's bytes and items to the totals and its event (under `id`, or a new one) to
    // the history, and saves; nothing when it freed nothing.
    void recordStorageEvent(const QString& category, qint64 bytesFreed, qint64 itemsCount, const QString& notes,
                            const QString& icon, const QUuid& id, qint64 sessions = 1);

    platform::SettingsStore& m_store;
    qint64 m_totalStorageFreedBytes = 0;
    qint64 m_totalRAMFreedBytes = 0;
    qint64 m_totalCleanupSessions = 0;
    qint64 m_totalItemsCleaned = 0;
    QMap<QString, qint64> m_categoryBreakdown;
    QList<CleanupEvent> m_recentEvents;
};
