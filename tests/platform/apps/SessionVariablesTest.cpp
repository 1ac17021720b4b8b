// SPDX-License-Identifier: GPL-3.0-or-later
// The PATH a desktop session sets, read as data from environment.d's files and the login shell's
// profiles (recorded from Debian's skeleton, rustup and pnpm) without running a shell: what only
// running something would tell is left out and its line named.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <sys/stat.h>

#include "platform/apps/SessionVariables.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

namespace {

namespace pa = platform::apps;

const QString kHome = QStringLiteral("/home/me");
const QChar kUnknown = pa::SessionVariables::kUnknownPart;

QByteArray recorded(const char* name) {
    QFile f(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/platform/fixtures/session/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

pa::SessionVariables startingFrom(const QString& path) {
    return pa::SessionVariables({{"PATH", path}, {"HOME", kHome}, {"GOROOT", "/usr/lib/go"}});
}

TEST(SessionVariables, WordsExpandAsAShellWouldOrSayTheyCannot) {
    const pa::SessionVariables variables = startingFrom("/usr/bin:/bin");
    const struct {
        const char* word;
        bool inAssignment;
        QString expanded;
    } cases[] = {
        {R"("$HOME/bin:$PATH")", true, "/home/me/bin:/usr/bin:/bin"},
        {R"('$HOME/literal')", true, "$HOME/literal"},
        {"~/bin:~/.local/bin", true, "/home/me/bin:/home/me/.local/bin"},
        {"~/bin:~/.local/bin", false, "/home/me/bin:~/.local/bin"},
        {R"(/opt/x\ y/bin)", false, "/opt/x y/bin"},
        {"${GOROOT}/bin", true, "/usr/lib/go/bin"},
        {"/opt/foo/bin${PATH:+:$PATH}", false, "/opt/foo/bin:/usr/bin:/bin"},
        {"/opt/foo/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}", false, "/opt/foo/lib"},
        {"${GOPATH:-$HOME/go}/bin", true, "/home/me/go/bin"},
        // What only running something tells, or what nothing set, is unknown.
        {R"("$(go env GOPATH)/bin")", true, QString(kUnknown) + "/bin"},
        {"`ruby -e 'print Gem.user_dir'`/bin", true, QString(kUnknown) + "/bin"},
        {"$GOPATH/bin", true, QString(kUnknown) + "/bin"},
        {"${PATH#/usr}", true, QString(kUnknown)},
        {"~other/bin", true, QString(kUnknown) + "other/bin"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pa::expandShellWord(QString::fromUtf8(c.word), variables, kHome, c.inAssignment), c.expanded) << c.word;
}

// Debian's skeleton profile sources .bashrc, which here ends with pnpm's setup block, and the
// profile sources rustup's env script: every folder those put on the PATH is the session's.
TEST(SessionVariables, RecordedProfilesPutTheirFoldersOnThePath) {
    testenv::ScratchDir home;
    home.writeFile(".profile", 0);
    const auto put = [&](const QString& relative, const QByteArray& text) {
        QFile f(home / relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    put(".profile", recorded("profile") + "\n. \"$HOME/.cargo/env\"\n");
    QDir().mkpath(home / ".cargo");
    put(".cargo/env", recorded("cargo-env"));
    // The skeleton's .bashrc sources the system's completion scripts: here they are this test's own.
    put(".bashrc", QByteArray(recorded("bashrc"))
                       .replace("/usr/share/bash-completion/", (home / "absent/").toUtf8())
                       .replace("/etc/bash_completion", (home / "absent/bash_completion").toUtf8()) +
                       QByteArray(recorded("pnpm-bashrc")).replace("/home/me", home.path().toUtf8()));

    const pa::SessionVariables read = pa::readSessionVariables(
        {{}, {home / ".profile", home / ".bash_profile"}}, home.path(), {{"PATH", "/usr/local/bin:/usr/bin:/bin"}});
    EXPECT_EQ(read.pathFolders.join(u':').toStdString(),
              (QStringList{"/usr/local/bin", "/usr/bin", "/bin", home / ".local/share/pnpm/bin", home / "bin",
                           home / ".local/bin", home / ".cargo/bin"}.join(u':').toStdString()));
    EXPECT_EQ(read.values.value("PNPM_HOME"), home / ".local/share/pnpm");
    // .bashrc's `debian_chroot=$(cat …)` runs a command, but sets no PATH: nothing is said of it.
    EXPECT_TRUE(read.unparsedLines.isEmpty()) << read.unparsedLines.join(", ").toStdString();
    EXPECT_TRUE(read.unreadFiles.isEmpty()) << read.unreadFiles.join(", ").toStdString();
}

// The forms users write by hand, each applied as a shell would apply it; a line whose folder only
// running something tells keeps its other folders and is named.
TEST(SessionVariables, HandWrittenFormsAreReadAndTheUnreadableNamed) {
    const QByteArray profile =
        "export PATH=$PATH:/opt/go/bin\n"
        "PATH+=\":$HOME/appended\"\n"
        "[ -d \"$HOME/tools\" ] && PATH=\"$HOME/tools:$PATH\"\n"
        "if [ -d ~/x ]; then export PATH=~/x:\"$PATH\"; fi\n"
        "PATH=/only/for/this/command make\n"
        "export GOPATH=$HOME/gocode PATH\n"
        "PATH=\"$PATH:$GOPATH/bin\"\n"
        "path=(~/zbin $path)\n"
        "addpath() {\n"
        "    PATH=\"$1:$PATH\"\n"
        "}\n"
        "export PATH=\"$HOME/kept:$(ruby -e 'print Gem.user_dir')/bin:$PATH\"\n"
        "cat <<EOF\n"
        "PATH=/in/a/here/document\n"
        "EOF\n"
        "export PATH=/continued/bin:\\\n"
        "$PATH\n"
        "[ -f ~/.cargo/env ] && . \"$HOME/.cargo/env\"\n";
    pa::SessionVariables variables = startingFrom("/usr/bin");
    QStringList sourced;
    pa::applyShellProfile(profile, "~/.profile", kHome, variables, [&](const QString& file) { sourced << file; });
    EXPECT_EQ(sourced, QStringList{"/home/me/.cargo/env"});
    EXPECT_EQ(variables.pathFolders.join(u':').toStdString(),
              "/usr/bin:/opt/go/bin:/home/me/appended:/home/me/tools:/home/me/x:/home/me/gocode/bin:/home/me/zbin:"
              "/home/me/kept:/continued/bin");
    EXPECT_EQ(variables.unparsedLines.join(u' ').toStdString(), "~/.profile:12");
}

// environment.d: a file of a name in the user's folder masks the system's; files apply in the
// order of their names, each seeing what the earlier ones set.
TEST(SessionVariables, EnvironmentFilesApplyInNameOrderTheUsersMasking) {
    testenv::ScratchDir root;
    const auto put = [&](const QString& relative, const QByteArray& text) {
        root.writeFile(relative, 0);
        QFile f(root / relative);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    put("user/20-tools.conf", "# mine\nPATH=${HOME}/tools/bin:${PATH}\n");
    put("system/20-tools.conf", "PATH=/masked/bin:$PATH\n");
    put("system/10-foo.conf",
        "FOO_DEBUG=force-software-gl,log-verbose\nPATH=/opt/foo/bin:$PATH\n"
        "XDG_DATA_DIRS=/opt/foo/share:${XDG_DATA_DIRS:-/usr/local/share/:/usr/share/}\n");
    put("system/30-later.conf", "PATH=$PATH:$NEVER_SET/bin\n");
    put("system/notes.txt", "PATH=/not/a/conf/file\n");

    const pa::SessionVariables read =
        pa::readSessionVariables({{root / "user", root / "system", root / "absent"}, {}}, kHome, {{"PATH", "/usr/bin"}});
    EXPECT_EQ(read.pathFolders, (QStringList{"/usr/bin", "/opt/foo/bin", "/home/me/tools/bin"}));
    EXPECT_EQ(read.values.value("XDG_DATA_DIRS"), "/opt/foo/share:/usr/local/share/:/usr/share/");
    EXPECT_EQ(read.unparsedLines, (QStringList{root / "system/30-later.conf:1"}));
}

// A profile is read through the bounded reader: one that sources itself is read once, and one
// that is no regular file (a FIFO) is named unread rather than waited on.
TEST(SessionVariables, ProfilesAreReadBoundedAndOnce) {
    testenv::ScratchDir home;
    home.writeFile(".profile", 0);
    QFile f(home / ".profile");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PATH=\"$PATH:$HOME/again\"\n. ~/.profile\n. \"$HOME/.profile\"\n");
    f.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(home / ".zprofile").constData(), 0600), 0);
    const pa::SessionVariables read =
        pa::readSessionVariables({{}, {home / ".profile", home / ".zprofile"}}, home.path(), {{"PATH", "/usr/bin"}});
    EXPECT_EQ(read.pathFolders, (QStringList{"/usr/bin", home / "again"}));
    EXPECT_EQ(read.unreadFiles, (QStringList{home / ".zprofile"}));
}

}  // namespace
