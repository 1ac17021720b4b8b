#pragma once
// The startup-disk card at the top of the savings screen: free, used and total space, the share
// of capacity in use, the encryption line, the used-space bar split into fixed shares and the
// legend with the purgeable memory figure. Painted from the latest metrics snapshot.

#include <QString>
#include <QWidget>

struct StorageCardFigures {
    qint64 totalDiskBytes = 0;
    qint64 freeDiskBytes = 0;
    qint64 usedDiskBytes = 0;
    quint64 purgeableRamBytes = 0;
    QString fileVaultStatus;
    QString diskName;  // the volume's label; empty for none
};

class StorageCard : public QWidget {
    Q_OBJECT
public:
    explicit StorageCard(QWidget* parent = nullptr);
    void setFigures(const StorageCardFigures& figures);
    const StorageCardFigures& figures() const { return m_figures; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintFigures(QPainter& painter, const QRectF& area);
    void paintBar(QPainter& painter, const QRectF& area);
    void paintLegend(QPainter& painter, const QRectF& area);

    StorageCardFigures m_figures;
};
