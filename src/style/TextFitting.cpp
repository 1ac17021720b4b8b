// SPDX-License-Identifier: GPL-3.0-or-later
#include "style/TextFitting.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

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
    QString laidOut = withNamesFitted(text, font, width);
    laidOut.replace(u'\n', QChar::LineSeparator);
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
        lines << laidOut.mid(line.textStart(), line.textLength()).trimmed();
        lastStart = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (lastStart < laidOut.size() && lines.size() == maxLines - 1)
        lines << elidedLine(laidOut.mid(lastStart).trimmed().replace(QChar::LineSeparator, u' '), font, width);
    return lines;
}

}  // namespace TextFitting
