// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/UninstallerViewModel.h"

#include "toolkit/CleanSentences.h"
#include "style/Formatters.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>

#include "platform/Symbols.h"
#include "core/IgnoreListAnnouncer.h"
#include "core/MainThreadHandoff.h"
#include "core/PathText.h"
#include "toolkit/RecordedRemoval.h"
#include "toolkit/SelectableList.h"
#include "tools/uninstaller/UninstallerTexts.h"

namespace {

const QString kCategory = QStringLiteral("App Uninstaller");

struct LoadOutput {
    QList<InstalledAppInfo> apps;
    QList<ScannedItem> orphans;
};

}  // namespace

UninstallerViewModel::UninstallerViewModel(QObject* parent) : UninstallerViewModel(Dependencies::standard(), parent) {}

UninstallerViewModel::UninstallerViewModel(Dependencies dependencies, QObject* parent)
    : ToolViewModel(parent), m_deps(std::move(dependencies)) {
    connect(&IgnoreListAnnouncer::shared(), &IgnoreListAnnouncer::ignoreListChanged, this, [this] {
        recheckLeftovers();
        // A load under way lists by the former ignore list: its leftovers are judged once it publishes.
        if (isLoading()) m_recheckOnPublish = true;
    });
}

void UninstallerViewModel::recheckLeftovers() {
    if (!m_deps.leftoversRefusedNow) return;
    QStringList listed = recheck::pathsOf(m_orphans);
    for (const InstalledAppInfo& app : std::as_const(m_apps)) listed << recheck::pathsOf(app.leftovers);
    if (listed.isEmpty()) return;
    const quint64 published = m_published;
    // Judging reads the disk (links, mounts on the way): a worker's job, which removes nothing.
    runOffMainThread(
        this, [refusedNow = m_deps.leftoversRefusedNow, listed] { return refusedNow(listed); },
        [this, listed, published](const recheck::Refusals& refused) {
            if (published != m_published) return;  // a newer list was made by the ignore list as it is
            // Leftovers are said kept as the load says them.
            const recheck::Keeping<ScannedItem> how = recheck::scannedItems(QStringLiteral("Kept: "));
            bool changed = recheck::applyTo(m_orphans, listed, refused, m_keptByRecheck, how);
            for (InstalledAppInfo& app : m_apps) {
                if (!recheck::applyTo(app.leftovers, listed, refused, m_keptByRecheck, how)) continue;
                changed = true;
                // The inspector shows a copy; the ticks it shows must be the ones the uninstall uses.
                if (m_selectedApp && m_selectedApp->id == app.id) {
                    m_selectedApp->leftovers = app.leftovers;
                    emit selectedAppChanged();
                }
            }
            if (changed) emit listChanged();
        });
}

void UninstallerViewModel::play(Theme::SoundName sound) const {
    m_deps.services.play(sound);
}

void UninstallerViewModel::setSearchQuery(const QString& query) {
    if (query == m_searchQuery) return;
    m_searchQuery = query;
    emit listChanged();
}

void UninstallerViewModel::setAppFilter(AppFilterCategory filter) {
    if (filter == m_appFilter) return;
    m_appFilter = filter;
    emit listChanged();
}

void UninstallerViewModel::setActiveInspectorTab(AppInspectorTab tab) {
    if (tab == m_activeTab) return;
    m_activeTab = tab;
    emit activeInspectorTabChanged();
}

void UninstallerViewModel::setSelectedApp(const std::optional<InstalledAppInfo>& app) {
    m_selectedApp = app;
    emit selectedAppChanged();
}

QList<InstalledAppInfo> UninstallerViewModel::filteredApps() const {
    QList<InstalledAppInfo> shown;
    for (const InstalledAppInfo& app : m_apps) {
        if (!AppFilterCategories::admits(m_appFilter, app)) continue;
        if (!m_searchQuery.isEmpty()) {
            const bool byName = app.name.contains(m_searchQuery, Qt::CaseInsensitive);
            const bool byId = app.bundleIdentifier && app.bundleIdentifier->contains(m_searchQuery, Qt::CaseInsensitive);
            if (!byName && !byId) continue;
        }
        shown << app;
    }
    return shown;
}

