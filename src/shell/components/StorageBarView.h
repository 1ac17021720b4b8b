// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// StorageBarView: a used-of-total capacity bar whose fill warns as it fills — blue, then amber
// above 70 %, then rose above 85 %. A change of the figures springs the bar to its new width.

#include <QVariantAnimation>
#include <QWidget>

#include "style/Theme.h"

// The filled fraction: used / total within 0...1; 0 when the total is below 1 byte.
double storageFraction(qint64 usedBytes, qint64 totalBytes);
// The fill for a fraction (thresholds are strict: exactly 0.7 is blue, exactly 0.85 amber).
const Theme::Gradient& storageFill(double fraction);

class StorageBarView : public QWidget {
    Q_OBJECT

public:
    StorageBarView(qint64 usedBytes, qint64 totalBytes, qreal height, QWidget* parent = nullptr);

    void setBytes(qint64 usedBytes, qint64 totalBytes);
    qint64 usedBytes() const { return m_used; }
    qint64 totalBytes() const { return m_total; }
    double fraction() const { return storageFraction(m_used, m_total); }
    // The fraction being drawn (follows the spring).
    double displayedFraction() const { return m_displayed; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qint64 m_used;
    qint64 m_total;
    qreal m_height;
    double m_displayed;
    QVariantAnimation m_animation;
};
