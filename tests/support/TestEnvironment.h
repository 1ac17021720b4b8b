// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Gives every test process a private home, settings and Trash so no test can touch the user's own.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace testenv {

// The private home folder set up before any test ran ($HOME points here).
QString home();

// Sets HOME and the XDG folders (runtime folder included) to a fresh temporary tree; called once
// by the test main.
void isolateProcess();

// A scratch folder for one test: removed when the object goes away, whatever a test left in it
// (names that are not UTF-8, immutable files, folders without permissions).
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    QString path() const { return m_dir.path(); }
    // Creates a file (and its parent folders) holding `bytes` bytes; returns its absolute path.
    QString writeFile(const QString& relative, qint64 bytes = 0, char fill = 'x') const;
    // Creates a folder (and its parents); returns its absolute path.
    QString makeDir(const QString& relative) const;
    QString operator/(const QString& relative) const { return m_dir.path() + "/" + relative; }

private:
    QTemporaryDir m_dir;
};

// Sets (or, with a null value, unsets) one environment variable for the object's lifetime.
class VariableOverride {
public:
    VariableOverride(const char* name, const QByteArray& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name)) {
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }
    ~VariableOverride() {
        if (m_wasSet) qputenv(m_name, m_previous);
        else qunsetenv(m_name);
    }
    VariableOverride(const VariableOverride&) = delete;
    VariableOverride& operator=(const VariableOverride&) = delete;

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_previous;
};

// Points HOME and the XDG base folders at their defaults below `home` for the object's lifetime.
struct HomeVariables {
    explicit HomeVariables(const QString& home)
        : homeVariable("HOME", QFile::encodeName(home)),
          configVariable("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config")),
          cacheVariable("XDG_CACHE_HOME", QFile::encodeName(home + "/.cache")),
          dataVariable("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share")),
          stateVariable("XDG_STATE_HOME", QFile::encodeName(home + "/.local/state")) {}
    VariableOverride homeVariable, configVariable, cacheVariable, dataVariable, stateVariable;
};

}  // namespace testenv
