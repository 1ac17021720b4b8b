// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FontConfiguration.h"

#include <QFile>
#include <cstdlib>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Locations.h"
#include "platform/NameText.h"
#include "platform/Notices.h"
#include "platform/Symbols.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/TreeWalk.h"

namespace platform {

namespace {

// Folders of configuration fontconfig reads every "*.conf" entry of; more entries than this is
// no one's configuration.
constexpr int kMostEntriesPerFolder = 1000;
// fontconfig reads a "*.conf" folder inside another as a folder of its own, however deep; real
// configurations nest one or two deep.
constexpr int kDeepestFolder = 8;

// Judged by its exact bytes throughout: a name that is not UTF-8 is still fontconfig's to open.
std::optional<QString> unreadablePlace(const QByteArray& path, int depth) {
    struct stat st {};
    // Missing, or a link to nothing: fontconfig skips it.
    if (::stat(path.constData(), &st) != 0) return std::nullopt;
    // A link (a dotfiles repository) is followed as fontconfig follows it.
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved) return QFile::decodeName(path);
    const QByteArray real(resolved);
    ::free(resolved);
    if (S_ISDIR(st.st_mode)) {
        if (depth >= kDeepestFolder) return QFile::decodeName(path) + QStringLiteral(" (folders nested too deep)");
        const auto entries = files::readFolder(real);
        if (!entries) return std::nullopt;
        int confs = 0;
        for (const files::FolderEntry& entry : *entries) {
            const QByteArray name = QByteArray::fromStdString(entry.name);
            if (!name.endsWith(".conf")) continue;
            if (++confs > kMostEntriesPerFolder) return QFile::decodeName(path) + QStringLiteral(" (too many entries)");
            if (auto bad = unreadablePlace(path + '/' + name, depth + 1)) return bad;
        }
        return std::nullopt;
    }
    const qsizetype slash = real.lastIndexOf('/');
    const int folder = ::open(slash > 0 ? real.left(slash).constData() : "/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool readable =
        folder >= 0 && files::readOutsideFileAt(folder, real.mid(slash + 1), files::OutsideKind::fontConfiguration);
    if (folder >= 0) ::close(folder);
    return readable ? std::nullopt : std::optional<QString>(QFile::decodeName(path));
}

}  // namespace

std::optional<QString> unreadableFontConfiguration(const QString& configHome, const QString& home) {
    for (const QString& place : {configHome + QStringLiteral("/fontconfig/conf.d"),
                                 configHome + QStringLiteral("/fontconfig/fonts.conf"),
                                 home + QStringLiteral("/.fonts.conf.d"), home + QStringLiteral("/.fonts.conf")})
        if (auto bad = unreadablePlace(QFile::encodeName(place), 0)) return bad;
    return std::nullopt;
}

namespace {

// Before any thread can reach fontconfig: with a user's file it must not read, it reads none of
// the user's.
void leaveOutUnreadableUserConfiguration() {
    // Where fontconfig looks is its own reading of XDG_CONFIG_HOME, not the program's.
    const QString home = homeDirectory();
    const auto bad = unreadableFontConfiguration(configFolderAsLibrariesReadIt(home), home);
    if (!bad) return;
    notices::say({QStringLiteral("Font Settings Left Out"),
                  QStringLiteral("Your font configuration %1 is not a readable file; Harborstead uses the "
                                 "system's font configuration alone.")
                      .arg(names::inSentence(*bad)),
                  "Font configuration " + QFile::encodeName(*bad) +
                      " is not a readable file; using the system's font configuration alone",
                  QString(),
                  QStringLiteral("Your font configuration %1 was not a readable file; Harborstead used the "
                                 "system's font configuration alone.")
                      .arg(names::inSentence(*bad))});
    FcConfigEnableHome(FcFalse);
}

// FcInit keeps the configuration it read for the whole process; Qt's font database calls it again
// later and finds it there. The symbols' font file is kept the same way.
std::function<void()> readingWork() {
    leaveOutUnreadableUserConfiguration();
    return [] {
        FcInit();
        preloadSymbolFont();
    };
}

}  // namespace

FontConfigurationPreload::FontConfigurationPreload() : SideThread(readingWork()) {}

}  // namespace platform
