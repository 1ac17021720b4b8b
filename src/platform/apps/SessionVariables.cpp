// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/SessionVariables.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <optional>

#include "platform/WholeTextGrammar.h"
#include "platform/files/FolderListing.h"
#include "platform/files/OutsideFile.h"

namespace platform::apps {

namespace {

// A login's profiles source a few files (.bashrc, a tool's env script); a chain longer than this
// or more files than this is no real profile, and what lies past it is named as unread.
constexpr int kSourcedDepth = 4;  // not a cut: the files past it are named in unreadFiles
constexpr int kSourcedFiles = 32;  // not a cut: the files past it are named in unreadFiles

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The length of the NAME at `at`, or 0.
qsizetype nameLength(const QString& text, qsizetype at) {
    if (at >= text.size() || !isNameStart(text[at]) || text[at].unicode() > 127) return 0;
    qsizetype end = at + 1;
    while (end < text.size() && isNameChar(text[end]) && text[end].unicode() < 128) ++end;
    return end - at;
}

// Where the bracket opened at `open` closes (`(`…`)` or `{`…`}`), quotes and nesting respected;
// the text's size when it never does.
qsizetype closing(const QString& text, qsizetype open) {
    const QChar opener = text[open];
    const QChar closer = opener == u'(' ? u')' : u'}';
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else if (c == u'\\' && quote == u'"') ++i;
            continue;
        }
        if (c == u'\\') ++i;
        else if (c == u'\'' || c == u'"') quote = c;
        else if (c == opener) ++depth;
        else if (c == closer && --depth == 0) return i;
    }
    return text.size();
}

QString valueOf(const SessionVariables& variables, const QString& name, const QString& home) {
    if (name == QLatin1String("HOME") && !variables.values.contains(name)) return home;
    return variables.values.value(name, QString(SessionVariables::kUnknownPart));
}

bool isSetNonEmpty(const SessionVariables& variables, const QString& name) {
    return !variables.values.value(name).isEmpty();
}

// `${…}`'s inside: NAME, NAME:-word, NAME-word, NAME:+word, NAME+word; anything else is unknown.
QString expandBraced(const QString& inside, const SessionVariables& variables, const QString& home) {
    const qsizetype length = nameLength(inside, 0);
    if (length == 0) return QString(SessionVariables::kUnknownPart);
    const QString name = inside.left(length);
    const QString rest = inside.mid(length);
    if (rest.isEmpty()) return valueOf(variables, name, home);
    const bool colon = rest.startsWith(u':');
    const QString op = rest.mid(colon ? 1 : 0, 1);
    const QString word = rest.mid(colon ? 2 : 1);
    const bool set = colon ? isSetNonEmpty(variables, name) : variables.values.contains(name);
    if (op == QLatin1String("-") || op == QLatin1String("=")) return set ? valueOf(variables, name, home)
                                                                         : expandShellWord(word, variables, home, false);
    if (op == QLatin1String("+")) return set ? expandShellWord(word, variables, home, false) : QString();
    return QString(SessionVariables::kUnknownPart);  // ${#x}, ${x%y}, ${x/y/z}, ${x:?}: not worked out here
}

// The pieces of `text` between the characters `isBreak` names, outside quotes and `$(…)`/`${…}`
// (a piece keeps its quotes for expandShellWord); with `comments`, an unquoted `#` starting a word
// ends the text. Empty pieces are dropped.
QStringList splitOutside(const QString& text, bool (*isBreak)(QChar), bool comments) {
    QStringList pieces;
    QString piece;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            piece += c;
            if (c == quote) quote = QChar();
            else if (c == u'\\' && quote == u'"' && i + 1 < text.size()) piece += text[++i];
            continue;
        }
        if (c == u'\\' && i + 1 < text.size()) {
            piece += c;
            piece += text[++i];
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
            piece += c;
        } else if (c == u'$' && i + 1 < text.size() && (text[i + 1] == u'(' || text[i + 1] == u'{')) {
            const qsizetype end = closing(text, i + 1);
            piece += text.mid(i, end - i + 1);
            i = end;
        } else if (comments && c == u'#' && (piece.isEmpty() || piece.back().isSpace())) {
            break;  // a comment runs to the end of the line
        } else if (isBreak(c)) {
            if (!piece.trimmed().isEmpty()) pieces << piece;
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.trimmed().isEmpty()) pieces << piece;
    return pieces;
}

