// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One card of the "Reclamation by Category" grid: the category's tile, name, share of the total
// savings, its bytes and a share bar, on the inner card surface.

#include <QWidget>

class AnimatedShare;

class CategoryCard : public QWidget {
    Q_OBJECT
public:
    explicit CategoryCard(QWidget* parent = nullptr);
    void setEntry(const QString& name, qint64 bytes, qint64 totalBytes);
    QString name() const { return m_name; }
    // The bar's drawn width for a card content `width` wide (at least 6 points).
    static double barWidth(double barShare, double width);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    qint64 m_bytes = 0;
    qint64 m_total = 1;
    AnimatedShare* m_bar;
};
