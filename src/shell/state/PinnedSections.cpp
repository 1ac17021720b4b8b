// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/state/PinnedSections.h"

#include <algorithm>

#include "platform/SettingsStore.h"

PinnedSections::PinnedSections(Hooks hooks, QObject* parent) : QObject(parent), m_hooks(std::move(hooks)) {}

void PinnedSections::setSections(const QList<NavigationSection>& sections) {
    m_pinned = sections;
    // Announces the change without storing it, unlike the other edits, which go through commit().
    emit changed();
}

// With fewer than five pins, all of them are favourites and others() is empty; from five on, the
// split is at index 4.
QList<NavigationSection> PinnedSections::top4() const { return m_pinned.size() < 5 ? m_pinned : m_pinned.mid(0, 4); }

QList<NavigationSection> PinnedSections::others() const {
    return m_pinned.size() < 5 ? QList<NavigationSection>{} : m_pinned.mid(4);
}

void PinnedSections::commit() {
    emit changed();
    save();
}

void PinnedSections::togglePin(NavigationSection section) {
    const qsizetype at = m_pinned.indexOf(section);
    if (at >= 0) {
        // Refusing to remove the only pin returns before commit(), so nothing is emitted or saved.
        if (m_pinned.size() < 2) return;  // the last pin stays
        m_pinned.removeAt(at);
    } else {
        // A new pin goes last, so with four or more already pinned it shows under the favourites.
        m_pinned.append(section);
    }
    commit();
}

void PinnedSections::pinToTop(NavigationSection section) {
    // Removing before prepending moves an already pinned section to the front without a duplicate,
    // and pins one that was not pinned.
    m_pinned.removeAll(section);
    m_pinned.prepend(section);
    commit();
}

void PinnedSections::move(NavigationSection from, NavigationSection to) {
    const qsizetype i = m_pinned.indexOf(from);
    const qsizetype j = m_pinned.indexOf(to);
    // Both sections must be pinned and distinct; otherwise nothing is emitted, saved or played.
    if (i < 0 || j < 0 || i == j) return;
    m_pinned.removeAt(i);
    // Inserting at the index `to` had before removal puts `from` after `to` when it moves down and
    // before it when it moves up. For example, [A, B, C, D] with move(A, C) gives [B, C, A, D],
    // while move(D, B) gives [A, D, B, C].
    m_pinned.insert(j, from);
    commit();
    if (m_hooks.play) m_hooks.play(Theme::SoundName::pop);
}

void PinnedSections::move(const QList<int>& fromOffsets, int toOffset) {
    QList<int> offsets;
    for (int o : fromOffsets)
        if (o >= 0 && o < m_pinned.size() && !offsets.contains(o)) offsets << o;
    std::sort(offsets.begin(), offsets.end());
    if (offsets.isEmpty()) return;
    QList<NavigationSection> moved;
    QList<NavigationSection> rest;
    // The destination is a gap between entries, from 0 (before the first) to size() (after the
    // last).
    int destination = qBound(0, toOffset, int(m_pinned.size()));
    int before = 0;  // moved entries that stood before the destination
    for (int k = 0; k < m_pinned.size(); ++k) {
        if (offsets.contains(k)) {
            moved << m_pinned[k];
            if (k < destination) ++before;
        } else {
            rest << m_pinned[k];
        }
    }
    // The destination shifts left by the moved entries that stood before it. For example, [A, B,
    // C, D, E] with offsets {0, 1} and toOffset 4: rest is [C, D, E], destination 4 - 2 = 2,
    // result [C, D, A, B, E].
    destination -= before;
    for (int k = 0; k < moved.size(); ++k) rest.insert(destination + k, moved[k]);
    m_pinned = rest;
    commit();
}

void PinnedSections::reorder(const QList<NavigationSection>& sections) {
    m_pinned = sections;
    // Taken as given, with no removal of duplicates or fallback for an empty list, unlike load().
    commit();
}

void PinnedSections::resetToDefaults() {
    m_pinned = NavigationSections::defaultPinned();
    commit();
    if (m_hooks.showToast)
        m_hooks.showToast(QStringLiteral("Sidebar Reset"), QStringLiteral("Restored default Favorites and pinned tools."),
                          true);
}

// Stored as the sections' raw names, in order, under storageKey; without a settings store, nothing
// is written.
void PinnedSections::save() {
    if (!m_hooks.settings) return;
    QStringList raw;
    for (NavigationSection s : m_pinned) raw << NavigationSections::rawValue(s);
    m_hooks.settings->setStringList(QString::fromLatin1(storageKey), raw);
}

void PinnedSections::load() {
    QList<NavigationSection> loaded;
    if (m_hooks.settings) {
        if (const auto stored = m_hooks.settings->stringListValue(QString::fromLatin1(storageKey))) {
            for (const QString& raw : *stored) {
                // Unknown names are dropped and a section listed twice keeps its first place.
                const auto section = NavigationSections::fromRawValue(raw);
                // An unknown name gives no section and is skipped.
                if (section && !loaded.contains(*section)) loaded << *section;
            }
        }
    }
    // A missing key, or a stored list in which no name is known, yields the default pins. Loading
    // emits changed but does not write anything back.
    m_pinned = loaded.isEmpty() ? NavigationSections::defaultPinned() : loaded;
    emit changed();
}