// The words of one command, split at blanks.
QStringList splitWords(const QString& command) {
    return splitOutside(command, [](QChar c) { return c.isSpace(); }, false);
}

// A line's commands, split at `;`, `&&`, `||`, `|` and `&`.
QStringList splitCommands(const QString& line) {
    return splitOutside(line, [](QChar c) { return c == u';' || c == u'&' || c == u'|'; }, true);
}

// `NAME=…` or `NAME+=…`: the name, whether it appends, and the value's word; none otherwise.
struct Assignment {
    QString name;
    bool appends = false;
    QString word;
};
std::optional<Assignment> assignmentIn(const QString& word) {
    const qsizetype length = nameLength(word, 0);
    if (length == 0) return std::nullopt;
    if (word.mid(length, 1) == QLatin1String("=")) return Assignment{word.left(length), false, word.mid(length + 1)};
    if (word.mid(length, 2) == QLatin1String("+=")) return Assignment{word.left(length), true, word.mid(length + 2)};
    return std::nullopt;
}

// Keywords and patterns a command may follow on its line: `then PATH=…`, `*) export PATH=…`.
bool isLead(const QString& word) {
    static const QSet<QString> keywords{"if", "then", "else", "elif", "do", "while", "until", "{", "!", "(", "fi", "done", "esac", "}"};
    return keywords.contains(word) || (word.endsWith(u')') && !word.startsWith(u'$'));
}

bool isDeclaration(const QString& word) {
    static const QSet<QString> words{"export", "declare", "typeset", "readonly", "local"};
    return words.contains(word);
}

// zsh's `path=(a b $path)`: the PATH those words make, or none when the command is no such array.
std::optional<QString> zshPathArray(const QStringList& words, const SessionVariables& variables, const QString& home,
                                    bool appends) {
    QStringList parts;
    if (appends) parts << valueOf(variables, QStringLiteral("PATH"), home);
    bool closed = false;
    for (qsizetype i = 0; i < words.size() && !closed; ++i) {
        QString word = i == 0 ? words[0].section(u'(', 1) : words[i];
        if (word.endsWith(u')')) {
            word.chop(1);
            closed = true;
        }
        if (word.isEmpty()) continue;
        if (word == QLatin1String("$path") || word == QLatin1String("${path}") || word == QLatin1String("$path[@]"))
            parts << valueOf(variables, QStringLiteral("PATH"), home);
        else parts << expandShellWord(word, variables, home, false);
    }
    if (!closed) return std::nullopt;
    return parts.join(u':');
}

QString shownPath(const QString& path, const QString& home) {
    if (!home.isEmpty() && path.startsWith(home + u'/')) return u'~' + path.mid(home.size());
    return path;
}

