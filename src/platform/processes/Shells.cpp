// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/processes/Shells.h"

#include <QSet>

namespace platform::processes {

bool isShellProgram(const QString& command) {
    // Built once, on the first call. Names match exactly and case-sensitively, so "Bash" or
    // "bash5" does not count as a shell.
    static const QSet<QString> shells = {
        QStringLiteral("sh"),   QStringLiteral("bash"), QStringLiteral("dash"), QStringLiteral("zsh"),
        QStringLiteral("fish"), QStringLiteral("ksh"),  QStringLiteral("mksh"), QStringLiteral("ksh93"),
        QStringLiteral("tcsh"), QStringLiteral("csh"),  QStringLiteral("ash"),  QStringLiteral("busybox"),
        QStringLiteral("nu"),   QStringLiteral("elvish"), QStringLiteral("xonsh"), QStringLiteral("rbash"),
    };
    // With no slash, lastIndexOf gives -1 and the whole command is kept; "/usr/bin/bash" gives 8,
    // so mid(9) leaves "bash".
    const qsizetype slash = command.lastIndexOf('/');
    QString name = slash < 0 ? command : command.mid(slash + 1);
    // A login shell's kernel name starts with a dash ("-bash").
    if (name.startsWith('-')) name.remove(0, 1);
    // A trailing slash leaves an empty name, which is not in the set.
    return shells.contains(name);
}

}  // namespace platform::processes
