// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sections pinned to the sidebar, in the user's order, kept in the user-defaults store.
// The first four show as favourites, the rest below them; the last pin cannot be taken away.

#include <QList>
#include <QObject>
#include <functional>

#include "shell/NavigationSection.h"
#include "style/Theme.h"

namespace platform {
class SettingsStore;
}

class PinnedSections : public QObject {
    Q_OBJECT
public:
    static constexpr const char* storageKey = "vellomar.pinned_sections_v3";

    struct Hooks {
        platform::SettingsStore* settings = nullptr;  // nullptr: nothing is stored
        std::function<void(Theme::SoundName)> play;
        std::function<void(const QString& title, const QString& message, bool isSuccess)> showToast;
    };

    explicit PinnedSections(Hooks hooks, QObject* parent = nullptr);

    QList<NavigationSection> sections() const { return m_pinned; }
    // Replaces the list as given; callers save it with save().
    void setSections(const QList<NavigationSection>& sections);
    QList<NavigationSection> top4() const;
    QList<NavigationSection> others() const;
    bool isPinned(NavigationSection section) const { return m_pinned.contains(section); }
    void togglePin(NavigationSection section);
    void pinToTop(NavigationSection section);
    void move(NavigationSection from, NavigationSection to);
    void move(const QList<int>& fromOffsets, int toOffset);
    void reorder(const QList<NavigationSection>& sections);
    void resetToDefaults();
    void load();
    void save();

signals:
    void changed();

private:
    // Announces the new order and stores it.
    void commit();

    Hooks m_hooks;
    QList<NavigationSection> m_pinned;
};
