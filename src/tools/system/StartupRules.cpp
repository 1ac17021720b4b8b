#include "tools/system/StartupRules.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace StartupRules {
namespace {

QString withoutLastExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf('.');
    return dot <= 0 ? name : name.left(dot);
}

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

bool isSwitchedOffName(const QString& fileName) {
    return fileName.endsWith(".disabled") || fileName.endsWith(".bak");
}

bool isLaunchdEntry(const QString& fileName) {
    return QFileInfo(fileName).suffix() == "plist" || isSwitchedOffName(fileName);
}

QString launchdLabel(const QString& fileName) {
    QString label = withoutLastExtension(fileName);
    if (isSwitchedOffName(fileName)) label = withoutLastExtension(label);
    return label;
}

QString launchdWorkingName(const QString& label, const std::optional<QString>& programPath) {
    if (programPath && programPath->contains(".app")) return withoutLastExtension(QFileInfo(*programPath).fileName());
    QString name = label;
    for (const char* prefix : {"com.", "org.", "net.", "io.", "ai."}) name.remove(QLatin1String(prefix));
    return name;
}

QString displayName(const QString& workingName, const QString& label) {
    QStringList pieces;
    for (const QString& piece : workingName.split('.', Qt::SkipEmptyParts)) pieces << capitalised(piece);
    const QString joined = pieces.join(' ');
    return joined.isEmpty() ? label : joined;
}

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

QString switchedOnName(const QString& fileName) {
    QString name = fileName;
    name.remove(QLatin1String(".disabled"));
    name.remove(QLatin1String(".bak"));
    return name;
}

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
    lines.insert(at, line);
    return lines.join('\n');
}

QHash<QString, QString> parseUnitFileStates(const QByteArray& output) {
    QHash<QString, QString> states;
    for (const QByteArray& raw : output.split('\n')) {
        const QStringList words = QString::fromUtf8(raw).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        if (words.size() < 2 || !isValidUnitName(words[0])) continue;
        states.insert(words[0], words[1]);
    }
    return states;
}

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
    static const QRegularExpression pattern(
        "^[A-Za-z0-9:_.@\\\\][A-Za-z0-9:_.@\\\\-]*\\.(service|socket|timer|path|target|mount|automount|slice|scope)$");
    return !unit.startsWith('-') && pattern.match(unit).hasMatch();
}

bool isEnabledState(const QString& state) { return state == "enabled" || state == "enabled-runtime"; }

bool isSwitchableState(const QString& state) { return isEnabledState(state) || state == "disabled"; }

}  // namespace StartupRules