int UninstallerViewModel::selectedAppsCount() const {
    QList<InstalledAppInfo> ticked;
    for (const InstalledAppInfo& app : filteredApps())
        if (app.isSelected) ticked << app;
    return int(removalsOf(ticked).size());
}

bool UninstallerViewModel::isAllAppsSelected() const {
    const QList<InstalledAppInfo> shown = filteredApps();
    return !shown.isEmpty() && std::all_of(shown.begin(), shown.end(), [](const InstalledAppInfo& a) { return a.isSelected; });
}

qint64 UninstallerViewModel::removableBytes(const InstalledAppInfo& app) { return app.appSize + app.selectedLeftoversSize(); }

UninstallPlan UninstallerViewModel::planOf(const InstalledAppInfo& app) const {
    return m_deps.plan ? m_deps.plan(app) : planRemoval(app, QString());
}

InstalledAppInfo UninstallerViewModel::asListedNow(const InstalledAppInfo& app) const {
    InstalledAppInfo now = app;
    for (const InstalledAppInfo& listed : m_apps) {
        if (listed.id != app.id) continue;
        now.isRunning = listed.isRunning;
        // Only a leftover kept since is taken from the list: a copy never gains a tick from it.
        for (ScannedItem& item : now.leftovers)
            for (const ScannedItem& mine : listed.leftovers)
                if (mine.path == item.path && mine.isKept()) item = mine;
    }
    return now;
}

namespace {

// The application itself as its question names it among what goes: what its removal frees, and
// whether that is the program or only a user's launcher; nothing when nothing of it can go.
QList<IrreversibleQuestions::QuestionEntry> programGoing(const InstalledAppInfo& app, const UninstallPlan& plan) {
    if (plan.way == UninstallPlan::Way::none) return {};
    return {{app.name, app.appSize, plan.launcherOnly ? QStringLiteral("Its launcher") : QStringLiteral("The program")}};
}

}  // namespace

UninstallerTexts::Question UninstallerViewModel::uninstallQuestion(const InstalledAppInfo& app) const {
    // Whether it runs and which leftovers go as last seen (the check before the question looks
    // again), not as the copy the screen held when it asked.
    const InstalledAppInfo now = asListedNow(app);
    UninstallerTexts::Question question =
        UninstallerTexts::uninstallQuestion(app.name, planOf(now), m_deps.services.mode(), removableBytes(now));
    // What goes is said by what it holds, before the user says yes.
    if (const QString going = UninstallerTexts::goingLines(programGoing(now, planOf(now)), now.leftovers); !going.isEmpty())
        question.message += QStringLiteral("\n\n") + going;
    if (!m_keptBeforeAsking.isEmpty())
        question.message += QStringLiteral("\n\n") + UninstallerTexts::keptLeftoversLines(m_keptBeforeAsking);
    // A place whose listing could not be made is said, never passed over as holding nothing.
    if (!now.unlistedLeftoverPlaces.isEmpty())
        question.message += QStringLiteral("\n\n") + UninstallerTexts::unlistedPlacesLines(now.unlistedLeftoverPlaces);
    return question;
}

QList<RemovedFile> UninstallerViewModel::filesItsRemovalTakes(const InstalledAppInfo& app) const {
    return ::filesItsRemovalTakes(app, planOf(app));
}

