// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/VersionManagerTable.h"

namespace pa = platform::apps;

namespace {

// The programs a prefix's bin folder holds, and the names of the tools installed in it.
const pa::ManagedPattern kBin{QStringLiteral("bin/*")};

}  // namespace

// Builds the rows in a fixed order, each with a display name, its candidate root folders and the
// patterns beneath those roots. `versioned` marks a pattern with true and `asIs` with false, and
// the shared kBin pattern is reused as it stands. The same name may head two rows: "gem" has one
// row for the per-Ruby user folders and one for GEM_HOME.
QList<pa::VersionManager> versionManagerTable(const platform::BaseFolders& folders,
                                              const std::function<QString(const char*)>& variable) {
    const QString& home = folders.home;
    const QString& dataHome = folders.data;
    // An empty state folder falls back under home: home "/home/u" gives "/home/u/.local/state",
    // which the Nix profile root then uses.
    const QString stateHome = folders.state.isEmpty() ? home + "/.local/state" : folders.state;
    // A set variable replaces the default root whole: with NVM_DIR unset, nvm's root is home +
    // "/.nvm"; with it set to "/opt/nvm", that folder alone.
    const auto root = [&](const char* name, const QString& otherwise) {
        const QString set = variable(name);
        return set.isEmpty() ? otherwise : set;
    };
    const auto versioned = [](const char* pattern) { return pa::ManagedPattern{QString::fromLatin1(pattern), true}; };
    const auto asIs = [](const char* pattern) { return pa::ManagedPattern{QString::fromLatin1(pattern), false}; };

    // Conda-family roots are eight fixed folders under home, then MAMBA_ROOT_PREFIX when it is
    // set, so the conda row holds eight or nine roots; a prefix equal to a fixed folder is listed
    // twice.
    QStringList condaRoots;
    for (const char* name : {"miniconda3", "anaconda3", "miniforge3", "mambaforge", "micromamba", ".conda",
                             "conda", ".local/share/mamba"})
        condaRoots << home + '/' + QString::fromLatin1(name);
    if (const QString mamba = variable("MAMBA_ROOT_PREFIX"); !mamba.isEmpty()) condaRoots << mamba;


    // Homebrew keeps two roots: its variable or its default, and home's .linuxbrew. The Nix
    // per-user root takes home's last path segment, so "/home/u" gives ".../per-user/u/profile".
    // SDKMAN appends "/candidates" after resolving SDKMAN_DIR. The second gem row's root is
    // GEM_HOME's value as given, which is empty when it is unset.
    QList<pa::VersionManager> table{
        {QStringLiteral("nvm"),
         {root("NVM_DIR", home + "/.nvm")},
         {asIs("versions/node/*/bin/*"), asIs("versions/node/*/lib/node_modules/*"),
          asIs("versions/node/*/lib/node_modules/@*/*")}},
        {QStringLiteral("pyenv"),
         {root("PYENV_ROOT", home + "/.pyenv")},
         {asIs("versions/*"), asIs("versions/*/bin/*"), versioned("versions/*/lib/python*/site-packages/*"),
          asIs("versions/*/envs/*/bin/*"), asIs("shims/*")}},
        {QStringLiteral("conda"),
         condaRoots,
         {kBin, versioned("conda-meta/*.json"), asIs("envs/*"), asIs("envs/*/bin/*"), versioned("envs/*/conda-meta/*.json")}},
        {QStringLiteral("mise"),
         {root("MISE_DATA_DIR", dataHome + "/mise")},
         {asIs("installs/*"), asIs("installs/*/*/bin/*"), asIs("shims/*")}},
        {QStringLiteral("asdf"),
         {root("ASDF_DATA_DIR", home + "/.asdf")},
         {asIs("installs/*"), asIs("installs/*/*/bin/*"), asIs("shims/*")}},
        {QStringLiteral("Volta"),
         {root("VOLTA_HOME", home + "/.volta")},
         {kBin, asIs("tools/image/packages/*"), asIs("tools/image/packages/@*/*")}},
        {QStringLiteral("Homebrew"),
         {root("HOMEBREW_PREFIX", QStringLiteral("/home/linuxbrew/.linuxbrew")), home + "/.linuxbrew"},
         {kBin, asIs("Cellar/*"), asIs("Caskroom/*"), asIs("opt/*")}},
        {QStringLiteral("Nix"),
         {home + "/.nix-profile", stateHome + "/nix/profiles/profile",
          QStringLiteral("/nix/var/nix/profiles/per-user/") + home.section('/', -1) + "/profile"},
         {kBin}},
        // gem --user-install keeps one folder per Ruby version; GEM_HOME moves it whole.
        {QStringLiteral("gem"),
         {dataHome + "/gem/ruby", home + "/.gem/ruby"},
         {asIs("*/bin/*"), versioned("*/gems/*")}},
        {QStringLiteral("gem"), {variable("GEM_HOME")}, {kBin, versioned("gems/*")}},
        {QStringLiteral("dotnet tool"),
         {home + "/.dotnet/tools"},
         {asIs("*"), asIs(".store/*")}},
        {QStringLiteral("SDKMAN!"),
         {root("SDKMAN_DIR", home + "/.sdkman") + "/candidates"},
         {asIs("*"), asIs("*/*/bin/*")}},
        {QStringLiteral("Bun"),
         {root("BUN_INSTALL", home + "/.bun")},
         {kBin, asIs("install/global/node_modules/*")}},
        {QStringLiteral("Deno"), {root("DENO_INSTALL", home + "/.deno")}, {kBin}},
    };
    return table;
}
