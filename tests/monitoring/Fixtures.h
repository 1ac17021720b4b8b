// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a recorded tool output from tests/monitoring/fixtures.

#include <QFile>
#include <QString>

inline QString recordedOutput(const char* name) {
    QFile f(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/monitoring/fixtures/") + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}