QString UninstallerViewModel::batchQuestionMessage(const QStringList& refused) const {
    QList<std::pair<QString, UninstallPlan>> plans;
    QStringList unlisted;
    for (const InstalledAppInfo& app : selectedRemovals()) {
        plans.append({app.name, planOf(app)});
        for (const QString& note : app.unlistedLeftoverPlaces)
            if (!unlisted.contains(note)) unlisted << note;
    }
    const int orphans = int(std::count_if(m_orphans.begin(), m_orphans.end(), [](const ScannedItem& i) { return i.isSelected; }));
    QString message = UninstallerTexts::batchMessage(plans, orphans, m_deps.services.mode());
    // What goes is said by what it holds, as the single question says it: the applications, their
    // ticked leftovers (as last seen) and the ticked orphans.
    QList<IrreversibleQuestions::QuestionEntry> programs;
    QList<ScannedItem> leftovers;
    for (const InstalledAppInfo& app : selectedRemovals()) {
        const InstalledAppInfo now = asListedNow(app);
        programs += programGoing(now, planOf(now));
        leftovers += now.leftovers;
    }
    leftovers += m_orphans;
    if (const QString going = UninstallerTexts::goingLines(programs, leftovers); !going.isEmpty())
        message += QStringLiteral("\n\n") + going;
    if (!refused.isEmpty()) {
        QStringList lines{QString(), QStringLiteral("Not uninstalled, since their removal cannot go ahead:")};
        for (const QString& line : refused) lines << QStringLiteral("\u2022 ") + line;
        message += lines.join(u'\n');
    }
    if (!m_keptBeforeAsking.isEmpty())
        message += QStringLiteral("\n\n") + UninstallerTexts::keptLeftoversLines(m_keptBeforeAsking);
    if (!unlisted.isEmpty()) message += QStringLiteral("\n\n") + UninstallerTexts::unlistedPlacesLines(unlisted);
    return message;
}

namespace {

// `app` as one removal, naming the programs of the other launchers among `sameIdentity` (the
// launchers of its package): each is asked to quit with it.
InstalledAppInfo removalNamingOtherLaunchers(const InstalledAppInfo& app,
                                             const QList<const InstalledAppInfo*>& sameIdentity) {
    InstalledAppInfo removal = app;
    removal.otherLaunchers.clear();
    for (const InstalledAppInfo* other : sameIdentity)
        if (other->id != app.id)
            removal.otherLaunchers << LauncherProgram{other->name, other->executablePath, other->bundleURL,
                                                      other->bundleIdentifier, other->kind};
    return removal;
}

}  // namespace

InstalledAppInfo UninstallerViewModel::withOtherLaunchers(const InstalledAppInfo& app) const {
    const QString identity = app.removalIdentity();
    QList<const InstalledAppInfo*> sameIdentity;
    for (const InstalledAppInfo& other : m_apps)
        if (other.removalIdentity() == identity) sameIdentity << &other;
    return removalNamingOtherLaunchers(app, sameIdentity);
}

namespace {

// Joins `other` into the removal `removal`: named with it, its ticked leftovers going too, and the
// programs of its launchers asked to quit with the removal's own.
void joinRemoval(InstalledAppInfo& removal, const InstalledAppInfo& other) {
    removal.name += QStringLiteral(", ") + other.name;
    for (const ScannedItem& item : other.leftovers) {
        const bool known = std::any_of(removal.leftovers.begin(), removal.leftovers.end(),
                                       [&](const ScannedItem& mine) { return mine.path == item.path; });
        if (!known) removal.leftovers << item;
        else if (item.isSelected)
            for (ScannedItem& mine : removal.leftovers)
                if (mine.path == item.path) mine.isSelected = true;
    }
    for (const HeldBackLeftover& held : other.heldBackLeftovers)
        if (!removal.heldBackLeftovers.contains(held)) removal.heldBackLeftovers << held;
    auto named = [&](const QString& id, const QString& executable) {
        return std::any_of(removal.otherLaunchers.begin(), removal.otherLaunchers.end(), [&](const LauncherProgram& p) {
            return p.bundleIdentifier.value_or(QString()) == id && p.executablePath == executable;
        });
    };
    if (other.id != removal.id && !named(other.bundleIdentifier.value_or(QString()), other.executablePath))
        removal.otherLaunchers << LauncherProgram{other.name, other.executablePath, other.bundleURL, other.bundleIdentifier,
                                                  other.kind};
    for (const LauncherProgram& launcher : other.otherLaunchers)
        if (!named(launcher.bundleIdentifier.value_or(QString()), launcher.executablePath))
            removal.otherLaunchers << launcher;
}

// Joins the Debian removal `other` into `removal` when the two share a package: one removal of
// the packages of both, each package counted once.
bool joinSharedPackages(InstalledAppInfo& removal, const InstalledAppInfo& other) {
    if (removal.kind != InstallKind::debianPackage || other.kind != InstallKind::debianPackage) return false;
    const QStringList mine = removal.debianPackages();
    const QStringList theirs = other.debianPackages();
    if (std::none_of(theirs.begin(), theirs.end(), [&](const QString& p) { return mine.contains(p); })) return false;
    const qint64 separate = removal.appSize + other.appSize;
    joinRemoval(removal, other);
    for (const QString& package : theirs)
        if (!mine.contains(package)) removal.morePackages << package;
    for (auto size = other.packageSizes.cbegin(); size != other.packageSizes.cend(); ++size)
        removal.packageSizes.insert(size.key(), size.value());
    // The bytes of every package once; where a package's size is not known, the two as they were.
    const QStringList all = removal.debianPackages();
    if (std::all_of(all.begin(), all.end(), [&](const QString& p) { return removal.packageSizes.contains(p); })) {
        removal.appSize = 0;
        for (const QString& package : all) removal.appSize += removal.packageSizes.value(package);
    } else {
        removal.appSize = separate;
    }
    return true;
}

}  // namespace

