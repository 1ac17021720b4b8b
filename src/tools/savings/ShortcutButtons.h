#pragma once
// The savings screen's two kinds of shortcut into a tool: the small header button of the category
// panel and the larger tool card shown while nothing has been cleaned yet. Both are painted
// buttons; what a press does is the owner's.

#include <QAbstractButton>

#include "tools/savings/SavingsRules.h"

class QuickNavButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit QuickNavButton(const SavingsRules::Shortcut& shortcut, QWidget* parent = nullptr);
    const SavingsRules::Shortcut& shortcut() const { return m_shortcut; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SavingsRules::Shortcut m_shortcut;
};

class ProactiveToolCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit ProactiveToolCard(const SavingsRules::Shortcut& shortcut, QWidget* parent = nullptr);
    const SavingsRules::Shortcut& shortcut() const { return m_shortcut; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SavingsRules::Shortcut m_shortcut;
};
