// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixture home for the catalogue scans: folders created on demand, sizes chosen per path, and a
// guard stand-in that refuses the paths a test names.

#include <QHash>
#include <QSet>
#include <QString>

#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "toolkit/CatalogueSupport.h"

namespace cleanertest {

class FixtureHome {
public:
    QString home() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir / relative; }

    // Creates the folder and makes the size function report `bytes` for it.
    QString folder(const QString& relative, qint64 bytes) {
        const QString full = m_dir.makeDir(relative);
        m_sizes[full] = bytes;
        return full;
    }
    QString file(const QString& relative, qint64 bytes) {
        const QString full = m_dir.writeFile(relative, 1);
        m_sizes[full] = bytes;
        return full;
    }
    void refuse(const QString& relative) { m_refused.insert(path(relative)); }

    catalogue::Admission admission() const {
        return [this](const QString& p) {
            ++m_guardCalls;
            return !m_refused.contains(p);
        };
    }
    catalogue::SizeFunction sizes() const {
        return [this](const QString& p, int) { return m_sizes.value(p, 0); };
    }
    std::function<qint64(const QString&)> measure() const {
        return [this](const QString& p) { return m_sizes.value(p, 0); };
    }
    int guardCalls() const { return m_guardCalls; }

private:
    testenv::ScratchDir m_dir;
    QHash<QString, qint64> m_sizes;
    QSet<QString> m_refused;
    mutable int m_guardCalls = 0;
};

}  // namespace cleanertest
