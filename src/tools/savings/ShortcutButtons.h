// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The savings screen's two kinds of shortcut into a tool: the small header button of the category
// panel and the larger tool card shown while nothing has been cleaned yet. Both are painted
// buttons; what a press does is the owner's.

#include <QAbstractButton>

#include "tools/savings/SavingsRules.h"

// A painted button that leads to the tool of its shortcut; it carries the shortcut's title as its
// text and the pointing hand.
class ShortcutButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ShortcutButton(const SavingsRules::Shortcut& shortcut, QWidget* parent = nullptr);
    const SavingsRules::Shortcut& shortcut() const { return m_shortcut; }

private:
    SavingsRules::Shortcut m_shortcut;
};

class QuickNavButton : public ShortcutButton {
    Q_OBJECT
public:
    explicit QuickNavButton(const SavingsRules::Shortcut& shortcut, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ProactiveToolCard : public ShortcutButton {
    Q_OBJECT
public:
    explicit ProactiveToolCard(const SavingsRules::Shortcut& shortcut, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
