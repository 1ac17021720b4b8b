// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One lifetime pillar of the savings screen: an icon tile, the figure, its label, a thin progress
// bar and a subtext, on the panel surface.

#include <QWidget>

#include "tools/savings/SavingsRules.h"

class AnimatedShare;

class StatPillar : public QWidget {
    Q_OBJECT
public:
    explicit StatPillar(QWidget* parent = nullptr);
    void setPillar(const SavingsRules::Pillar& pillar);
    const SavingsRules::Pillar& pillar() const { return m_pillar; }
    // The bar's drawn width for a column `width` wide (at least 2 points).
    static double barWidth(double progress, double width);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SavingsRules::Pillar m_pillar;
    AnimatedShare* m_progress;
};