QList<InstalledAppInfo> UninstallerViewModel::removalsOf(const QList<InstalledAppInfo>& ticked) const {
    // Each application's identity is worked out once: this runs with every tick, over every row.
    QHash<QString, QList<const InstalledAppInfo*>> launchersOf;
    for (const InstalledAppInfo& app : m_apps) launchersOf[app.removalIdentity()] << &app;
    QList<InstalledAppInfo> removals;
    QHash<QString, qsizetype> byIdentity;
    for (const InstalledAppInfo& app : ticked) {
        const QString identity = app.removalIdentity();
        if (!byIdentity.contains(identity)) {
            byIdentity.insert(identity, removals.size());
            removals << removalNamingOtherLaunchers(app, launchersOf.value(identity));
            continue;
        }
        // Another launcher of the same package: named with it, its ticked leftovers go too.
        joinRemoval(removals[byIdentity.value(identity)], app);
    }
    // Removals whose Debian packages overlap are one: the shared package is removed, named and
    // counted once, by one run of the package tool.
    for (qsizetype i = 0; i < removals.size(); ++i) {
        for (qsizetype j = i + 1; j < removals.size();) {
            if (joinSharedPackages(removals[i], removals[j])) {
                removals.removeAt(j);
                j = i + 1;  // the joined removal may now share a package with one passed over
            } else {
                ++j;
            }
        }
    }
    return removals;
}

QList<InstalledAppInfo> UninstallerViewModel::selectedRemovals() const {
    QList<InstalledAppInfo> ticked;
    for (const InstalledAppInfo& app : m_apps)
        if (app.isSelected) ticked << app;
    return removalsOf(ticked);
}

qint64 UninstallerViewModel::totalSelectedCleanableBytes() const {
    qint64 total = 0;
    for (const InstalledAppInfo& removal : selectedRemovals()) total += removableBytes(removal);
    for (const ScannedItem& item : m_orphans)
        if (item.isSelected) total += item.size;
    return total;
}

void UninstallerViewModel::selectAllApps(bool selected) {
    // Launchers of one package are ticked together: they are one removal.
    QSet<QString> visible;
    for (const InstalledAppInfo& app : filteredApps()) visible.insert(app.removalIdentity());
    for (InstalledAppInfo& app : m_apps)
        if (visible.contains(app.removalIdentity())) app.isSelected = selected;
    emit listChanged();
}

void UninstallerViewModel::selectAllOrphans(bool selected) {
    // One holding a credential is never ticked: removing it whole would take the credential.
    selection::setShown(m_orphans, m_orphans, selected);
    emit listChanged();
}

void UninstallerViewModel::updateApp(const QString& id, const std::function<void(InstalledAppInfo&)>& change) {
    for (InstalledAppInfo& app : m_apps) {
        if (app.id != id) continue;
        change(app);
        emit listChanged();
        return;
    }
}

void UninstallerViewModel::toggleAppSelection(const QString& id) {
    const auto found = std::find_if(m_apps.begin(), m_apps.end(), [&](const InstalledAppInfo& app) { return app.id == id; });
    if (found == m_apps.end()) return;
    // The other launchers of its package go with it, so their ticks follow.
    const bool selected = !found->isSelected;
    const QString identity = found->removalIdentity();
    for (InstalledAppInfo& app : m_apps)
        if (app.removalIdentity() == identity) app.isSelected = selected;
    emit listChanged();
}