// A profile's lines, a continued line (`\` at its end) joined to the next, here-documents and
// function bodies left out: a function's assignments happen when it is called, if ever.
QStringList profileLines(const QByteArray& text, QList<int>* numbers) {
    static const WholeTextGrammar function(QStringLiteral(R"(\s*(function\s+[\w:.-]+|[\w:.-]+\s*\(\s*\))\s*\{?\s*)"));
    static const QRegularExpression heredoc(QStringLiteral(R"(<<-?\s*['"]?(\w+)['"]?)"));
    QStringList lines;
    const QList<QByteArray> raw = text.split('\n');
    QString pending;
    int pendingStart = 0;
    QString heredocEnd;
    bool inFunction = false;
    for (int i = 0; i < raw.size(); ++i) {
        const QString line = QString::fromUtf8(raw[i]);
        if (!heredocEnd.isEmpty()) {
            if (line.trimmed() == heredocEnd) heredocEnd.clear();
            continue;
        }
        if (inFunction) {
            if (line.startsWith(u'}')) inFunction = false;
            continue;
        }
        if (pending.isEmpty() && function.matches(line)) {
            inFunction = true;
            continue;
        }
        if (pending.isEmpty()) pendingStart = i + 1;
        if (line.endsWith(u'\\')) {
            pending += line.chopped(1);
            continue;
        }
        const QString whole = pending + line;
        pending.clear();
        if (const auto match = heredoc.match(whole); match.hasMatch()) heredocEnd = match.captured(1);
        lines << whole;
        numbers->append(pendingStart);
    }
    return lines;
}

}  // namespace

SessionVariables::SessionVariables(QHash<QString, QString> start) : values(std::move(start)) {
    if (values.contains(QStringLiteral("PATH"))) assign(QStringLiteral("PATH"), values.value(QStringLiteral("PATH")), {});
}

void SessionVariables::assign(const QString& name, const QString& value, const QString& where) {
    if (name != QLatin1String("PATH")) {
        values.insert(name, value);
        return;
    }
    // A folder that could not be read is left out of the PATH as well as named once, here: a later
    // line building on the PATH has not made it unknown again.
    QStringList known;
    for (const QString& folder : value.split(u':', Qt::SkipEmptyParts)) {
        if (folder.contains(kUnknownPart)) {
            if (!where.isEmpty() && !unparsedLines.contains(where)) unparsedLines << where;
            continue;
        }
        known << folder;
        if (!folder.startsWith(u'/')) continue;  // a folder relative to wherever a program runs names no place
        const QString clean = QDir::cleanPath(folder);
        if (!pathFolders.contains(clean)) pathFolders << clean;
    }
    values.insert(name, known.join(u':'));
}

QString expandShellWord(const QString& word, const SessionVariables& variables, const QString& home, bool inAssignment) {
    QString out;
    QChar quote;
    const QString unknown(SessionVariables::kUnknownPart);
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        if (quote == u'\'') {
            if (c == u'\'') quote = QChar();
            else out += c;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < word.size()) {
                const QChar next = word[i + 1];
                if (quote.isNull() || QStringLiteral("$`\"\\").contains(next)) ++i;
                out += word[i];
            }
            continue;
        }
        if (c == u'"') {
            quote = quote.isNull() ? u'"' : QChar();
            continue;
        }
        if (quote.isNull() && c == u'\'') {
            quote = u'\'';
            continue;
        }
        if (c == u'`') {
            const qsizetype end = word.indexOf(u'`', i + 1);
            i = end < 0 ? word.size() : end;
            out += unknown;
            continue;
        }
        if (quote.isNull() && c == u'~' && (i == 0 || (inAssignment && word[i - 1] == u':'))) {
            const qsizetype end = i + 1;
            if (end == word.size() || word[end] == u'/' || word[end] == u':') out += home;
            else out += unknown;  // ~user: another user's home, not looked up
            continue;
        }
        if (c != u'$' || i + 1 == word.size()) {
            out += c;
            continue;
        }
        const QChar next = word[i + 1];
        if (next == u'(' || next == u'{') {
            const qsizetype end = closing(word, i + 1);
            out += next == u'(' ? unknown : expandBraced(word.mid(i + 2, end - i - 2), variables, home);
            i = end;
        } else if (const qsizetype length = nameLength(word, i + 1); length > 0) {
            out += valueOf(variables, word.mid(i + 1, length), home);
            i += length;
        } else if (next.isDigit() || QStringLiteral("@*#?$!-").contains(next)) {
            out += unknown;  // a script's arguments and the shell's own values
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

void applyShellProfile(const QByteArray& text, const QString& where, const QString& home, SessionVariables& variables,
                       const std::function<void(const QString& file)>& sourceFile) {
    QList<int> numbers;
    const QStringList lines = profileLines(text, &numbers);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString at = where + u':' + QString::number(numbers[n]);
        for (const QString& command : splitCommands(lines[n])) {
            QStringList words = splitWords(command);
            while (!words.isEmpty() && isLead(words.first())) words.removeFirst();
            if (words.isEmpty()) continue;
            if (words.first() == QLatin1String(".") || words.first() == QLatin1String("source")) {
                if (words.size() > 1 && sourceFile) sourceFile(expandShellWord(words[1], variables, home, false));
                continue;
            }
            const bool declared = isDeclaration(words.first());
            if (declared) {
                words.removeFirst();
                while (!words.isEmpty() && words.first().startsWith(u'-')) words.removeFirst();
            }
            if (words.isEmpty()) continue;
            // zsh's array of PATH folders: `path=(~/bin $path)`.
            if (const auto array = assignmentIn(words.first()); array && array->word.startsWith(u'(')) {
                if (array->name == QLatin1String("path") || array->name == QLatin1String("PATH")) {
                    const auto value = zshPathArray(words, variables, home, array->appends);
                    variables.assign(QStringLiteral("PATH"), value.value_or(QString(SessionVariables::kUnknownPart)), at);
                }
                continue;
            }
            // Assignments before a command set it for that command alone.
            qsizetype assignments = 0;
            while (assignments < words.size() && assignmentIn(words[assignments])) ++assignments;
            if (!declared && assignments < words.size()) continue;
            for (qsizetype i = 0; i < assignments; ++i) {
                const Assignment assignment = *assignmentIn(words[i]);
                QString value = expandShellWord(assignment.word, variables, home, true);
                if (assignment.appends) value = valueOf(variables, assignment.name, home) + value;
                variables.assign(assignment.name, value, at);
            }
        }
    }
}

void applyEnvironmentFile(const QByteArray& text, const QString& where, const QString& home,
                          SessionVariables& variables) {
    int number = 0;
    for (const QByteArray& raw : text.split('\n')) {
        ++number;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';')) continue;
        const auto assignment = assignmentIn(line);
        if (!assignment || assignment->appends) continue;
        variables.assign(assignment->name, expandShellWord(assignment->word, variables, home, false),
                         where + u':' + QString::number(number));
    }
}

