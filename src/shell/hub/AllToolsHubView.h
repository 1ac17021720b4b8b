// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tools hub screen (the "All Tools" section): the header with the search box and category
// chips, a divider, and a scrolling two-column grid of the cards the filter lets through.

#include <QList>
#include <QWidget>

#include "shell/hub/AllToolsHubModel.h"

class AppState;
class FittedLabel;
class HubHeader;
class QGridLayout;
class ToolGridCard;

class AllToolsHubView : public QWidget {
    Q_OBJECT

public:
    explicit AllToolsHubView(AppState& state, QWidget* parent = nullptr);
    // The screen the main window shows for the hub, observing the shared application state.
    explicit AllToolsHubView(QWidget* parent = nullptr);

    AllToolsHubModel& model() { return m_model; }
    HubHeader* header() const { return m_header; }
    // The cards on show, in grid order.
    QList<ToolGridCard*> visibleCards() const;
    // The sentence shown in place of the grid when no card matches (hidden otherwise).
    FittedLabel* noMatchLabel() const { return m_noMatch; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutCards();
    void applyColors();

    AllToolsHubModel m_model;
    HubHeader* m_header = nullptr;
    QGridLayout* m_grid = nullptr;
    FittedLabel* m_noMatch = nullptr;
    QList<ToolGridCard*> m_cards;  // one per catalogue entry, in catalogue order
};

// Makes the main window show the hub for its section (called with the tools' registrations).
void registerToolsHub();