void UninstallerViewModel::toggleLeftoverSelection(const QString& appId, const QString& leftoverId) {
    auto flip = [&](InstalledAppInfo& app) {
        for (ScannedItem& item : app.leftovers)
            if (item.id == leftoverId) item.isSelected = !item.isSelected && !item.isKept();
    };
    updateApp(appId, flip);
    // The inspector shows a copy; the tick it shows must be the one the uninstall uses.
    if (m_selectedApp && m_selectedApp->id == appId) {
        flip(*m_selectedApp);
        emit selectedAppChanged();
    }
}

void UninstallerViewModel::loadApps() { startLoad(); }

void UninstallerViewModel::startLoad(std::function<void()> afterPublish) {
    const quint64 generation = ++m_loadGeneration;
    if (m_runningLoads++ == 0) emit isLoadingChanged();
    // A listing of applications: removes nothing.
    runOffMainThread(
        this,
        [scanApps = m_deps.scanApps, scanOrphans = m_deps.scanOrphans] {
            LoadOutput output;
            output.apps = scanApps();
            output.orphans = scanOrphans(output.apps);
            return output;
        },
        [this, generation, afterPublish = std::move(afterPublish)](LoadOutput output) {
            const bool current = generation == m_loadGeneration;
            if (current) {
                m_apps = std::move(output.apps);
                m_orphans = std::move(output.orphans);
                m_selectedApp = m_apps.isEmpty() ? std::nullopt : std::optional<InstalledAppInfo>(m_apps.first());
                m_lastScannedDate = QDateTime::currentDateTime();
                ++m_published;
                m_keptByRecheck.clear();
                emit listChanged();
                emit selectedAppChanged();
            }
            if (--m_runningLoads == 0) emit isLoadingChanged();
            if (current) play(Theme::SoundName::pop);
            if (current && m_recheckOnPublish && !isLoading()) {
                m_recheckOnPublish = false;
                recheckLeftovers();
            }
            if (afterPublish) afterPublish();
        });
}

void UninstallerViewModel::setUninstalling(bool uninstalling, std::optional<QString> name) {
    const bool flagChanged = uninstalling != m_isUninstalling;
    const bool nameChanged = name != m_uninstallingAppName;
    m_isUninstalling = uninstalling;
    m_uninstallingAppName = std::move(name);
    if (flagChanged) emit isUninstallingChanged();
    if (nameChanged) emit uninstallingAppNameChanged();
}

void UninstallerViewModel::uninstallSelected(const platform::Consent& yes) {
    if (!yes.covers(platform::IrreversibleAct::uninstall)) return;
    auto batch = std::make_shared<Batch>();
    batch->apps = selectedRemovals();
    for (const ScannedItem& item : m_orphans)
        if (item.isSelected) batch->orphans << item;
    if (batch->apps.isEmpty() && batch->orphans.isEmpty()) return;
    if (m_isUninstalling) return;  // one uninstall at a time
    batch->mode = m_deps.services.mode();
    batch->yes = yes;
    batch->removal = RecordedRemoval::begin();
    setUninstalling(true, std::nullopt);
    uninstallNext(batch);
}

