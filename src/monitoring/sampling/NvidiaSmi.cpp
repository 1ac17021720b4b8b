// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/sampling/NvidiaSmi.h"

#include <QStringList>

#include "platform/CheckedArithmetic.h"
#include "platform/CommandRunner.h"

namespace NvidiaSmi {

QStringList queryArguments() {
    return {QStringLiteral("--query-gpu=name,utilization.gpu,memory.total"), QStringLiteral("--format=csv,noheader,nounits")};
}

QList<Reading> parseCsv(const QString& output) {
    QList<Reading> readings;
    for (const QString& raw : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The card's name may itself hold commas: the two figures are the last two fields.
        const QStringList fields = raw.trimmed().split(QLatin1Char(','));
        if (fields.size() < 3) continue;
        bool utilOk = false, memOk = false;
        const double util = fields[fields.size() - 2].trimmed().toDouble(&utilOk);
        const double mebibytes = fields.last().trimmed().toDouble(&memOk);
        // "inf", "nan" and figures beyond a 64-bit byte count are read as numbers but are none.
        if (!utilOk || !memOk || !(util >= 0 && util <= 100) || mebibytes < 0) continue;
        const auto bytes = platform::fittingInteger<quint64>(mebibytes * 1048576.0);
        if (!bytes) continue;
        const QString name = fields.mid(0, fields.size() - 2).join(QLatin1Char(',')).trimmed();
        readings.append({name, util, *bytes});
    }
    return readings;
}

QList<Reading> query() {
    const QString program = QString::fromLatin1(kProgram);
    if (!platform::programExists(program)) return {};
    const platform::CommandResult result =
        platform::runCommand(program, queryArguments(), platform::OutputMode::Separate, std::chrono::seconds(3));
    if (!result.succeeded()) return {};
    return parseCsv(result.text());
}

}  // namespace NvidiaSmi
