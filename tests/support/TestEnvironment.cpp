#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <memory>

namespace testenv {
namespace {
std::unique_ptr<QTemporaryDir>& processHome() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
}  // namespace

QString home() { return processHome() ? processHome()->path() : QDir::homePath(); }

void isolateProcess() {
    processHome() = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/harborstead-test-home-XXXXXX");
    const QString root = processHome()->path();
    for (const char* sub : {"/.config", "/.local/share", "/.cache"}) QDir().mkpath(root + sub);
    setenv("HOME", QFile::encodeName(root).constData(), 1);
    setenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(root + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", QFile::encodeName(root + "/.cache").constData(), 1);
    QStandardPaths::setTestModeEnabled(false);
}

ScratchDir::ScratchDir() : m_dir(QDir::tempPath() + "/harborstead-scratch-XXXXXX") {}

QString ScratchDir::writeFile(const QString& relative, qint64 bytes, char fill) const {
    const QString full = m_dir.path() + "/" + relative;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly)) {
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
