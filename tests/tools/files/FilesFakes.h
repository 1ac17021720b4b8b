// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recording stand-in for everything the file tools' view models reach outside themselves, and
// small builders for their records.

#include <QDateTime>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

#include "support/NoticeRecorder.h"
#include "support/TestConsent.h"
#include "tools/files/DuplicateGroup.h"
#include "shell/ToolServices.h"
#include "tools/files/FilesEnvironment.h"

namespace filestest {

struct Record {
    QString category;
    qint64 bytes = 0;
    int items = 0;
    QString notes, icon;
};

// Records every call; the engine's answer is scripted per path.
struct FakeWorld : testenv::NoticeRecorder {
    DeletionMode mode = DeletionMode::moveToTrash;
    QSet<QString> failing, refusing, changed;
    QSet<QString> ignoredAtClean;  // the guard's answer at clean time: no longer listable
    std::atomic<bool> holdClean{false};  // the clean waits while this is set

    QMutex mutex;
    QList<QStringList> cleanCalls;  // paths handed to the engine, per call
    QList<Record> records;
    int metricRefreshes = 0;

    FilesEnvironment environment() {
        FilesEnvironment env;
        env.clean = [this](const QList<ScannedItem>& items, const ChosenDeletion& how) {
            while (holdClean) QThread::msleep(5);
            CleanResult result;
            result.mode = how.mode();
            QStringList paths;
            for (const ScannedItem& item : items) {
                paths << item.path;
                if (refusing.contains(item.path)) result.refusedItems << item.path;
                else if (failing.contains(item.path)) result.failedItems << item.path;
                else {
                    result.freedBytes += item.size;
                    ++result.deletedCount;
                }
            }
            QMutexLocker lock(&mutex);
            cleanCalls << paths;
            return result;
        };
        env.isUnchanged = [this](const ScannedItem& item) { return !changed.contains(item.path); };
        env.notListableNow = [this](const QStringList& paths) {
            QHash<QString, CleanItemReason> refused;
            for (const QString& path : paths)
                if (ignoredAtClean.contains(path)) refused.insert(path, CleanItemReason::onIgnoreList);
            return refused;
        };
        return env;
    }
    ToolServices services() {
        ToolServices services;
        services.deletionMode = [this] { return mode; };
        services.showToast = toastSink();
        services.recordCleanup = [this](const QString& c, qint64 b, int i, const QString& n, const QString& ic) {
            records << Record{c, b, i, n, ic};
        };
        services.playSound = soundSink();
        services.revealInFileManager = [](const QString&, std::function<void(bool)>) {};
        services.refreshMetrics = [this] { ++metricRefreshes; };
        return services;
    }
    int cleanCallCount() {
        QMutexLocker lock(&mutex);
        return int(cleanCalls.size());
    }
};

inline ScannedItem file(const QString& path, qint64 size, std::optional<QDateTime> modified = QDateTime::currentDateTime(),
                        bool selected = false) {
    return ScannedItem(path, size, false, modified, ScanCategoryID::largeFiles, SafetyLevel::caution, selected);
}

// A group of copies named `stem`-0 … `stem`-(n-1) with the extension, oldest first a minute apart
// and selected as the scan does.
inline DuplicateGroup group(const QString& id, int copies, qint64 size, const QString& stem,
                            const QString& extension = "bin") {
    DuplicateGroup g{id, size, {}};
    const QDateTime first = QDateTime::currentDateTime().addDays(-1);
    for (int i = 0; i < copies; ++i) {
        ScannedItem item = file(QString("/home/u/%1-%2.%3").arg(stem).arg(i).arg(extension), size, first.addSecs(60 * i));
        item.isSelected = i != 0;
        item.detailNote = i == 0 ? DuplicateNotes::original : DuplicateNotes::copy;
        g.files << item;
    }
    return g;
}

}  // namespace filestest
