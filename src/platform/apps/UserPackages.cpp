// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/UserPackages.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/files/FolderListing.h"
#include "platform/files/OutsideFile.h"

namespace platform::apps {

namespace {

// Splitting on '\n' and trimming each line removes carriage returns and indentation. An empty text
// gives one empty line.
QList<QString> textLines(const QByteArray& text) {
    QList<QString> lines;
    for (const QByteArray& raw : text.split('\n')) lines << QString::fromUtf8(raw).trimmed();
    return lines;
}

// `environment`: the tool environment the site-packages belongs to, which installed what it holds.
void readSitePackages(const QString& sitePackages, const QString& environment, ChannelReading& reading) {
    // Every dist-info or egg-info entry records its distribution under `environment`. For a
    // folder, its entry_points.txt adds one name per script.
    for (const QFileInfo& entry : reading.list(sitePackages)) {
        const auto name = pythonDistributionName(entry.fileName());
        if (!name) continue;
        reading.names << InstalledName{*name, entry.filePath(), environment};
        if (!entry.isDir()) continue;  // an .egg-info may be a file of metadata alone
        const QString entryPoints = entry.filePath() + QStringLiteral("/entry_points.txt");
        // A distribution without entry_points.txt simply installs no scripts; only one that exists
        // but cannot be read is noted.
        if (files::isAbsent(entryPoints)) continue;
        const auto text = files::readOutsideFile(entryPoints, files::OutsideKind::keyFile);
        if (!text) {
            reading.noteUnread(entryPoints);
            continue;
        }
        // A script belongs to the tool environment when there is one, else to its own
        // distribution. A plug-in's script inside pipx's "llm" environment is therefore owned by
        // "llm".
        for (const QString& script : parseEntryPointScripts(*text))
            reading.names << InstalledName{script, entryPoints, environment.isEmpty() ? *name : environment};
    }
}

// Only folders whose name begins with "python" (such as python3.12) are searched, each for the
// site-packages below it.
void readLibFolder(const QString& lib, const QString& environment, ChannelReading& reading) {
    for (const QFileInfo& python : reading.list(lib))
        if (python.fileName().startsWith(QLatin1String("python")) && python.isDir())
            readSitePackages(python.filePath() + QStringLiteral("/site-packages"), environment, reading);
}

}  // namespace

std::optional<QString> pythonDistributionName(const QString& folderName) {
    QString stem;
    // 10 and 9 are the lengths of ".dist-info" and ".egg-info".
    if (folderName.endsWith(QLatin1String(".dist-info"))) stem = folderName.chopped(10);
    else if (folderName.endsWith(QLatin1String(".egg-info"))) stem = folderName.chopped(9);
    else return std::nullopt;
    // Wheels write the name with '-' turned into '_', so the first '-' ends it.
    const QString name = stem.section('-', 0, 0);
    // A stem that begins with '-', as in "-1.0.dist-info", leaves an empty name, which is refused.
    if (name.isEmpty()) return std::nullopt;
    return name;
}

// Lines before the first section header are ignored, because inScripts starts false. Each name is
// kept once, in the order first met.
QStringList parseEntryPointScripts(const QByteArray& text) {
    QStringList scripts;
    bool inScripts = false;
    for (const QString& line : textLines(text)) {
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';')) continue;
        if (line.startsWith('[')) {
            inScripts = line == QLatin1String("[console_scripts]") || line == QLatin1String("[gui_scripts]");
            continue;
        }
        if (!inScripts) continue;
        const qsizetype equals = line.indexOf('=');
        // "llm = llm.cli:cli" gives "llm". A line that starts with '=' has no name, and names
        // containing '/' are dropped.
        const QString name = equals > 0 ? line.left(equals).trimmed() : QString();
        if (!name.isEmpty() && !name.contains('/') && !scripts.contains(name)) scripts << name;
    }
    return scripts;
}

QList<CargoInstall> parseCratesToml(const QByteArray& text) {
    QList<CargoInstall> installs;
    bool inV1 = false;
    // open points into installs. It stays valid because nothing is appended while it is set: the
    // branch that appends is reached only after open is cleared.
    CargoInstall* open = nullptr;  // an entry whose list of programs runs over several lines
    // Takes each double-quoted string in the part; an unpaired quote ends the scan.
    auto takePrograms = [](const QString& part, CargoInstall& install) {
        for (qsizetype at = part.indexOf('"'); at >= 0;) {
            const qsizetype end = part.indexOf('"', at + 1);
            if (end < 0) break;
            const QString program = part.mid(at + 1, end - at - 1);
            if (!program.isEmpty()) install.programs << program;
            at = part.indexOf('"', end + 1);
        }
    };
    for (const QString& line : textLines(text)) {
        if (open) {
            takePrograms(line, *open);
            // A multi-line list such as `"x 1.0 (…)" = [`, then `"a",`, then `]` closes at the
            // first line containing ']'.
            if (line.contains(']')) open = nullptr;
            continue;
        }
        if (line.startsWith('[')) {
            inV1 = line == QLatin1String("[v1]");
            continue;
        }
        // "ripgrep 14.1.0 (registry+https://github.com/rust-lang/crates.io-index)" = ["rg"]
        if (!inV1 || !line.startsWith('"')) continue;
        const qsizetype keyEnd = line.indexOf('"', 1);
        // '=' is searched only after the key's closing quote, so an '=' inside the key is never
        // taken. A key with no closing quote gives -1 and the line is skipped.
        const qsizetype equals = keyEnd > 0 ? line.indexOf('=', keyEnd) : -1;
        if (equals < 0) continue;
        // The crate name is the key up to its first space: "ripgrep 14.1.0 (…)" gives "ripgrep".
        const QString crate = line.mid(1, keyEnd - 1).section(' ', 0, 0);
        if (crate.isEmpty()) continue;
        installs << CargoInstall{crate, {}};
        const QString value = line.mid(equals + 1);
        takePrograms(value, installs.last());
        // A value that opens '[' without closing it continues on the following lines.
        if (value.contains('[') && !value.contains(']')) open = &installs.last();
    }
    return installs;
}

