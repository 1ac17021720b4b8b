// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/sampling/BluetoothScan.h"

#include <QRegularExpression>

namespace BluetoothScan {

// The checks run in order and the first hit wins, so "Mouse Keyboard Combo" is "mouse". Any name
// that matches none, including an empty one, is "headphones".
QString deviceTypeFor(const QString& productName) {
    const QString lower = productName.toLower();
    if (lower.contains("airpods")) return QStringLiteral("airpods");
    if (lower.contains("mouse")) return QStringLiteral("mouse");
    if (lower.contains("keyboard")) return QStringLiteral("keyboard");
    if (lower.contains("trackpad")) return QStringLiteral("trackpad");
    return QStringLiteral("headphones");
}

// Splits at '=', skips empty pieces and keeps the last. For "\"BatteryPercent\" = 87" that is "
// 87", which the caller trims.
static QString lastPieceAfterEquals(const QString& matched) {
    const QStringList pieces = matched.split('=', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.last();
}

// Strips only leading and trailing whitespace and double quotes; quotes inside the name stay.
static QString trimQuotesAndSpace(QString text) {
    const auto strip = [](QChar c) { return c.isSpace() || c == '"'; };
    while (!text.isEmpty() && strip(text.front())) text.remove(0, 1);
    while (!text.isEmpty() && strip(text.back())) text.chop(1);
    return text;
}

// The listing is cut into blocks at each "+-o " node marker. A block counts only with both keys
// present and a percent that parses, and only the first match of each key is used. The percent is
// not range-checked.
QList<BluetoothPeripheralInfo> parseIoregOutput(const QString& output) {
    static const QRegularExpression percentPattern("\"BatteryPercent\" = ([0-9]+)");
    static const QRegularExpression productPattern("\"Product\" = \"([^\"]+)\"");
    QList<BluetoothPeripheralInfo> list;
    for (const QString& block : output.split("+-o ")) {
        const QRegularExpressionMatch percentMatch = percentPattern.match(block);
        const QRegularExpressionMatch productMatch = productPattern.match(block);
        if (!percentMatch.hasMatch() || !productMatch.hasMatch()) continue;
        bool ok = false;
        const qint64 percent = lastPieceAfterEquals(percentMatch.captured(0)).trimmed().toLongLong(&ok);
        if (!ok) continue;
        // The name is the text after the last '=' in the whole matched text, with quotes and
        // spaces trimmed.
        const QStringList namePieces = productMatch.captured(0).split('=', Qt::SkipEmptyParts);
        if (namePieces.isEmpty()) continue;
        const QString name = trimQuotesAndSpace(namePieces.last());
        list.append(BluetoothPeripheralInfo{name, name, percent, deviceTypeFor(name)});
    }
    return list;
}

// Kernel records whose trimmed name is empty are dropped, and the percent is passed through
// unchanged.
QList<BluetoothPeripheralInfo> fromPeripheralBatteries(const QList<platform::machine::PeripheralBattery>& batteries) {
    QList<BluetoothPeripheralInfo> list;
    for (const auto& b : batteries) {
        const QString name = b.name.trimmed();
        if (name.isEmpty()) continue;
        list.append(BluetoothPeripheralInfo{name, name, b.percent, deviceTypeFor(name)});
    }
    return list;
}

}  // namespace BluetoothScan
