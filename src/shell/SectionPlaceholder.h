// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a section shows until its tool's screen is registered: its symbol and its title, centred.

#include <QWidget>

#include "shell/NavigationSection.h"

class SectionPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit SectionPlaceholder(const QString& symbol, const QString& title, QWidget* parent = nullptr);
    SectionPlaceholder(NavigationSection section, QWidget* parent = nullptr);
    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_title;
};