QList<CargoInstall> parseCrates2Json(const QByteArray& text) {
    QList<CargoInstall> installs;
    // Malformed JSON, or JSON without "installs", gives an empty object and so an empty list.
    const QJsonObject all = QJsonDocument::fromJson(text).object().value(QLatin1String("installs")).toObject();
    for (auto it = all.begin(); it != all.end(); ++it) {
        // "ripgrep 14.1.0 (registry+https://github.com/rust-lang/crates.io-index)": {"bins": ["rg"], ...}
        const QString crate = it.key().section(' ', 0, 0);
        if (crate.isEmpty()) continue;
        CargoInstall install{crate, {}};
        for (const QJsonValue& bin : it.value().toObject().value(QLatin1String("bins")).toArray())
            if (!bin.toString().isEmpty()) install.programs << bin.toString();
        installs << install;
    }
    return installs;
}

// table follows the current [header]. The root is accepted from `root` under [install] or from a
// top-level `install.root`. A later setting replaces an earlier one.
std::optional<QString> parseCargoInstallRoot(const QByteArray& text) {
    std::optional<QString> root;
    QString table;
    for (const QString& line : textLines(text)) {
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            table = line.mid(1, line.indexOf(']') - 1).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0) continue;
        const QString key = line.left(equals).trimmed();
        if (!((table == QLatin1String("install") && key == QLatin1String("root")) ||
              (table.isEmpty() && key == QLatin1String("install.root"))))
            continue;
        QString value = line.mid(equals + 1).trimmed();
        const QChar quote = value.isEmpty() ? QChar() : value[0];
        // Only a quoted value counts: `root = "/opt/cargo"` gives "/opt/cargo", while an unquoted
        // value is ignored.
        if (quote != '"' && quote != '\'') continue;
        const qsizetype end = value.indexOf(quote, 1);
        // end > 1 means an empty "" sets nothing.
        if (end > 1) root = value.mid(1, end - 1);
    }
    return root;
}

std::optional<QString> parseNpmPrefix(const QByteArray& text, const QString& home) {
    std::optional<QString> prefix;
    for (const QString& line : textLines(text)) {
        if (line.startsWith('#') || line.startsWith(';')) continue;
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0 || line.left(equals).trimmed() != QLatin1String("prefix")) continue;
        QString value = line.mid(equals + 1).trimmed();
        // Surrounding double quotes are removed before home is put in. With home /home/u,
        // "~/.npm-global" becomes "/home/u/.npm-global".
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
        value.replace(QLatin1String("${HOME}"), home);
        if (value == QLatin1String("~")) value = home;
        else if (value.startsWith(QLatin1String("~/"))) value = home + value.mid(1);
        if (!value.isEmpty()) prefix = value;  // the last setting holds
    }
    return prefix;
}

ChannelReading readPythonPackages(const QStringList& libFolders) {
    ChannelReading reading;
    // No environment is given, so each script belongs to its own distribution.
    for (const QString& lib : libFolders) readLibFolder(lib, {}, reading);
    return reading;
}

ChannelReading readPythonToolEnvironments(const QStringList& environmentRoots) {
    ChannelReading reading;
    for (const QString& root : environmentRoots) {
        for (const QFileInfo& environment : reading.list(root)) {
            if (!environment.isDir()) continue;
            // The environment folder is itself an installed name with no owner. Its lib is then
            // read with the folder's name as the owner of everything inside.
            reading.names << InstalledName{environment.fileName(), environment.filePath(), {}};
            readLibFolder(environment.filePath() + QStringLiteral("/lib"), environment.fileName(), reading);
        }
    }
    return reading;
}

