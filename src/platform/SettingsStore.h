// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user-defaults store: typed values under the documented keys, kept in an INI file under the
// user's configuration folder. A value of the wrong type reads as absent. The file is checked
// before Qt opens it and after Qt read it: one that is not a regular file of a sensible size (a
// link to such a file of the user's is one, read and written through), or is damaged, is moved
// aside and the store starts from the defaults; every save reads its status, and
// what went wrong is said through platform::notices (a failed save once, until a save succeeds
// again), never while the store's lock is held, so a listener may use the store.

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Notices.h"

class QSettings;
class QTemporaryDir;

namespace platform {

class SettingsStore {
public:
    // The store every part of the application shares.
    static SettingsStore& shared();

    // A store over an explicit file (tests, tools).
    explicit SettingsStore(const QString& filePath);
    ~SettingsStore();

    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QStringList> stringListValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    std::optional<QDateTime> dateValue(const QString& key) const;
    // A dictionary from names to whole numbers; absent when any value is not a number.
    std::optional<QMap<QString, qint64>> integerMapValue(const QString& key) const;

    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setStringList(const QString& key, const QStringList& value);
    void setData(const QString& key, const QByteArray& value);
    void setDate(const QString& key, const QDateTime& value);
    void setIntegerMap(const QString& key, const QMap<QString, qint64>& value);

    bool contains(const QString& key) const;
    void remove(const QString& key);
    // Writes pending changes to disk now (they are also written when the store goes away).
    void sync();
    // Makes the changes done inside `changes` reach the file in one write, so the file never holds
    // only some of them (QSettings replaces the file atomically on each write).
    void writeTogether(const std::function<void()>& changes);

    QString filePath() const;
    // Whether the latest save reached the file.
    bool lastSaveSucceeded() const;

    // Where the shared store keeps its file: Harborstead/Harborstead.conf in the configuration
    // folder platform::baseFolders() names.
    static QString defaultFilePath();

private:
    void write(const QString& key, const QString& encoded);
    std::optional<QString> read(const QString& key) const;
    // Checks the file and its lock and opens it, setting aside what cannot be used.
    void open();
    // Sets aside the entry at `path`, saying why; false when it stays.
    bool setAside(const QString& path, const QString& why);
    // Writes pending changes and reads how that went. Called with the mutex held.
    void syncLocked();
    // Replaces the Qt object by a fresh one over the file holding the same values.
    void renewAfterFailure();
    // Says what was queued meanwhile; called without the mutex.
    void sayQueued();

    mutable QMutex m_mutex;
    int m_batchDepth = 0;  // > 0 while writeTogether runs: writes wait for its final sync
    const QString m_filePath;
    // Where the file is read and written: m_filePath, or the regular file of the user's its link
    // leads to (a dotfiles repository), so that a save keeps the link a link.
    QString m_targetPath;
    std::unique_ptr<QSettings> m_settings;
    // Why nothing can reach the file this session (it could not be set aside); the store then
    // keeps its values on a scratch file of its own.
    QString m_unusable;
    std::unique_ptr<QTemporaryDir> m_scratch;
    bool m_saveFailed = false;  // the latest save failed, and that was said
    QList<Notice> m_queued;  // to be said once the mutex is released
};

}  // namespace platform
