// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestEnvironment.h"

#include "support/FileChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <memory>

namespace testenv {
namespace {
// The private home lives as long as the process, and goes with everything the tests left in it.
struct ProcessHome {
    QTemporaryDir dir{QDir::tempPath() + "/harborstead-test-home-XXXXXX"};
    // Auto-removal is off, so the tree is removed only by removeTree in the destructor, not by
    // QTemporaryDir itself.
    ProcessHome() { dir.setAutoRemove(false); }
    ~ProcessHome() { removeTree(dir.path()); }
    QString path() const { return dir.path(); }
};

// Stays null until isolateProcess runs, so home() falls back to QDir::homePath() in processes that
// never isolate.
std::unique_ptr<ProcessHome>& processHome() {
    static std::unique_ptr<ProcessHome> home;
    return home;
}
}  // namespace

QString home() { return processHome() ? processHome()->path() : QDir::homePath(); }

void isolateProcess() {
    // Assigning again destroys any earlier home, which removes its tree.
    processHome() = std::make_unique<ProcessHome>();
    const QString root = processHome()->path();
    // The folders exist before the variables below point at them.
    for (const char* sub : {"/.config", "/.local/share", "/.cache", "/.local/state"}) QDir().mkpath(root + sub);
    setenv("HOME", QFile::encodeName(root).constData(), 1);
    setenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(root + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", QFile::encodeName(root + "/.cache").constData(), 1);
    setenv("XDG_STATE_HOME", QFile::encodeName(root + "/.local/state").constData(), 1);
    // Qt makes a runtime folder in the temporary folder when none is set: it would outlive the test.
    const QString runtime = root + "/.runtime";
    QDir().mkpath(runtime);
    // Owner-only permissions, as QStandardPaths expects of a runtime folder.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime).constData(), 1);
    // With test mode off, QStandardPaths follows the XDG variables set above instead of its own
    // test locations.
    QStandardPaths::setTestModeEnabled(false);
}

ScratchDir::ScratchDir() : m_dir(QDir::tempPath() + "/harborstead-scratch-XXXXXX") { m_dir.setAutoRemove(false); }

ScratchDir::~ScratchDir() {
    // An invalid directory was never created, so there is nothing to remove.
    if (m_dir.isValid()) removeTree(m_dir.path());
}

QString ScratchDir::writeFile(const QString& relative, qint64 bytes, char fill) const {
    const QString full = m_dir.path() + "/" + relative;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    // If opening fails, the path is still returned though no file exists there.
    if (f.open(QIODevice::WriteOnly)) {
        // For example, bytes 3 and fill 'x' write "xxx"; the default of 0 bytes leaves an empty
        // file.
        f.write(QByteArray(bytes, fill));
    }
    return full;
}

QString ScratchDir::makeDir(const QString& relative) const {
    const QString full = m_dir.path() + "/" + relative;
    QDir().mkpath(full);
    return full;
}

}  // namespace testenv