ChannelReading readNodeModules(const QStringList& moduleFolders) {
    ChannelReading reading;
    for (const QString& folder : moduleFolders) {
        for (const QFileInfo& entry : reading.list(folder)) {
            // pnpm links each package into its store: the link names the package whatever it leads to.
            if (!entry.isDir() && !entry.isSymLink()) continue;
            if (!entry.fileName().startsWith('@')) {
                reading.names << InstalledName{entry.fileName(), entry.filePath(), {}};
                continue;
            }
            // A scope folder such as "@vue" is listed, and each folder in it is named by its own
            // name, so "@vue/cli" gives "cli".
            for (const QFileInfo& scoped : reading.list(entry.filePath()))
                if (scoped.isDir()) reading.names << InstalledName{scoped.fileName(), scoped.filePath(), {}};
        }
    }
    return reading;
}

ChannelReading readNpmGlobalModules(const QString& userConfig, const QString& defaultPrefix, const QString& home) {
    QString prefix = defaultPrefix;
    // An empty or absent config path falls back to defaultPrefix.
    if (!userConfig.isEmpty() && !files::isAbsent(userConfig)) {
        const auto text = files::readOutsideFile(userConfig, files::OutsideKind::keyFile, files::FinalLink::resolved);
        if (!text) {
            // The prefix is unknown, so no modules are read; the result holds only the unread
            // file.
            ChannelReading unread;
            unread.noteUnread(userConfig);
            return unread;
        }
        if (const auto set = parseNpmPrefix(*text, home)) prefix = *set;
    }
    // With no prefix at all, nothing is read and nothing is noted.
    if (prefix.isEmpty()) return {};
    return readNodeModules({prefix + QStringLiteral("/lib/node_modules")});
}

ChannelReading readCargoInstalls(const CargoPlaces& places) {
    ChannelReading reading;
    QStringList roots = places.roots;
    for (const QString& config : places.configFiles) {
        if (config.isEmpty() || files::isAbsent(config)) continue;
        const auto text = files::readOutsideFile(config, files::OutsideKind::keyFile, files::FinalLink::resolved);
        if (!text) {
            reading.noteUnread(config);  // its root is not known: what it installed may be anywhere
            continue;
        }
        if (const auto root = parseCargoInstallRoot(*text); root && !root->isEmpty())
            roots << (QDir::isAbsolutePath(*root) ? *root : QFileInfo(config).dir().absoluteFilePath(QStringLiteral("../") + *root));
    }
    QStringList seen;
    for (const QString& root : roots) {
        const QString clean = QDir::cleanPath(root);
        // Roots are compared after cleaning, so "/a/b/" and "/a/b" are read only once.
        if (root.isEmpty() || seen.contains(clean)) continue;
        seen << clean;
        // Both record formats are read from each root, so a crate listed in both files is added
        // from each.
        for (const auto& [name, parse] : {std::pair{QStringLiteral("/.crates.toml"), &parseCratesToml},
                                          std::pair{QStringLiteral("/.crates2.json"), &parseCrates2Json}}) {
            const QString record = clean + name;
            if (files::isAbsent(record)) continue;
            const auto text = files::readOutsideFile(record, files::OutsideKind::packageRecords);
            if (!text) {
                reading.noteUnread(record);
                continue;
            }
            for (const CargoInstall& install : parse(*text)) {
                reading.names << InstalledName{install.crate, record, {}};
                // Each program is owned by the crate that installed it.
                for (const QString& program : install.programs) reading.names << InstalledName{program, record, install.crate};
            }
        }
    }
    return reading;
}

ChannelReading readPnpmGlobalModules(const QStringList& pnpmHomes) {
    ChannelReading reading;
    QStringList moduleFolders;
    for (const QString& home : pnpmHomes) {
        if (home.isEmpty()) continue;
        // pnpm 8 to 10 keep one `global/5/node_modules`; later ones a folder per group of packages
        // added together, `global/v11/<group>/node_modules`, beside links naming each group again.
        for (const QFileInfo& layout : reading.list(home + QStringLiteral("/global"))) {
            // Links are passed over here and below, so only real folders are read.
            if (!layout.isDir() || layout.isSymLink()) continue;
            const QString direct = layout.filePath() + QStringLiteral("/node_modules");
            // A layout with its own node_modules (global/5) is taken whole. Otherwise, each group
            // folder below it that holds a node_modules is taken.
            if (!files::isAbsent(direct)) {
                moduleFolders << direct;
                continue;
            }
            for (const QFileInfo& group : reading.list(layout.filePath()))
                if (group.isDir() && !group.isSymLink() && !files::isAbsent(group.filePath() + QStringLiteral("/node_modules")))
                    moduleFolders << group.filePath() + QStringLiteral("/node_modules");
        }
    }
    // The module folders of every home are read in one pass, and the result is joined to this
    // reading.
    reading.add(readNodeModules(moduleFolders));
    return reading;
}

ChannelReading readProgramNames(const QStringList& folders) {
    ChannelReading reading;
    for (const QString& folder : folders)
        for (const QFileInfo& entry : reading.list(folder))
            if (entry.isSymLink() || !entry.isDir()) reading.names << InstalledName{entry.fileName(), entry.filePath(), {}};
    return reading;
}

}  // namespace platform::apps
