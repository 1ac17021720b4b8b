// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thin bar above the section while the sidebar is hidden: show-sidebar, back and forward
// buttons on the left, the current section's symbol and title on the right.

#include <QWidget>

class AppState;
class SymbolButton;

class CollapsedSidebarBar : public QWidget {
    Q_OBJECT
public:
    explicit CollapsedSidebarBar(AppState& state, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppState& m_state;
    SymbolButton* m_back = nullptr;
    SymbolButton* m_forward = nullptr;
};
