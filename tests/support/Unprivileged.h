// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a check as an unprivileged user, so tests of unreadable folders mean something even when
// the tests themselves run as root (root reads every folder whatever its mode).

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {

// Runs `check` in a child process that has dropped to the "nobody" user when the test runs as
// root (as itself otherwise); true when the check returned true. Files the check reads must be
// readable by others.
inline bool runUnprivileged(const std::function<bool()>& check) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (::geteuid() == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        }
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gives the folder `home` and everything in it to "nobody" (links as links) and lets every user
// through the folders from `scratch` down to it, so a check run by runUnprivileged acts there as
// the owner would. True when every entry changed hands.
inline bool handOverToNobody(const QString& scratch, const QString& home) {
    for (QString folder = home; folder.startsWith(scratch); folder = QFileInfo(folder).path())
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    bool all = ::lchown(QFile::encodeName(home).constData(), 65534, 65534) == 0;
    QDirIterator it(home, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) all = ::lchown(QFile::encodeName(it.next()).constData(), 65534, 65534) == 0 && all;
    return all;
}

}  // namespace testenv
