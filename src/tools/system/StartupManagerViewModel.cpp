#include "tools/system/StartupManagerViewModel.h"

#include "shell/AppState.h"
#include "tools/system/AppStateOutcomes.h"
#include "toolkit/MainThreadHandoff.h"

StartupManagerViewModel::Dependencies StartupManagerViewModel::Dependencies::standard() {
    Dependencies deps;
    deps.scan = [] { return StartupManagerService::shared().scanStartupItems(); };
    deps.toggle = [](const StartupItem& item, bool enable) {
        return StartupManagerService::shared().toggleStartupItem(item, enable);
    };
    deps.showToast = AppStateOutcomes::toast();
    deps.playSound = AppStateOutcomes::sound();
    return deps;
}

StartupManagerViewModel::StartupManagerViewModel(QObject* parent)
    : StartupManagerViewModel(Dependencies::standard(), parent) {}

StartupManagerViewModel::StartupManagerViewModel(Dependencies dependencies, QObject* parent)
    : ToolViewModel(parent), m_deps(std::move(dependencies)) {}

void StartupManagerViewModel::setSearchQuery(const QString& query) {
    if (query == m_searchQuery) return;
    m_searchQuery = query;
    emit searchQueryChanged();
    emit itemsChanged();
}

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

void StartupManagerViewModel::play(Theme::SoundName sound) const {
    if (m_deps.playSound) m_deps.playSound(sound);
}

void StartupManagerViewModel::loadStartupItems() {
    if (m_runningScans++ == 0) emit isLoadingChanged();
    runOffMainThread(
        this, [scan = m_deps.scan] { return scan(); },
        [this](QList<StartupItem> found) {
            m_items = std::move(found);
            m_lastScannedDate = QDateTime::currentDateTime();
            --m_runningScans;
            emit itemsChanged();
            emit lastScannedDateChanged();
            emit isLoadingChanged();
            play(Theme::SoundName::pop);
        });
}

QString StartupManagerViewModel::switchedMessage(const QString& name, bool nowEnabled) {
    return name + " will " + (nowEnabled ? "now" : "no longer") + " launch automatically on login.";
}

void StartupManagerViewModel::toggleItem(const StartupItem& item) {
    const bool wasEnabled = item.isEnabled;
    struct Outcome {
        std::optional<StartupSwitchError> error;
        std::optional<QList<StartupItem>> rescanned;
    };
    // After a switch the entries are read again, so the list shows the files as the switch left
    // them (a renamed or newly copied file has another path, and a second switch acts on that).
    runOffMainThread(
        this,
        [toggle = m_deps.toggle, scan = m_deps.scan, item, wasEnabled] {
            Outcome outcome{toggle(item, !wasEnabled), std::nullopt};
            if (!outcome.error && scan) outcome.rescanned = scan();
            return outcome;
        },
        [this, item, wasEnabled](Outcome outcome) {
            if (outcome.error) {
                m_deps.showToast("Permission / Action Failed", outcome.error->message, false);
                play(Theme::SoundName::error);
                emit toggleFinished();
                return;
            }
            if (outcome.rescanned) {
                m_items = std::move(*outcome.rescanned);
            } else {
                for (StartupItem& listed : m_items)
                    if (listed.id == item.id) listed.isEnabled = !wasEnabled;
            }
            emit itemsChanged();
            m_lastScannedDate = QDateTime::currentDateTime();
            emit lastScannedDateChanged();
            play(wasEnabled ? Theme::SoundName::delete_ : Theme::SoundName::pop);
            m_deps.showToast(wasEnabled ? "Startup Disabled" : "Startup Enabled", switchedMessage(item.name, !wasEnabled),
                             true);
            emit toggleFinished();
        });
}

// --- The shell's commands ---------------------------------------------------------------------

void StartupManagerViewModel::scanOrRefresh() { loadStartupItems(); }
