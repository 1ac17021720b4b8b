// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tools hub's header: the title and the catalogue count, the search box (with its clear
// button while it holds text) and the row of category chips.

#include <QWidget>

class AllToolsHubModel;
class QLineEdit;
class QAbstractButton;

class HubHeader : public QWidget {
    Q_OBJECT

public:
    HubHeader(AllToolsHubModel& model, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    QAbstractButton* clearButton() const { return m_clear; }
    QList<QAbstractButton*> chips() const { return m_chips; }

private:
    AllToolsHubModel& m_model;
    QLineEdit* m_search = nullptr;
    QAbstractButton* m_clear = nullptr;
    QList<QAbstractButton*> m_chips;
};
