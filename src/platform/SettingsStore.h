// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user-defaults store: typed values under the documented keys, kept in an INI file under the
// user's configuration folder. A value of the wrong type reads as absent. The file is checked
// before Qt opens it and after Qt read it: one that is not a regular file of a sensible size, or is
// damaged, is moved aside and the store starts from the defaults. A file reached through a link
// (a dotfiles repository) or with other names is the program's only when it holds its settings (or
// nothing): then a link is read and written through; otherwise the file is left exactly as it is
// and the store keeps its values in memory for the session. A link is never moved aside, whatever
// it leads to (a video, a FIFO, nothing): it and its target are the user's. Every save checks that the file is
// still the one read, or still holds only the settings, and reads its status; what went wrong is
// said through platform::notices (a failed save once, until a save succeeds again), never while
// the store's lock is held, so a listener may use the store.

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QList>
#include <QSet>
#include <QVariant>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Notices.h"
#include "platform/SettingsFile.h"
#include "platform/files/OwnFile.h"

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
    // Checks the file and its lock and reads it, setting aside what cannot be used and leaving
    // alone what is not the program's.
    void open();
    // Leaves the link at `path` (the settings file or its lock) and what it leads to as they are,
    // keeping the values in memory for the session, and says where it led.
    void leaveUsersLink(const QString& which, const QString& path, const settings_file::Unreadable& unusable);
    // Sets aside the entry at `path`, saying why; false when it stays.
    bool setAside(const QString& path, const QString& why);
    // Reads the values Qt finds in the file; false when Qt could not parse it.
    bool load(const QString& path);
    // From now on nothing reaches the file this session: the values live in memory, and saves
    // report that they failed. `notice` says so, once.
    void keepInMemory(const QString& why, const Notice& notice);
    // Why the file may not be written now: it is no longer the one read (or last written) and no
    // longer holds only the program's settings. Nothing when the save may go ahead.
    std::optional<QString> whyNoLongerItsOwn() const;
    // Writes pending changes and reads how that went. Called with the mutex held.
    void syncLocked();
    // Says what was queued meanwhile; called without the mutex.
    void sayQueued();

    mutable QMutex m_mutex;
    int m_batchDepth = 0;  // > 0 while writeTogether runs: writes wait for its final sync
    const QString m_filePath;
    // Where the file is read and written: m_filePath, or the regular file of the user's its link
    // leads to (a dotfiles repository), so that a save keeps the link a link.
    QString m_targetPath;  // an exact text (names::exactText)
    // The name Qt is handed for it (files::nameQtCanOpen), and the folder held open for that name.
    QString m_targetForQt;
    OwnedFd m_targetFolder;
    // The values as Qt reads them from the file, and the keys changed since the last save that
    // reached it. A save hands Qt only those, over the file as it is then, so the file is looked
    // at again before anything is written to it.
    QMap<QString, QVariant> m_values;
    QSet<QString> m_unsaved;
    // The file as it was last read or written (nothing while there is none).
    std::optional<files::FileIdentity> m_seen;
    // Why nothing reaches the file this session; empty while saves go to the file.
    QString m_inMemory;
    bool m_saveFailed = false;  // the latest save failed, and that was said
    QList<Notice> m_queued;  // to be said once the mutex is released
};

}  // namespace platform
