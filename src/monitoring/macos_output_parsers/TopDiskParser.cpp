// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/macos_output_parsers/TopDiskParser.h"

#include <QStringList>

#include "platform/CheckedArithmetic.h"

namespace TopDiskParser {

qint64 parseTopByteCount(const QString& text) {
    QString t = text;
    while (t.startsWith(',')) t.remove(0, 1);
    while (t.endsWith(',')) t.chop(1);
    if (t.isEmpty()) return 0;
    // The unit letter is cut off before reading the number; a count written without one keeps
    // all its digits ("42" is 42, not 4).
    const QChar last = t.back();
    bool ok = false;
    double number = last.isLetter() ? t.left(t.size() - 1).toDouble(&ok) : t.toDouble(&ok);
    if (!ok) number = t.toDouble(&ok);
    if (!ok) return 0;
    if (last.isLetter()) {
        const QChar unit = last.toUpper();
        if (unit == 'K') number *= 1024.0;
        else if (unit == 'M') number *= 1048576.0;
        else if (unit == 'G') number *= 1073741824.0;
        else if (unit == 'T') number *= 1099511627776.0;
    }
    // Figures beyond the 64-bit range (or not finite) are no figure at all.
    return platform::fittingInteger<qint64>(number).value_or(0);
}

static qint64 lastPiece(const QString& part) {
    const QStringList pieces = part.split('/');
    return parseTopByteCount(pieces.isEmpty() ? QStringLiteral("0") : pieces.last());
}

DiskTotals parseTopDiskTotals(const QString& output) {
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith("Disks:")) continue;
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        if (parts.size() < 5) return {};
        return {lastPiece(parts[1]), lastPiece(parts[3])};
    }
    return {};
}

}  // namespace TopDiskParser