void UninstallerViewModel::uninstallNext(std::shared_ptr<Batch> batch) {
    if (!batch->apps.isEmpty()) {
        const InstalledAppInfo app = batch->apps.takeFirst();
        setUninstalling(true, app.name);
        runUninstall(app, batch->mode, *batch->yes, std::nullopt, batch->removal, [this, batch, app](UninstallResult result) {
            if (result.success) {
                batch->removed += UninstallerTexts::kindsIn(planOf(app));
                batch->freed += result.freedBytes;
                ++batch->successes;
                if (!result.note.isEmpty()) batch->notes << app.name + ": " + result.note;
                batch->keptLeftovers += int(result.keptLeftovers.size());
            } else {
                batch->failedNames << app.name;
            }
            uninstallNext(batch);
        });
        return;
    }
    if (!batch->orphans.isEmpty()) {
        setUninstalling(true, QStringLiteral("Leftover files"));
        const QList<ScannedItem> orphans = std::exchange(batch->orphans, {});
        const int selected = int(orphans.size());
        runRemovalPart(
            this, batch->removal, [remove = m_deps.removeOrphans, orphans, mode = batch->mode] { return remove(orphans, mode); },
            [this, batch, selected, orphans](CleanResult result) {
                batch->freed += result.freedBytes;
                batch->orphansRemoved = result.deletedCount;
                batch->removed.leftovers = batch->removed.leftovers || result.deletedCount > 0;
                batch->keptLeftovers += selected - result.deletedCount;
                // Each leftover file that stayed is named with why, as an application's are.
                CleanOutcome outcome;
                QStringList paths;
                for (const ScannedItem& orphan : orphans) paths << orphan.path;
                outcome.take(paths, result);
                if (const QString named = namedLeft(outcome); !named.isEmpty())
                    batch->notes << "Leftover files kept: " + named;
                finishBatch(batch);
            });
        return;
    }
    finishBatch(batch);
}

void UninstallerViewModel::finishBatch(std::shared_ptr<Batch> batch) {
    startLoad([this, batch] {
        setUninstalling(false, std::nullopt);
        const int items = batch->successes + batch->orphansRemoved;
        batch->removal->record([&] {
            if (batch->freed > 0)
                m_deps.services.record(kCategory, batch->freed, items,
                                       "Batch uninstalled " + Formatters::counted(items, "app", "apps") + " & residues",
                                       "shippingbox.fill"_sym);
        });
        auto toast =
            UninstallerTexts::batchToast(batch->mode, items, batch->freed, batch->failedNames, batch->keptLeftovers,
                                         batch->removed);
        toast.message = Formatters::withSentences(toast.message, batch->notes);
        m_deps.services.toast(toast.title, toast.message, toast.isSuccess);
        play(toast.isSuccess ? Theme::SoundName::hero : Theme::SoundName::error);
        emit uninstallFinished();
    });
}

