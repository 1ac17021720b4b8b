// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/StartupManagerViewModel.h"

#include "shell/AppState.h"
#include "core/PathText.h"
#include "core/MainThreadHandoff.h"

#include <QHash>
#include <QSet>

// The standard dependencies scan and switch through the shared StartupManagerService, and use the
// standard tool services.
StartupManagerViewModel::Dependencies StartupManagerViewModel::Dependencies::standard() {
    Dependencies deps;
    deps.scan = [] { return StartupManagerService::shared().scanStartupItems(); };
    deps.toggle = [](const StartupItem& item, bool enable) {
        return StartupManagerService::shared().toggleStartupItem(item, enable);
    };
    deps.services = ToolServices::standard();
    return deps;
}

StartupManagerViewModel::StartupManagerViewModel(QObject* parent)
    : StartupManagerViewModel(Dependencies::standard(), parent) {}

StartupManagerViewModel::StartupManagerViewModel(Dependencies dependencies, QObject* parent)
    : ToolViewModel(parent), m_deps(std::move(dependencies)) {}

// An unchanged query returns without signals. A new one also emits itemsChanged, so the view
// re-syncs its rows against the new filter.
void StartupManagerViewModel::setSearchQuery(const QString& query) {
    if (query == m_searchQuery) return;
    m_searchQuery = query;
    emit searchQueryChanged();
    emit itemsChanged();
}

// A blank or whitespace-only query shows every item. Any other query keeps the items whose name or
// path contains it, ignoring case.
QList<StartupItem> StartupManagerViewModel::filteredItems() const {
    if (m_searchQuery.trimmed().isEmpty()) return m_items;
    QList<StartupItem> shown;
    for (const StartupItem& item : m_items)
        if (item.name.contains(m_searchQuery, Qt::CaseInsensitive) || item.path.contains(m_searchQuery, Qt::CaseInsensitive))
            shown << item;
    return shown;
}

int StartupManagerViewModel::enabledCount() const {
    return int(std::count_if(m_items.begin(), m_items.end(), [](const StartupItem& i) { return i.isEnabled; }));
}

// The worker closure captures only a copy of the scan function, not the view model. On completion,
// the found list replaces the items, the scan time is stamped and a sound plays.
void StartupManagerViewModel::loadStartupItems() {
    m_scans.run([scan = m_deps.scan] { return scan(); },
                [this](QList<StartupItem> found) {
                    m_items = std::move(found);
                    m_lastScannedDate = QDateTime::currentDateTime();
                    emit itemsChanged();
                    emit lastScannedDateChanged();
                    m_deps.services.play(Theme::SoundName::pop);
                });
}

// Maps each rescanned key to its index, then walks `shown` in order and takes each still-found
// entry's rescanned state once. Rescanned entries not yet placed follow at the end. Example: shown
// [A, B, C] and rescanned [C', D, A'] give [A', C', D]; B is dropped. If `rescanned` repeats a
// key, the later index is the one kept.
QList<StartupItem> StartupManagerViewModel::keptInPlace(const QList<StartupItem>& shown,
                                                         const QList<StartupItem>& rescanned) {
    QHash<QString, qsizetype> found;
    for (qsizetype i = 0; i < rescanned.size(); ++i) found.insert(rescanned[i].entryKey(), i);
    QList<StartupItem> kept;
    QSet<QString> placed;
    for (const StartupItem& item : shown) {
        const QString key = item.entryKey();
        const auto at = found.constFind(key);
        if (at == found.constEnd() || placed.contains(key)) continue;
        kept << rescanned[*at];
        placed.insert(key);
    }
    for (const StartupItem& item : rescanned)
        if (!placed.contains(item.entryKey())) {
            kept << item;
            placed.insert(item.entryKey());
        }
    return kept;
}

// With name "Foo" and nowEnabled true, this gives "Foo will now launch automatically on login."
// The name is formatted by PathText::inSentence.
QString StartupManagerViewModel::switchedMessage(const QString& name, bool nowEnabled) {
    return PathText::inSentence(name) + " will " + (nowEnabled ? "now" : "no longer") + " launch automatically on login.";
}

// The worker gets copies of the item and of both functions. It switches the entry to the opposite
// of its state at click time. It rescans only when the switch succeeded and a scan function
// exists.
void StartupManagerViewModel::toggleItem(const StartupItem& item) {
    const bool wasEnabled = item.isEnabled;
    struct Outcome {
        std::optional<StartupSwitchError> error;
        std::optional<QList<StartupItem>> rescanned;
    };
    // After a switch the entries are read again, so the list shows the files as the switch left
    // them (a renamed or newly copied file has another path, and a second switch acts on that);
    // the rows keep their places.
    runOffMainThread(
        this,
        [toggle = m_deps.toggle, scan = m_deps.scan, item, wasEnabled] {
            Outcome outcome{toggle(item, !wasEnabled), std::nullopt};
            if (!outcome.error && scan) outcome.rescanned = scan();
            return outcome;
        },
        [this, item, wasEnabled](Outcome outcome) {
            // On failure the items stay as they were. toggleFinished still fires, so the view
            // redraws the switch from the unchanged item.
            if (outcome.error) {
                m_deps.services.announce("Permission / Action Failed", outcome.error->message(), false);
                emit toggleFinished();
                return;
            }
            // With a rescan, the list takes the files' new state while keeping its order. Without
            // one, only the entries with the item's id get the flipped state.
            if (outcome.rescanned) {
                m_items = keptInPlace(m_items, *outcome.rescanned);
            } else {
                for (StartupItem& listed : m_items)
                    if (listed.id == item.id) listed.isEnabled = !wasEnabled;
            }
            emit itemsChanged();
            m_lastScannedDate = QDateTime::currentDateTime();
            emit lastScannedDateChanged();
            // The sound and the toast depend on the direction: turning off plays the delete sound,
            // turning on plays the pop sound.
            m_deps.services.play(wasEnabled ? Theme::SoundName::delete_ : Theme::SoundName::pop);
            m_deps.services.toast(wasEnabled ? "Startup Disabled" : "Startup Enabled", switchedMessage(item.name, !wasEnabled),
                             true);
            emit toggleFinished();
        });
}

// --- The shell's commands ---------------------------------------------------------------------

void StartupManagerViewModel::scanOrRefresh() { loadStartupItems(); }
