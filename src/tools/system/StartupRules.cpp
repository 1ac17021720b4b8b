// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/StartupRules.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "platform/WholeTextGrammar.h"

namespace StartupRules {
namespace {

// No dot, or a dot only at the start, keeps the name whole. Example: ".profile" stays as it is,
// and "a.b.plist" becomes "a.b".
QString withoutLastExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf('.');
    return dot <= 0 ? name : name.left(dot);
}

// Upper-cases the first character and each character after a space, and lower-cases all others.
// Example: "my app" becomes "My App", and "iCloud" becomes "Icloud".
QString capitalised(const QString& piece) {
    QString out;
    bool wordStart = true;
    for (const QChar c : piece) {
        out += wordStart ? c.toUpper() : c.toLower();
        wordStart = c.isSpace();
    }
    return out;
}

}  // namespace

// The suffix check is case-sensitive.
bool isSwitchedOffName(const QString& fileName) {
    return fileName.endsWith(".disabled") || fileName.endsWith(".bak");
}

// Matches a ".plist" suffix, or a switched-off name such as "x.plist.disabled", whose own suffix
// is "disabled".
bool isLaunchdEntry(const QString& fileName) {
    return QFileInfo(fileName).suffix() == "plist" || isSwitchedOffName(fileName);
}

// "a.plist.disabled" loses ".disabled" and then ".plist", giving "a". "a.plist" loses only
// ".plist".
QString launchdLabel(const QString& fileName) {
    QString label = withoutLastExtension(fileName);
    if (isSwitchedOffName(fileName)) label = withoutLastExtension(label);
    return label;
}

// A program path containing ".app" gives its file name without the last extension. Example:
// "/Applications/Foo.app/Contents/MacOS/Foo" becomes "Foo". Otherwise every occurrence of each
// listed prefix is removed from the label, wherever it stands.
QString launchdWorkingName(const QString& label, const std::optional<QString>& programPath) {
    if (programPath && programPath->contains(".app")) return withoutLastExtension(QFileInfo(*programPath).fileName());
    QString name = label;
    for (const char* prefix : {"com.", "org.", "net.", "io.", "ai."}) name.remove(QLatin1String(prefix));
    return name;
}

// Example: "example.helper" becomes "Example Helper". A name that leaves no pieces falls back to
// the label.
QString displayName(const QString& workingName, const QString& label) {
    QStringList pieces;
    for (const QString& piece : workingName.split('.', Qt::SkipEmptyParts)) pieces << capitalised(piece);
    const QString joined = pieces.join(' ');
    return joined.isEmpty() ? label : joined;
}

// A string "Program" wins. Otherwise the first element of "ProgramArguments" is used if it is a
// string. Any other shape gives no program.
std::optional<QString> launchdProgram(const QVariantMap& plist) {
    if (plist.contains("Program")) {
        const QVariant program = plist.value("Program");
        if (program.typeId() == QMetaType::QString) return program.toString();
    }
    const QVariant arguments = plist.value("ProgramArguments");
    if (arguments.typeId() == QMetaType::QVariantList) {
        const QVariantList list = arguments.toList();
        if (!list.isEmpty() && list.first().typeId() == QMetaType::QString) return list.first().toString();
    }
    return std::nullopt;
}

// Removes every ".disabled" and ".bak", wherever they stand. Example: "a.plist.disabled" becomes
// "a.plist".
QString switchedOnName(const QString& fileName) {
    QString name = fileName;
    name.remove(QLatin1String(".disabled"));
    name.remove(QLatin1String(".bak"));
    return name;
}

// The group runs from the "[Desktop Entry]" line to the next line starting with '['. The first
// line in it whose key matches is replaced whole. Otherwise the new line goes after the group's
// last non-blank line. Example: ["[Desktop Entry]", "Name=X", "", ""] inserts at index 2, right
// after "Name=X". Text with no such group comes back unchanged.
QByteArray withDesktopEntryKey(const QByteArray& text, const QString& key, const QString& value) {
    QList<QByteArray> lines = text.split('\n');
    const QByteArray keyBytes = key.toUtf8();
    const QByteArray line = keyBytes + '=' + value.toUtf8();
    qsizetype groupStart = -1, groupEnd = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines[i].trimmed();
        if (!trimmed.startsWith('[')) continue;
        if (groupStart >= 0) {
            groupEnd = i;
            break;
        }
        if (trimmed == "[Desktop Entry]") groupStart = i;
    }
    if (groupStart < 0) return text;
    for (qsizetype i = groupStart + 1; i < groupEnd; ++i) {
        const QByteArray trimmed = lines[i].trimmed();
        const qsizetype eq = trimmed.indexOf('=');
        if (eq > 0 && trimmed.left(eq).trimmed() == keyBytes) {
            lines[i] = line;
            return lines.join('\n');
        }
    }
    // After the group's last non-blank line.
    qsizetype at = groupEnd;
    while (at - 1 > groupStart && lines[at - 1].trimmed().isEmpty()) --at;
    // Lines are joined back with '\n', so every line outside the change keeps its bytes.
    lines.insert(at, line);
    return lines.join('\n');
}

