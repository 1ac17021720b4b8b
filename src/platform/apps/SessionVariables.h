// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PATH (and the variables set beside it) a user's desktop session gives their programs, read
// as data from the files that set it: environment.d's `KEY=VALUE` files and the login shell's
// profile files with what they source. No shell is run: assignments are expanded from what the
// files set before them, and a value that only running something would tell (a command's output,
// a variable nobody set) is left out and named, never guessed.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform::apps {

struct SessionVariables {
    // The value each variable holds, as far as the files read so far set it. A part that could not
    // be read stands as kUnknownPart, so that whatever is built from it is known to be unknown.
    QHash<QString, QString> values;
    // Every folder any assignment put on the PATH (and those it held to begin with), in the order
    // met, each once: what the session's programs may be started from.
    QStringList pathFolders;
    // The lines whose PATH folders could not be read ("~/.profile:12"), each once.
    QStringList unparsedLines;
    // Files there that could not be read.
    QStringList unreadFiles;

    static constexpr QChar kUnknownPart = QChar(0x1);

    // Starts from `values` (the program's own environment), its PATH's folders counted.
    explicit SessionVariables(QHash<QString, QString> start = {});
    // Sets `name` to `value` (already expanded); a PATH's folders are added to pathFolders, its
    // unknown parts named after `where`.
    void assign(const QString& name, const QString& value, const QString& where);
};

// Expands a shell word as a POSIX shell would before running anything: quotes, `$NAME`,
// `${NAME}`, `${NAME:-word}`, `${NAME:+word}`, a leading `~` (and one after `:` in an assignment).
// A command's output (`$(…)`, backquotes), arithmetic, or a variable `variables` does not hold
// gives kUnknownPart in its place.
QString expandShellWord(const QString& word, const SessionVariables& variables, const QString& home, bool inAssignment);

// The assignments of a shell profile (`NAME=value`, `export NAME=value`, `NAME+=value`, the
// commands of a line split at `;`, `&&` and `||`, inside `if`, `case` and the like), applied in
// order; `where` names the file in the lines left unread ("~/.profile"). A function's body is
// not the profile's own. A file it sources (`. file`, `source file`) is handed, expanded, to
// `sourceFile` where the line stands, as the shell reads it there.
void applyShellProfile(const QByteArray& text, const QString& where, const QString& home, SessionVariables& variables,
                       const std::function<void(const QString& file)>& sourceFile = {});

// The assignments of an environment.d file (`KEY=VALUE` lines with `$KEY`, `${KEY}`,
// `${KEY:-default}` and `${KEY:+alternate}` expanded), applied in order.
void applyEnvironmentFile(const QByteArray& text, const QString& where, const QString& home,
                          SessionVariables& variables);

// The places a session's variables are set in: environment.d's folders in the order one masks
// the next (the user's first), and the login shell's profile files.
struct SessionFiles {
    QStringList environmentFolders;  // ~/.config/environment.d, /etc/environment.d, ...
    QStringList profiles;            // ~/.profile, ~/.bash_profile, ~/.bash_login, ~/.zprofile
};

// Reads the session's variables from `files`, starting from `start`: environment.d's `*.conf`
// files in the order of their names (one of a name in an earlier folder masks the later ones),
// then every profile there with the files it sources, a bounded number of them, each once.
SessionVariables readSessionVariables(const SessionFiles& files, const QString& home, const QHash<QString, QString>& start);

}  // namespace platform::apps
