// SPDX-License-Identifier: GPL-3.0-or-later
#include "style/TextFitting.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>
#include <vector>

namespace TextFitting {

QString elidedLine(const QString& text, const QFont& font, qreal width) {
    QString line = text;
    line.replace(u'\n', u' ');
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(line) <= width) return line;
    return metrics.elidedText(line, Qt::ElideRight, width);
}

QString elidedPath(const QString& path, const QFont& font, qreal width) {
    const QFontMetricsF metrics(font);
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
    if (fits(path)) return path;
    const QChar ellipsis(0x2026);
    const qsizetype lastSlash = path.lastIndexOf(u'/');
    // A name with no folder (an application's, a file's alone) is shortened as a name: its own
    // middle goes, and nothing says folders were left out where there were none.
    if (lastSlash < 0) return metrics.elidedText(path, Qt::ElideMiddle, width);
    const QString fileName = path.mid(lastSlash + 1);
    const QString folders = lastSlash > 0 ? path.left(lastSlash) : QString();
    // The head kept before the ellipsis: the first folder ("/home"), or nothing when even that is too much.
    const qsizetype headEnd = folders.indexOf(u'/', 1);
    const QString head = headEnd > 0 ? folders.left(headEnd) : QString();
    QStringList tail;  // the last folders, nearest the file first
    const QStringList parts = folders.mid(head.size()).split(u'/', Qt::SkipEmptyParts);
    const auto joined = [&](const QString& start) {
        QString text = start.isEmpty() ? QString(ellipsis) : start + u'/' + ellipsis;
        for (auto it = tail.crbegin(); it != tail.crend(); ++it) text += u'/' + *it;
        return text + u'/' + fileName;
    };
    for (const QString& start : {head, QString()}) {
        tail.clear();
        if (!fits(joined(start))) continue;
        for (qsizetype i = parts.size() - 1; i >= 0; --i) {
            tail << parts[i];
            if (!fits(joined(start))) {
                tail.removeLast();
                break;
            }
        }
        return joined(start);
    }
    // The file name alone is too long: its own middle goes.
    return metrics.elidedText(QString(ellipsis) + u'/' + fileName, Qt::ElideMiddle, width);
}

namespace {

bool isUnitAt(const QString& text, qsizetype at) {
    static const QStringList units{QStringLiteral("bytes"), QStringLiteral("byte"), QStringLiteral("KB"),
                                   QStringLiteral("MB"),    QStringLiteral("GB"),   QStringLiteral("TB"),
                                   QStringLiteral("PB"),    QStringLiteral("KB/s"), QStringLiteral("MB/s")};
    for (const QString& unit : units) {
        if (QStringView(text).mid(at).startsWith(unit) &&
            (at + unit.size() == text.size() || !text.at(at + unit.size()).isLetter()))
            return true;
    }
    return false;
}

// The text as it is laid out: a number keeps its unit ("19.3 MB") and a port its colon ("(:8765)")
// on one line, by a no-break space or a word joiner. `origin` gives, for each character laid
// out, where it stands in `text`, so the lines given back are the text's own characters.
QString joinedTokens(const QString& text, std::vector<qsizetype>& origin) {
    QString out;
    out.reserve(text.size() + 8);
    origin.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool afterDigit = i > 0 && text.at(i - 1).isDigit();
        if (c == u' ' && afterDigit && isUnitAt(text, i + 1)) {
            out += QChar(0x00A0);
        } else {
            out += c;
        }
        origin.push_back(i);
        if (c == u':' && i + 1 < text.size() && text.at(i + 1).isDigit()) {
            out += QChar(0x2060);  // word joiner: no break between the colon and the number
            origin.push_back(i + 1);
        }
    }
    origin.push_back(text.size());
    return out;
}

}  // namespace

QString keptTogether(const QString& text) {
    std::vector<qsizetype> origin;
    return joinedTokens(text, origin);
}

QString withNamesFitted(const QString& text, const QFont& font, qreal width) {
    constexpr char16_t open = 0x2068, close = 0x2069;
    const QFontMetricsF metrics(font);
    QString out;
    qsizetype from = 0;
    for (qsizetype start = text.indexOf(QChar(open)); start >= 0; start = text.indexOf(QChar(open), from)) {
        const qsizetype end = text.indexOf(QChar(close), start + 1);
        if (end < 0) break;
        const QString name = text.mid(start + 1, end - start - 1);
        out += text.mid(from, start - from) + QChar(open);
        // The marks take no room; the name alone must fit a line.
        out += metrics.horizontalAdvance(name) <= width ? name : elidedPath(name, font, width);
        out += QChar(close);
        from = end + 1;
    }
    return out + text.mid(from);
}

QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines) {
    QStringList lines;
    if (maxLines < 1 || text.isEmpty()) return lines;
    // The layout starts a new line at a line separator, not at a plain line break.
    QString own = withNamesFitted(text, font, width);
    own.replace(u'\n', QChar::LineSeparator);
    std::vector<qsizetype> origin;
    const QString laidOut = joinedTokens(own, origin);
    const auto ownPart = [&](qsizetype from, qsizetype to) { return own.mid(origin[from], origin[to] - origin[from]); };
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qsizetype lastStart = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            lastStart = line.textStart();
            break;
        }
        lines << ownPart(line.textStart(), line.textStart() + line.textLength()).trimmed();
        lastStart = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (lastStart < laidOut.size() && lines.size() == maxLines - 1)
        lines << elidedLine(ownPart(lastStart, laidOut.size()).trimmed().replace(QChar::LineSeparator, u' '), font, width);
    return lines;
}

}  // namespace TextFitting