// The tooltip on a linked entry's trailing text, naming the file the link points to.
QString linkedEntryReason(const QString& target) {
    return QStringLiteral("This entry is a link; it is switched in its own file, ") + target +
           QStringLiteral(", which is never changed through the link.");
}

QString linkedEntryTrailingText() { return QStringLiteral("Linked: switch it in its file"); }

// Example: "a.desktop" and "b.desktop" give "a.desktop → b.desktop".
QString linkedEntryPathLine(const QString& path, const QString& target) {
    return path + QStringLiteral(" \u2192 ") + target;
}

namespace {
// The key that marks a user-side copy made by a switch.
constexpr char kSwitchCopyKey[] = "X-Harborstead-Switch-Copy";
}  // namespace

// Sets the key to "true" in the system file's text, through the same group rules as
// withDesktopEntryKey.
QByteArray markedAsSwitchCopy(const QByteArray& systemText) {
    return withDesktopEntryKey(systemText, QString::fromLatin1(kSwitchCopyKey), QStringLiteral("true"));
}

// Only a line inside the "[Desktop Entry]" group counts, and the first such key line decides. Its
// trimmed value must be exactly "true".
bool isMarkedSwitchCopy(const QByteArray& userText) {
    bool inEntryGroup = false;
    for (const QByteArray& raw : userText.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) inEntryGroup = line == "[Desktop Entry]";
        const qsizetype equals = line.indexOf('=');
        if (!inEntryGroup || equals < 0) continue;
        if (line.left(equals).trimmed() == kSwitchCopyKey) return line.mid(equals + 1).trimmed() == "true";
    }
    return false;
}

// Drops Hidden, X-GNOME-Autostart-enabled, the copy key and blank lines from both texts, in any
// group, and compares the trimmed lines in order. An empty system text never matches.
bool isSwitchCopyOf(const QByteArray& userText, const QByteArray& systemText) {
    // Both texts without the switch's keys, line by line, wherever those keys stand.
    auto withoutSwitchKeys = [](const QByteArray& text) {
        QList<QByteArray> kept;
        for (const QByteArray& line : text.split('\n')) {
            const QByteArray key = line.left(line.indexOf('=')).trimmed();
            if (key == "Hidden" || key == "X-GNOME-Autostart-enabled" || key == kSwitchCopyKey) continue;
            if (!line.trimmed().isEmpty()) kept << line.trimmed();
        }
        return kept;
    };
    return !systemText.isEmpty() && withoutSwitchKeys(userText) == withoutSwitchKeys(systemText);
}

// The checks run in order and the first reason wins. Example: OnlyShowIn [GNOME, KDE] on XFCE
// gives "Starts only on GNOME, KDE". A missing programFound function counts a TryExec program as
// not installed.
std::optional<QString> notStartedHereReason(const platform::autostart::AutostartEntry& entry,
                                            const QStringList& desktops,
                                            const std::function<bool(const QString&)>& programFound) {
    if (!entry.onlyShowIn.isEmpty()) {
        bool here = false;
        for (const QString& desktop : desktops) here = here || entry.onlyShowIn.contains(desktop, Qt::CaseInsensitive);
        if (!here) return "Starts only on " + entry.onlyShowIn.join(", ");
    }
    for (const QString& desktop : desktops)
        if (entry.notShowIn.contains(desktop, Qt::CaseInsensitive)) return "Not started on " + desktop;
    // gnome-session leaves these to the systemd user units of the same component.
    if (entry.hiddenUnderSystemd && desktops.contains("GNOME", Qt::CaseInsensitive))
        return QStringLiteral("Started by systemd in this session");
    if (!entry.tryExec.isEmpty() && !(programFound && programFound(entry.tryExec)))
        return entry.tryExec + " is not installed";
    return std::nullopt;
}

