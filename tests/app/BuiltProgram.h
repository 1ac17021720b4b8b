#pragma once
// The environment the built program is started in by the tests: the offscreen platform and a
// home, settings, data, cache and runtime folder of the test's own.

#include <QFile>
#include <QProcessEnvironment>

#include "support/TestEnvironment.h"

namespace apptest {

inline QProcessEnvironment builtProgramEnvironment(const testenv::ScratchDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home / ".config");
    env.insert("XDG_DATA_HOME", home / ".local/share");
    env.insert("XDG_CACHE_HOME", home / ".cache");
    const QString runtime = home.makeDir("runtime");
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.remove("HARBORSTEAD_SMOKE_TEST");
    return env;
}

}  // namespace apptest
