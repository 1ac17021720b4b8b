// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StatsTrackerService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

#include "core/CoreLinks.h"
#include "core/RemovalJournal.h"
#include "platform/CheckedArithmetic.h"
#include "platform/SettingsStore.h"

// Created on the first call and never deleted, so the reference it returns stays valid until the
// program ends.
StatsTrackerService& StatsTrackerService::shared() {
    static auto* service = new StatsTrackerService(platform::SettingsStore::shared());
    return *service;
}

// The service holds the store by reference, so the store must outlive it; the totals and history
// are loaded before any caller can read them.
StatsTrackerService::StatsTrackerService(platform::SettingsStore& store, QObject* parent)
    : QObject(parent), m_store(store) {
    loadData();
}

// Copies each category total into a QVariantMap for the categoryBreakdown property; the QMap hands
// out its keys in sorted order.
QVariantMap StatsTrackerService::categoryBreakdownMap() const {
    QVariantMap map;
    for (auto it = m_categoryBreakdown.begin(); it != m_categoryBreakdown.end(); ++it) map.insert(it.key(), it.value());
    return map;
}

void StatsTrackerService::loadData() {
    // A total below zero was never true (an earlier version let a sum wrap): it starts again at zero.
    const auto total = [this](const QString& key) { return qMax<qint64>(0, m_store.integerValue(key).value_or(0)); };
    m_totalStorageFreedBytes = total(storageKey);
    m_totalRAMFreedBytes = total(ramKey);
    m_totalCleanupSessions = total(sessionsKey);
    m_totalItemsCleaned = total(itemsKey);
    // A missing or unreadable map starts the breakdown empty instead of failing the load.
    m_categoryBreakdown = m_store.integerMapValue(categoryKey).value_or(QMap<QString, qint64>{});

    // One damaged entry costs that entry, not the whole history.
    m_recentEvents.clear();
    // A value that is not a JSON array leaves the history empty; inside an array, each value
    // CleanupEvent::fromJson rejects is skipped.
    if (const auto data = m_store.dataValue(eventsKey)) {
        const QJsonDocument doc = QJsonDocument::fromJson(*data);
        if (doc.isArray()) {
            for (const QJsonValue& value : doc.array()) {
                if (auto event = CleanupEvent::fromJson(value)) m_recentEvents.append(*event);
            }
        }
    }

    // Written only when absent, and resetStats never removes this key, so the first-use date
    // survives a reset.
    if (!m_store.contains(firstUsedDateKey)) m_store.setDate(firstUsedDateKey, QDateTime::currentDateTimeUtc());
}

void StatsTrackerService::saveData() {
    QJsonArray events;
    for (const CleanupEvent& e : m_recentEvents) events.append(e.toJson());
    // Encoded before writeTogether, so the closure only sets values.
    const QByteArray encoded = QJsonDocument(events).toJson(QJsonDocument::Compact);
    // All six values reach the file in one replacement, so a crash never leaves totals that
    // disagree with the history.
    m_store.writeTogether([&] {
        m_store.setInteger(storageKey, m_totalStorageFreedBytes);
        m_store.setInteger(ramKey, m_totalRAMFreedBytes);
        m_store.setInteger(sessionsKey, m_totalCleanupSessions);
        m_store.setInteger(itemsKey, m_totalItemsCleaned);
        m_store.setIntegerMap(categoryKey, m_categoryBreakdown);
        m_store.setData(eventsKey, encoded);
    });
}

// A null id gets a fresh UUID; the timestamp is always set here in UTC, replacing any the caller
// gave.
void StatsTrackerService::addEvent(CleanupEvent event, const QUuid& id) {
    event.id = id.isNull() ? QUuid::createUuid() : id;
    event.timestamp = QDateTime::currentDateTimeUtc();
    // Prepending keeps the history newest first, so the resize drops the oldest: a 101st event
    // trims the list back to kMaxEvents.
    m_recentEvents.prepend(std::move(event));
    if (m_recentEvents.size() > kMaxEvents) m_recentEvents.resize(kMaxEvents);
}

void StatsTrackerService::recordCleanup(const QString& category, qint64 bytesFreed, qint64 itemsCount,
                                        const QString& notes, const QString& icon) {
    // The id comes from RemovalJournal::Clean::takeLedgerId; a null id makes addEvent create a new
    // one.
    recordStorageEvent(category, bytesFreed, itemsCount, notes, icon, RemovalJournal::Clean::takeLedgerId());
}

