// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The caches the scans found at their last look, for the savings screen's storage bar. Each source
// (the smart scan, the developer cleaner) reports its latest total; the figure shown is the largest
// known one, since every source measured a part of the same caches and adding them would count
// bytes twice. A cleanup makes every known figure stale: they are forgotten until their source
// reports again. Used from the main thread.

#include <QHash>
#include <QObject>
#include <QString>

class FoundCaches : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The largest figure a source reported since the last cleanup; 0 when none is known.
    qint64 bytes() const { return m_bytes; }

    // `source`'s latest total (a negative one counts as nothing found), replacing its earlier one.
    void report(const QString& source, qint64 bytes);
    // Something was cleaned: no figure known until a source reports again.
    void forgetAll();

signals:
    // The figure shown changed.
    void changed();

private:
    void settle();

    QHash<QString, qint64> m_bySource;
    qint64 m_bytes = 0;
};
