// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The startup-disk card at the top of the savings screen: free, used and total space, the share
// of capacity in use, the encryption line, the used-space bar split by what was measured and the
// legend. Only disk figures: memory is no part of a disk. Painted from the latest metrics snapshot.

#include <QString>
#include <QWidget>

#include "tools/savings/SavingsRules.h"

#include "monitoring/DiskSpace.h"

struct StorageCardFigures {
    DiskSpace disk;
    qint64 applicationsBytes = 0;  // the installed applications' size on this volume; 0: not measured yet
    qint64 cachesBytes = 0;        // the caches the last scans found on this volume; 0: not measured yet
    QString fileVaultStatus;
    QString diskName;  // the volume's label; empty for none
};

class StorageCard : public QWidget {
    Q_OBJECT
public:
    explicit StorageCard(QWidget* parent = nullptr);
    void setFigures(const StorageCardFigures& figures);
    const StorageCardFigures& figures() const { return m_figures; }
    // The parts the bar and its legend show.
    QList<SavingsRules::UsedPart> usedParts() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintFigures(QPainter& painter, const QRectF& area);
    void paintBar(QPainter& painter, const QRectF& area);
    void paintLegend(QPainter& painter, const QRectF& area);

    StorageCardFigures m_figures;
};
