// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One card of the tools hub: the tool's icon tile, title with its badge, subtitle and a pin
// button. Clicking the card opens the tool; clicking the pin pins or unpins it and nothing else.

#include <QAbstractButton>
#include <QVariantAnimation>

#include "shell/hub/ToolCatalogue.h"

class AllToolsHubModel;
class QGraphicsDropShadowEffect;

class ToolGridCard : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kHeight = 74;

    ToolGridCard(const ToolCardItem& tool, AllToolsHubModel& model, QWidget* parent = nullptr);

    const ToolCardItem& tool() const { return m_tool; }
    QAbstractButton* pinButton() const { return m_pin; }
    double hoverProgress() const { return m_hover; }

    QSize sizeHint() const override { return {320, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    ToolCardItem m_tool;
    AllToolsHubModel& m_model;
    QAbstractButton* m_pin;
    QGraphicsDropShadowEffect* m_shadow;
    QVariantAnimation m_hoverAnimation;
    double m_hover = 0.0;
};
