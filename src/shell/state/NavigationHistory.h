// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The section on screen and the way back and forward through the sections shown before.
//
// A direct assignment (the Navigate menu, the savings screen) makes no history entry and plays no
// sound; navigateTo() does both. Going back first steps out of a level of the tool on screen when
// it has one (the disk lens's subfolders), before it leaves the section.

#include <QList>
#include <QObject>
#include <functional>

#include "shell/NavigationSection.h"
#include "style/Theme.h"

class ToolViewModel;

class NavigationHistory : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(Theme::SoundName)> play;
        // The tool a section shows (nullptr for none).
        std::function<ToolViewModel*(NavigationSection)> toolOf;
    };

    explicit NavigationHistory(Hooks hooks, QObject* parent = nullptr);

    NavigationSection currentSection() const { return m_current; }
    void setCurrentSection(NavigationSection section);
    QList<NavigationSection> history() const { return m_history; }
    qint64 index() const { return m_index; }
    bool canGoBack() const;
    bool canGoForward() const;

    void navigateTo(NavigationSection section);
    void navigateBack();
    void navigateForward();

signals:
    void currentSectionChanged();
    void historyChanged();
    void canGoBackChanged();
    void canGoForwardChanged();

private:
    bool toolCanStepBack() const;
    void setSectionFromHistory(NavigationSection section);
    void play(Theme::SoundName sound);

    Hooks m_hooks;
    NavigationSection m_current = NavigationSection::smartScan;
    QList<NavigationSection> m_history{NavigationSection::smartScan};
    qint64 m_index = 0;
};