void UninstallerViewModel::checkBeforeAsking(const QList<InstalledAppInfo>& apps,
                                             std::function<void(QStringList refused)> ask, bool orTickedOrphans) {
    if (m_checkingRemovals) return;
    // Every ticked leftover the question would name as going: the applications' and the orphans'.
    QStringList leftovers;
    for (const InstalledAppInfo& app : apps)
        for (const ScannedItem& item : asListedNow(app).leftovers)
            if (item.isSelected && !leftovers.contains(item.path)) leftovers << item.path;
    if (orTickedOrphans)
        for (const ScannedItem& item : std::as_const(m_orphans))
            if (item.isSelected && !leftovers.contains(item.path)) leftovers << item.path;
    if (apps.isEmpty() && leftovers.isEmpty()) return;
    m_keptBeforeAsking.clear();
    if (!m_deps.checkedPlan && !m_deps.leftoverObstacle) {
        ask({});
        return;
    }
    setChecking(true, apps);
    // A check of the removals and of what each ticked leftover holds: removes nothing.
    runOffMainThread(
        this,
        [checkedPlan = m_deps.checkedPlan, leftoverObstacle = m_deps.leftoverObstacle, apps, leftovers] {
            Checked checked;
            for (const InstalledAppInfo& app : apps) {
                if (!checkedPlan) break;
                const UninstallPlan plan = checkedPlan(app);
                if (plan.obstacle) checked.obstacles.insert(app.id, *plan.obstacle);
                checked.running.insert(app.id, plan.programRuns);
            }
            for (const QString& path : leftovers) {
                if (!leftoverObstacle) break;
                if (const auto why = leftoverObstacle(path)) checked.keptLeftovers.insert(path, *why);
            }
            return checked;
        },
        [this, apps, ask = std::move(ask), orTickedOrphans](Checked checked) {
            setChecking(false);
            // What cannot go whole is no longer offered as going: its tick and bytes go, its row
            // says why, and the question names it.
            for (auto it = checked.keptLeftovers.cbegin(); it != checked.keptLeftovers.cend(); ++it)
                m_keptBeforeAsking << it.value();
            m_keptBeforeAsking.sort();
            if (keepLeftovers(checked.keptLeftovers)) emit listChanged();
            const QHash<QString, QString>& obstacles = checked.obstacles;
            // A program found running (or ended) since the listing is shown so, and the question
            // says it is asked to quit.
            for (auto it = checked.running.cbegin(); it != checked.running.cend(); ++it) {
                const bool runs = it.value();
                const auto changed = std::find_if(m_apps.begin(), m_apps.end(), [&](const InstalledAppInfo& app) {
                    return app.id == it.key() && removalTakesTheProgram(app.kind) && app.isRunning != runs;
                });
                if (changed == m_apps.end()) continue;
                // Its count of processes follows, so that a running row never says 0 processes.
                const auto seen = [runs](InstalledAppInfo& app) {
                    app.isRunning = runs;
                    app.liveProcessCount = runs ? qMax(app.liveProcessCount, 1) : 0;
                };
                updateApp(it.key(), seen);
                if (m_selectedApp && m_selectedApp->id == it.key()) {
                    seen(*m_selectedApp);
                    emit selectedAppChanged();
                }
            }
            QStringList refused;
            QSet<QString> refusedIdentities;
            QSet<QString> refusedPackages;  // a removal joined from several launchers stands for each of them
            for (const InstalledAppInfo& app : apps) {
                if (!obstacles.contains(app.id)) continue;
                refused << PathText::inSentence(app.name) + QStringLiteral(": ") + obstacles.value(app.id);
                refusedIdentities.insert(app.removalIdentity());
                for (const QString& package : app.debianPackages()) refusedPackages.insert(package);
            }
            if (!refusedIdentities.isEmpty()) {
                // What cannot go is no longer offered as going: its tick, size and count go.
                for (InstalledAppInfo& app : m_apps) {
                    const QStringList packages = app.debianPackages();
                    const bool shares = std::any_of(packages.begin(), packages.end(),
                                                    [&](const QString& p) { return refusedPackages.contains(p); });
                    if (refusedIdentities.contains(app.removalIdentity()) || shares) app.isSelected = false;
                }
                emit listChanged();
            }
            const bool orphansLeft = orTickedOrphans && std::any_of(m_orphans.begin(), m_orphans.end(),
                                                                     [](const ScannedItem& item) { return item.isSelected; });
            if (refused.size() == apps.size() && !orphansLeft) {
                const auto toast = UninstallerTexts::refusedToast(refused + m_keptBeforeAsking);
                m_deps.services.toast(toast.title, toast.message, toast.isSuccess);
                play(Theme::SoundName::error);
                return;
            }
            ask(refused);
        });
}

bool UninstallerViewModel::keepLeftovers(const QHash<QString, QString>& why) {
    bool unticked = false;
    auto keep = [&](QList<ScannedItem>& items) {
        for (ScannedItem& item : items) {
            const auto found = why.constFind(item.path);
            if (found == why.cend()) continue;
            unticked = unticked || item.isSelected;
            item.isSelected = false;
            item.keptBecause = *found;
            item.detailNote = QStringLiteral("Kept: ") + *found;
        }
    };
    keep(m_orphans);
    for (InstalledAppInfo& app : m_apps) keep(app.leftovers);
    // The inspector shows a copy; the ticks it shows must be the ones the uninstall uses.
    if (m_selectedApp && !why.isEmpty()) {
        keep(m_selectedApp->leftovers);
        emit selectedAppChanged();
    }
    return unticked;
}

void UninstallerViewModel::setChecking(bool checking, const QList<InstalledAppInfo>& apps) {
    QStringList names;
    for (const InstalledAppInfo& app : apps) names << app.name;
    m_checkingLine = checking ? UninstallerTexts::checkingLine(names) : QString();
    if (checking == m_checkingRemovals) return;
    m_checkingRemovals = checking;
    emit isCheckingRemovalsChanged();
}

