// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user-defaults store: typed values under the documented keys, kept in an INI file under the
// user's configuration folder. A value of the wrong type reads as absent.

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QSettings;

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

    // Where the shared store keeps its file: $XDG_CONFIG_HOME/Harborstead/Harborstead.conf.
    static QString defaultFilePath();

private:
    void write(const QString& key, const QString& encoded);
    std::optional<QString> read(const QString& key) const;

    mutable QMutex m_mutex;
    int m_batchDepth = 0;  // > 0 while writeTogether runs: writes wait for its final sync
    std::unique_ptr<QSettings> m_settings;
};

}  // namespace platform
