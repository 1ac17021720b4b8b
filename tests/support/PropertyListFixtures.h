// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recorded property lists (tests/platform/fixtures/property-lists), shared by the reader's own
// tests and the screens that read launch agents and bundles.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace testenv {

inline QByteArray propertyListFixture(const QString& name) {
    QFile f(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/platform/fixtures/property-lists/") + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Lists whose strings or keys hold a zero byte, in both encodings: libplist aborts the program
// when asked for such a text, so they must read as unreadable.
inline const QStringList& zeroByteListFixtures() {
    static const QStringList names{"zero-in-string.bplist", "zero-in-key.bplist", "zero-in-string.xml",
                                   "bundle-zero-in-name.xml"};
    return names;
}

}  // namespace testenv