SessionVariables readSessionVariables(const SessionFiles& files, const QString& home, const QHash<QString, QString>& start) {
    QHash<QString, QString> from = start;
    from.insert(QStringLiteral("HOME"), home);
    SessionVariables variables(std::move(from));
    // environment.d: one file of a name, the first folder's; all of them in the order of their names.
    QMap<QString, QString> byName;
    for (const QString& folder : files.environmentFolders) {
        if (folder.isEmpty() || files::isAbsent(folder)) continue;
        for (const QString& path : files::listExactEntries(folder, false))
            if (path.endsWith(QLatin1String(".conf"))) {
                const QString name = path.section(u'/', -1);
                if (!byName.contains(name)) byName.insert(name, path);
            }
    }
    for (const QString& path : std::as_const(byName)) {
        const auto text = files::readOutsideFile(path, files::OutsideKind::sessionSettings, files::FinalLink::resolved);
        if (text) applyEnvironmentFile(*text, shownPath(path, home), home, variables);
        else variables.unreadFiles << path;
    }
    // The profiles, each with what it sources, depth first as the shell reads them.
    QSet<QString> read;
    int count = 0;
    const std::function<void(const QString&, int)> readProfile = [&](const QString& path, int depth) {
        if (path.isEmpty() || read.contains(path) || files::isAbsent(path)) return;
        if (depth > kSourcedDepth || count >= kSourcedFiles) {
            variables.unreadFiles << path;
            return;
        }
        read.insert(path);
        ++count;
        const auto text = files::readOutsideFile(path, files::OutsideKind::sessionSettings, files::FinalLink::resolved);
        if (!text) {
            variables.unreadFiles << path;
            return;
        }
        applyShellProfile(*text, shownPath(path, home), home, variables, [&](const QString& next) {
            if (next.isEmpty() || next.contains(SessionVariables::kUnknownPart)) return;
            // A login shell starts in the home folder: a relative name is found there.
            readProfile(QDir::cleanPath(next.startsWith(u'/') ? next : home + u'/' + next), depth + 1);
        });
    };
    for (const QString& profile : files.profiles) readProfile(profile, 0);
    return variables;
}

}  // namespace platform::apps
