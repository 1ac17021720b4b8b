// SPDX-License-Identifier: GPL-3.0-or-later
// The marks a tool writes at the top of its tree, read from the folder itself: each real mark as
// its tool leaves it, and the look-alikes a user's own folder may hold (a tag without the
// signature, a licences folder of their own, a mark reached through a link, a FIFO that would
// block a reader).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <sys/stat.h>

#include "platform/files/ToolTreeMarks.h"
#include "support/TestEnvironment.h"
#include "support/FileChecks.h"

namespace {

}  // namespace

TEST(ToolTreeMarks, EachMarkAsItsToolWritesItAndNoLookAlike) {
    testenv::ScratchDir scratch;
    const QByteArray signature = "Signature: 8a477f597d28d172789f06886806bc55";
    struct Case {
        const char* folder;
        std::function<void(const QString& folder)> make;
        bool marked;
    };
    const Case cases[] = {
        {"target", [&](const QString& f) { testenv::put(f + "/CACHEDIR.TAG", signature + "\n# a cache\n"); }, true},
        {"tag-without-signature", [&](const QString& f) { testenv::put(f + "/CACHEDIR.TAG", "my notes\n"); }, false},
        {"tag-cut-short", [&](const QString& f) { testenv::put(f + "/CACHEDIR.TAG", signature.left(20)); }, false},
        {"tag-a-fifo", [&](const QString& f) {
             QDir().mkpath(f);
             ASSERT_EQ(::mkfifo(QFile::encodeName(f + "/CACHEDIR.TAG").constData(), 0644), 0);
         }, false},
        {"tag-a-folder", [&](const QString& f) { QDir().mkpath(f + "/CACHEDIR.TAG"); }, false},
        {"miniconda3", [&](const QString& f) { testenv::put(f + "/conda-meta/history", "==> 2024 <==\n"); }, true},
        {"conda-meta-a-link", [&](const QString& f) {
             QDir().mkpath(f);
             QDir().mkpath(f + "-elsewhere");
             ASSERT_TRUE(QFile::link(f + "-elsewhere", f + "/conda-meta"));
         }, false},
        {"venv", [&](const QString& f) { testenv::put(f + "/pyvenv.cfg", "home = /usr/bin\n"); }, true},
        {"Sdk", [&](const QString& f) { testenv::put(f + "/licenses/android-sdk-license", "\n24333f8a"); }, true},
        {"project-with-own-licenses", [&](const QString& f) { testenv::put(f + "/licenses/MIT.txt", "MIT"); }, false},
        {"android-33", [&](const QString& f) { testenv::put(f + "/source.properties", "Pkg.Revision=3\n"); }, true},
        {"mod", [&](const QString& f) { testenv::put(f + "/cache/download/example.com/x/@v/list", "v1.0.0\n"); }, true},
        {"cache-a-link", [&](const QString& f) {
             testenv::put(f + "-real/download/x", "x");
             ASSERT_TRUE(QFile::link(f + "-real", f + "/cache"));
         }, false},
        {"node_modules", [&](const QString& f) { QDir().mkpath(f); }, true},
        {".git", [&](const QString& f) { QDir().mkpath(f); }, true},
        {"Documents", [&](const QString& f) { testenv::put(f + "/report.pdf", "%PDF"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = scratch.path() + "/" + c.folder;
        QDir().mkpath(folder);
        c.make(folder);
        EXPECT_EQ(platform::files::toolTreeMarkAt(QFile::encodeName(folder)) != nullptr, c.marked);
    }
    // A link to a marked folder is no folder of a tool's: nothing is read through it.
    ASSERT_TRUE(QFile::link(scratch.path() + "/venv", scratch.path() + "/venv-link"));
    EXPECT_EQ(platform::files::toolTreeMarkAt(QFile::encodeName(scratch.path() + "/venv-link")), nullptr);
}