// Id prefixes are compared ignoring case. Program names are compared case-sensitively on the part
// after the last '/'. Example: "/usr/lib/polkit-gnome-authentication-agent-1" counts, because it
// contains both "polkit" and "agent".
bool isSessionComponent(const QString& id, const QString& program) {
    static const QStringList idPrefixes = {"at-spi-dbus-bus", "gnome-keyring-", "org.gnome.SettingsDaemon.",
                                           "xdg-user-dirs", "user-dirs-update", "polkit-", "lxpolkit",
                                           "xfce-polkit", "org.kde.polkit", "gsd-", "pulseaudio",
                                           "xfsettingsd", "mate-settings-daemon", "cinnamon-settings-daemon"};
    static const QStringList programs = {"at-spi-bus-launcher", "gnome-keyring-daemon", "xdg-user-dirs-update",
                                         "xdg-user-dirs-gtk-update", "xdg-user-dirs-kde-update", "lxpolkit",
                                         "xfce-polkit", "xfsettingsd", "start-pulseaudio-x11"};
    for (const QString& prefix : idPrefixes)
        if (id.startsWith(prefix, Qt::CaseInsensitive)) return true;
    const QString base = program.section('/', -1);
    if (programs.contains(base)) return true;
    if (base.startsWith("gsd-") || base.endsWith("-settings-daemon")) return true;
    return base.contains("polkit") && base.contains("agent");
}

// Takes the first two whitespace-separated words of each line as unit and state. A header line
// such as "UNIT FILE STATE" fails the name check. A unit listed twice keeps its last state.
QHash<QString, QString> parseUnitFileStates(const QByteArray& output) {
    QHash<QString, QString> states;
    for (const QByteArray& raw : output.split('\n')) {
        const QStringList words = QString::fromUtf8(raw).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        if (words.size() < 2 || !isValidUnitName(words[0])) continue;
        states.insert(words[0], words[1]);
    }
    return states;
}

// Returns the first Description in the [Unit] group. It skips '#' and ';' comment lines, and
// returns an empty string when there is none.
QString unitDescription(const QByteArray& text) {
    bool inUnit = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';')) continue;
        if (line.startsWith('[')) {
            inUnit = line == "[Unit]";
            continue;
        }
        if (!inUnit) continue;
        const qsizetype eq = line.indexOf('=');
        if (eq > 0 && line.left(eq).trimmed() == "Description") return line.mid(eq + 1).trimmed();
    }
    return {};
}

bool isValidUnitName(const QString& unit) {
    // systemd's grammar: a prefix of letters, digits and ":-_.\", an optional "@" with an instance
    // of the same characters, a unit type; at most 255 characters. A leading dash would read as an
    // option.
    static const platform::WholeTextGrammar pattern(QStringLiteral(
        "[A-Za-z0-9:_.\\\\-]+(@[A-Za-z0-9:_.\\\\-]*)?\\.(service|socket|timer|path|target|mount|automount|slice|scope)"));
    return unit.size() <= 255 && !unit.startsWith('-') && pattern.matches(unit);
}

// "enabled-runtime" counts as on, like "enabled".
bool isEnabledState(const QString& state) { return state == "enabled" || state == "enabled-runtime"; }

// Only these three states can be switched. States such as "static" or "masked" leave the unit
// without a switch.
bool isSwitchableState(const QString& state) { return isEnabledState(state) || state == "disabled"; }

// Prefixes are compared case-sensitively. "default.target" and "basic.target" work as whole names.
bool isSessionUnit(const QString& unit) {
    static const QStringList prefixes = {"dbus.", "dbus-broker.", "pipewire", "wireplumber", "pulseaudio",
                                         "gnome-keyring", "at-spi-dbus-bus", "xdg-user-dirs", "xdg-desktop-portal",
                                         "xdg-document-portal", "xdg-permission-store", "gvfs-", "systemd-",
                                         "filter-chain", "dconf.", "org.gnome.", "org.freedesktop.",
                                         "plasma-", "graphical-session", "default.target", "basic.target"};
    for (const QString& prefix : prefixes)
        if (unit.startsWith(prefix)) return true;
    return false;
}

}  // namespace StartupRules
