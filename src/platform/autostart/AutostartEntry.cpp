// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/autostart/AutostartEntry.h"

#include "platform/processes/DesktopEntries.h"

#include <QList>

namespace platform::autostart {
namespace {

// Trims the value and then needs the exact lower-case word, so " true " counts as true while
// "True", "1" and "yes" all count as false.
bool isTrue(const QString& value) { return value.trimmed() == QLatin1String("true"); }

// Splits at ';' and drops pieces that are blank once trimmed, so "GNOME; ;KDE;" gives ["GNOME",
// "KDE"].
QStringList list(const QString& value) {
    QStringList out;
    for (const QString& piece : value.split(';', Qt::SkipEmptyParts))
        if (!piece.trimmed().isEmpty()) out << piece.trimmed();
    return out;
}

// The first word of an Exec line: quoted words keep their blanks.
QString firstWord(const QString& exec) {
    const QString text = exec.trimmed();
    // A quoted first word runs to the next quote: "\"/opt/My App/run\" --x" gives "/opt/My
    // App/run"; with no closing quote, everything after the opening quote is taken.
    if (text.startsWith('"')) {
        const qsizetype end = text.indexOf('"', 1);
        return end < 0 ? text.mid(1) : text.mid(1, end - 1);
    }
    // An unquoted word ends at the first space only, so "foo --bar" gives "foo".
    return text.section(' ', 0, 0);
}

}  // namespace

std::optional<AutostartEntry> parseAutostartEntry(const QByteArray& text) {
    const std::optional<processes::DesktopEntryKeys> keys = processes::desktopEntryKeys(text);
    if (!keys) return std::nullopt;
    AutostartEntry entry;
    // Each key met overwrites its field and unknown keys are ignored; a field whose key never
    // appears keeps its default, so gnomeAutostartEnabled stays true.
    for (const auto& [key, value] : *keys) {
        if (key == "Name") entry.name = value;
        else if (key == "Icon") entry.icon = value;
        else if (key == "Exec") entry.program = firstWord(value);
        else if (key == "TryExec") entry.tryExec = value;
        else if (key == "Hidden") entry.hidden = isTrue(value);
        else if (key == "X-GNOME-Autostart-enabled") entry.gnomeAutostartEnabled = isTrue(value);
        else if (key == "X-GNOME-HiddenUnderSystemd") entry.hiddenUnderSystemd = isTrue(value);
        else if (key == "OnlyShowIn") entry.onlyShowIn = list(value);
        else if (key == "NotShowIn") entry.notShowIn = list(value);
    }
    return entry;
}

QStringList currentDesktops() {
    QStringList out;
    // Empty and blank pieces are dropped and each name is trimmed, so "ubuntu::GNOME" gives
    // ["ubuntu", "GNOME"].
    for (const QString& piece : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts))
        if (!piece.trimmed().isEmpty()) out << piece.trimmed();
    return out;
}

}  // namespace platform::autostart