void StatsTrackerService::recordStorageEvent(const QString& category, qint64 bytesFreed, qint64 itemsCount,
                                             const QString& notes, const QString& icon, const QUuid& id,
                                             qint64 sessions) {
    // Records when either figure is positive: 0 bytes with 3 items still counts as a cleanup.
    if (bytesFreed <= 0 && itemsCount <= 0) return;
    // Totals never wrap, however large a figure a damaged record hands in.
    m_totalStorageFreedBytes = platform::saturatingAdd(m_totalStorageFreedBytes, qMax<qint64>(0, bytesFreed));
    m_totalItemsCleaned = platform::saturatingAdd(m_totalItemsCleaned, qMax<qint64>(0, itemsCount));
    // Each record counts at least one session: a sessions value of 0 or below adds 1.
    m_totalCleanupSessions = platform::saturatingAdd<qint64>(m_totalCleanupSessions, qMax<qint64>(1, sessions));
    // operator[] inserts a zero total the first time a category is seen.
    qint64& categoryTotal = m_categoryBreakdown[category];
    categoryTotal = platform::saturatingAdd(categoryTotal, qMax<qint64>(0, bytesFreed));

    CleanupEvent event;
    event.category = category;
    event.toolIcon = icon;
    event.bytesFreed = bytesFreed;
    event.itemsCount = itemsCount;
    event.notes = notes;
    addEvent(std::move(event), id);
    saveData();
    emit statsChanged();
    emit cleanupRecorded();
}

void StatsTrackerService::recordCleanup(const QString& category, qint64 bytesFreed, qint64 itemsCount,
                                        const QString& notes, const QString& icon, EmptiedFromTrash emptied) {
    // Only what exceeds the Trash share counts: 500 bytes with 200 emptied records 300, and 4
    // items with 6 emptied records 0. When both results are 0, nothing is recorded.
    recordCleanup(category, qMax<qint64>(0, bytesFreed - qMax<qint64>(0, emptied.bytes)),
                  qMax<qint64>(0, itemsCount - qMax<qint64>(0, emptied.items)), notes, icon);
}

void StatsTrackerService::recordTrashEmptied(const EmptiedTrash& emptied) {
    // The countedBefore figures are what was already counted when those entries went into the
    // Trash, so only the remainder is added.
    recordCleanup(trashCategory, emptied.freedBytes, emptied.removedCount, QStringLiteral("Emptied the Trash"),
                  QStringLiteral("trash.fill"), EmptiedFromTrash{emptied.countedBeforeBytes, emptied.countedBeforeCount});
}

bool StatsTrackerService::holdsEvent(const QUuid& id) const {
    return std::any_of(m_recentEvents.begin(), m_recentEvents.end(), [&](const CleanupEvent& e) { return e.id == id; });
}

bool StatsTrackerService::recordInterruptedCleans(const QUuid& id, qint64 bytesFreed, qint64 itemsCount, qint64 cleans,
                                                  const QString& notes) {
    // A null id answers false. A held id, or one that freed nothing, answers true without writing.
    // Otherwise the answer is whether the save reached the store.
    if (id.isNull()) return false;
    if (holdsEvent(id)) return true;
    if (bytesFreed <= 0 && itemsCount <= 0) return true;
    recordStorageEvent(interruptedCategory, bytesFreed, itemsCount, notes, QStringLiteral("wand.and.stars"), id, cleans);
    return m_store.lastSaveSucceeded();
}

void StatsTrackerService::recordRAMPurge(qint64 bytesFreed) {
    // Memory purges add to the RAM total, the session count and the ramCategory breakdown, but not
    // to the storage or item totals.
    if (bytesFreed <= 0) return;
    m_totalRAMFreedBytes = platform::saturatingAdd(m_totalRAMFreedBytes, bytesFreed);
    m_totalCleanupSessions = platform::saturatingAdd<qint64>(m_totalCleanupSessions, 1);
    qint64& categoryTotal = m_categoryBreakdown[ramCategory];
    categoryTotal = platform::saturatingAdd(categoryTotal, bytesFreed);

    CleanupEvent event;
    event.category = ramCategory;
    event.toolIcon = QStringLiteral("bolt.fill");
    event.bytesFreed = bytesFreed;
    event.itemsCount = 1;
    event.notes = QStringLiteral("Purged inactive kernel memory caches");
    addEvent(std::move(event));
    saveData();
    emit statsChanged();
}

void StatsTrackerService::resetStats() {
    // The six ledger keys are removed in one write; the first-use date is not among them. Only
    // statsChanged is emitted, not cleanupRecorded, because nothing was cleaned.
    m_store.writeTogether([&] {
        for (const QString& key : {storageKey, ramKey, sessionsKey, itemsKey, categoryKey, eventsKey}) m_store.remove(key);
    });
    m_totalStorageFreedBytes = 0;
    m_totalRAMFreedBytes = 0;
    m_totalCleanupSessions = 0;
    m_totalItemsCleaned = 0;
    m_categoryBreakdown.clear();
    m_recentEvents.clear();
    emit statsChanged();
    CoreLinks::showToast(QStringLiteral("Stats Reset"), QStringLiteral("All lifetime savings history has been reset."), true);
}