void UninstallerViewModel::uninstallSingleApp(const InstalledAppInfo& app, const platform::Consent& yes) {
    if (m_isUninstalling || !yes.covers(platform::IrreversibleAct::uninstall)) return;  // one uninstall at a time
    const DeletionMode mode = m_deps.services.mode();
    setUninstalling(true, app.name);
    const std::shared_ptr<RecordedRemoval> removal = RecordedRemoval::begin();
    // The screen's copy may predate the check before its question: what that check kept stays.
    const InstalledAppInfo now = asListedNow(app);
    runUninstall(withOtherLaunchers(now), mode, yes, std::nullopt, removal, [this, app = now, mode, removal](UninstallResult result) {
            startLoad([this, app, mode, result, removal] {
                setUninstalling(false, std::nullopt);
                removal->record([&] {
                    if (result.success)
                        m_deps.services.record(kCategory, result.freedBytes, 1,
                                               "Uninstalled " + app.name + " & support files", "shippingbox.fill"_sym);
                });
                auto toast = UninstallerTexts::singleToast(mode, app.name, result.success, result.freedBytes, result.error,
                                                           UninstallerTexts::kindsIn(planOf(app)));
                if (result.success) toast.message = Formatters::withSentences(toast.message, {result.note});
                // A ticked leftover that stayed is not a full success.
                if (!result.keptLeftovers.isEmpty()) toast.isSuccess = false;
                m_deps.services.toast(toast.title, toast.message, toast.isSuccess);
                play(toast.isSuccess ? Theme::SoundName::hero : Theme::SoundName::error);
                emit uninstallFinished();
            });
    });
}

void UninstallerViewModel::runUninstall(const InstalledAppInfo& app, DeletionMode mode, const platform::Consent& yes,
                                        const std::optional<platform::Consent>& forceYes,
                                        std::shared_ptr<RecordedRemoval> removal,
                                        std::function<void(UninstallResult)> done) {
    runRemovalPart(
        this, removal,
        [uninstall = m_deps.uninstall, forceUninstall = m_deps.forceUninstall, app, mode, yes, forceYes] {
            return forceYes ? forceUninstall(app, mode, yes, *forceYes) : uninstall(app, mode, yes);
        },
        [this, app, mode, yes, forced = forceYes.has_value(), removal, done](UninstallResult result) {
            // An application that did not quit is forced only when the user agrees: it may hold
            // unsaved work. Until the answer nothing of it is removed.
            if (result.stillRunning && !forced && m_deps.forceUninstall) {
                m_forceContinuation = [this, app, mode, yes, removal, done, result](std::optional<platform::Consent> forceYes) {
                    if (forceYes && forceYes->covers(platform::IrreversibleAct::signalProcess))
                        runUninstall(app, mode, yes, forceYes, removal, done);
                    else done(result);
                };
                emit forceQuitRequested(app.name);
                return;
            }
            done(result);
        });
}

void UninstallerViewModel::answerForceQuit(std::optional<platform::Consent> forceYes) {
    auto continuation = std::exchange(m_forceContinuation, {});
    if (continuation) continuation(forceYes);
}

// --- The shell's commands ---------------------------------------------------------------------

void UninstallerViewModel::selectAll() { selectAllApps(!isAllAppsSelected()); }

void UninstallerViewModel::deselectAll() {
    selectAllApps(false);
    selectAllOrphans(false);
}

void UninstallerViewModel::scanOrRefresh() { loadApps(); }

void UninstallerViewModel::primaryAction(DeletionMode) {
    // Uninstalling always asks first on its own button.
    if (totalSelectedCleanableBytes() >= 1) requestConfirmation();
}

bool UninstallerViewModel::hasWorkFor(Command command) const {
    const bool anyOrphanSelected =
        std::any_of(m_orphans.begin(), m_orphans.end(), [](const ScannedItem& item) { return item.isSelected; });
    switch (command) {
        case Command::selectAll: return !filteredApps().isEmpty() || !m_orphans.isEmpty();
        case Command::deselectAll: return selectedAppsCount() > 0 || anyOrphanSelected;
        case Command::scanOrRefresh: return true;
        case Command::primaryAction:
            return totalSelectedCleanableBytes() >= 1 && !isUninstalling() && !isCheckingRemovals();
    }
    return false;
}
