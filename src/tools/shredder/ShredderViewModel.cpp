// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shredder/ShredderViewModel.h"

#include "tools/shredder/ShredRun.h"

#include <limits>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>

#include "core/WorkerPool.h"
#include "platform/files/EntryFacts.h"
#include "platform/files/TreeWalk.h"
#include "platform/shred/ChosenPath.h"
#include "core/MainThreadHandoff.h"
#include "toolkit/RecordedRemoval.h"
#include "core/PathText.h"
#include "core/SafetyGuard.h"
#include "platform/Locations.h"
#include "platform/Symbols.h"
#include "style/Formatters.h"
#include "tools/shredder/ShredderScreenRules.h"

ShredderViewModel::Environment ShredderViewModel::Environment::standard() {
    Environment env;
    env.service = &ShredderService::shared();
    env.isProtected = [](const QString& path) { return SafetyGuard::shared().isProtectedSystemPath(path); };
    env.measure = [](const QByteArray& path) -> ShredMeasure {
        if (!platform::isFolderEntry(path)) {
            ShredMeasure measure{platform::files::allocatedSizeOf(path), platform::entryExists(path) ? 1 : 0, {}};
            const std::optional<platform::files::EntryInfo> info = platform::files::entryInfo(path);
            if (info && info->isRegularFile() && info->linkCount > 1)
                measure.linkedFiles << ShredLinkedFile{quint64(info->device), quint64(info->inode),
                                                       qint64(info->linkCount), 1};
            return measure;
        }
        // One walk gives a folder's bytes, counts its files and finds those with other names.
        std::atomic<qint64> files{0};
        platform::files::TreeWalkOptions options;
        options.onEntry = [&files](const platform::files::WalkedEntry& entry) {
            if (entry.kind == platform::files::EntryKind::RegularFile) files.fetch_add(1, std::memory_order_relaxed);
        };
        const auto tree = platform::files::walkTree(path, options);
        if (!tree) return {};
        ShredMeasure measure{tree->totalBytes(), files.load(), {}};
        for (const platform::files::LinkedFileNames& file : tree->linkedFiles())
            measure.linkedFiles << ShredLinkedFile{quint64(file.device), quint64(file.inode), qint64(file.links),
                                                   qint64(file.namesMet)};
        return measure;
    };
    env.services = ToolServices::standard();
    return env;
}

ShredderViewModel::ShredderViewModel(QObject* parent) : ShredderViewModel(Environment::standard(), parent) {}

ShredderViewModel::ShredderViewModel(Environment environment, QObject* parent)
    : ToolViewModel(parent), m_env(std::move(environment)) {}

qint64 ShredderViewModel::totalBytes() const {
    qint64 total = 0;
    for (const ShredItem& item : m_items) total += item.size;
    return total;
}

void ShredderViewModel::setSelectedMethod(ShredMethod method) {
    if (m_isShredding || method == m_method) return;
    m_method = method;
    emit methodChanged();
}

QString ShredderViewModel::progressStatus(int index, int count, const QString& name) {
    return QStringLiteral("Sanitizing [%1/%2]: %3...").arg(index + 1).arg(count).arg(name);
}

QString ShredderViewModel::completionStatus(int erasedCount) {
    return "Secure wipe complete. " + Formatters::counted(erasedCount, QStringLiteral("item"), QStringLiteral("items")) +
           " overwritten and removed.";
}

void ShredderViewModel::addFiles(const QStringList& paths) {
    QList<Chosen> chosen;
    for (const QString& path : paths) chosen << Chosen{path, std::nullopt};
    addChosen(chosen);
}

void ShredderViewModel::addNativePaths(const QList<QByteArray>& paths) {
    QList<Chosen> chosen;
    for (const QByteArray& path : paths) chosen << Chosen{PathText::exactText(path), path};
    addChosen(chosen);
}

namespace {

// The list's record of one chosen path, its folders resolved once, here; or why it is not listed.
struct Listed {
    std::optional<ShredItem> item;
    QString refusal;  // a sentence naming the pick and why it stays out of the list
};

// A refused pick named as the user knows it: home-relative, escaped.
QString pickName(const QString& path) {
    const QString home = platform::homeDirectory();
    const QString relative = path.startsWith(home + '/') ? QStringLiteral("~") + path.mid(home.size()) : path;
    return PathText::inSentence(relative);
}
// The same from the pick's exact bytes, so a name that is not UTF-8 is named by the bytes it has.
QString pickName(const QByteArray& path) {
    const QByteArray home = PathText::exactBytes(platform::homeDirectory()) + '/';
    return PathText::inSentence(path.startsWith(home) ? QByteArray("~/") + path.mid(home.size()) : path);
}

Listed listedItem(const QString& shown, std::optional<QByteArray> given, const ShredderViewModel::Environment& env) {
    if (!given) given = platform::exactBytesOfShownPath(QDir::cleanPath(shown));
    ShredItem item;
    if (given) {
        QByteArray resolved = platform::withResolvedParent(*given);
        if (resolved.isEmpty()) resolved = given->startsWith('/') ? *given : QByteArray();
        if (resolved.isEmpty())
            return {std::nullopt, (shown.isEmpty() ? pickName(*given) : pickName(shown)) +
                                      QStringLiteral(" was not added: it is not a full path to a place that exists.")};
        item.nativePath = resolved;
        item.path = PathText::exactText(resolved);
        const bool roundTrips = PathText::exactBytes(item.path) == resolved;
        item.id = roundTrips ? item.path : QString::fromLatin1(resolved.toPercentEncoding("/"));
        item.name = PathText::visibleName(resolved.mid(resolved.lastIndexOf('/') + 1));
        item.isDirectory = platform::isFolderEntry(resolved);
        const ShredMeasure measured = env.measure ? env.measure(resolved) : ShredMeasure{};
        item.size = measured.bytes;
        item.fileCount = measured.files;
        item.linkedFiles = measured.linkedFiles;
    } else {
        // Shown, so the user sees it was not taken, but never acted on through a guessed name.
        item.path = QDir::cleanPath(shown);
        item.id = item.path;
        item.name = PathText::visibleName(item.path.section(QLatin1Char('/'), -1));
    }
    if (item.path.isEmpty() || !item.path.startsWith(QLatin1Char('/')))
        return {std::nullopt, pickName(shown) + QStringLiteral(" was not added: it is not a full path to a place that exists.")};
    if (env.isProtected && env.isProtected(item.path))
        return {std::nullopt,
                (item.nativePath.isEmpty() ? pickName(item.path) : pickName(item.nativePath)) +
                    QStringLiteral(" was not added: it is a protected place (the system's files, your home folder, or "
                                   "where credentials, keys or settings are kept, or a folder holding one), which is "
                                   "never shredded.")};
    return {item, {}};
}

}  // namespace

void ShredderViewModel::addChosen(const QList<Chosen>& chosen) {
    if (m_summary) {
        m_summary.reset();
        emit summaryChanged();
    }
    m_env.services.play(Theme::SoundName::pop);
    if (chosen.isEmpty()) return;
    ++m_pendingAdds;
    emit itemsChanged();
    // Measuring a folder walks it: never on the main thread.
    QPointer<ShredderViewModel> guard(this);
    const Environment env = m_env;
    // A measure of what was picked: removes nothing.
    (void)QtConcurrent::run(&workerPool(), [guard, env, chosen] {
        QList<ShredItem> measured;
        QStringList refusals;
        for (const Chosen& c : chosen) {
            const Listed listed = listedItem(c.shown, c.bytes, env);
            if (listed.item) measured << *listed.item;
            else refusals << listed.refusal;
        }
        postToMainThread(guard, [measured, refusals](ShredderViewModel& vm) {
            --vm.m_pendingAdds;
            for (const ShredItem& item : measured)
                if (!vm.m_items.contains(item)) vm.m_items << item;
            emit vm.itemsChanged();
            // A pick left out is said, with why, never dropped in silence.
            if (!refusals.isEmpty())
                vm.m_env.services.toast(refusals.size() == 1 ? QStringLiteral("Not Added") : QStringLiteral("Some Items Not Added"),
                                        Formatters::sentences(refusals), false);
        });
    });
}

void ShredderViewModel::measureForQuestion(std::function<void()> then) {
    QPointer<ShredderViewModel> guard(this);
    const Environment env = m_env;
    const QList<ShredItem> listed = m_items;
    // A measure of what the question will name: removes nothing.
    (void)QtConcurrent::run(&workerPool(), [guard, env, listed, then = std::move(then)] {
        QList<ShredItem> measured = listed;
        for (ShredItem& item : measured) {
            if (item.nativePath.isEmpty() || !env.measure) continue;
            const ShredMeasure now = env.measure(item.nativePath);
            item.size = now.bytes;
            item.fileCount = now.files;
            item.linkedFiles = now.linkedFiles;
        }
        postToMainThread(guard, [measured, then](ShredderViewModel& vm) {
            for (ShredItem& item : vm.m_items)
                for (const ShredItem& fresh : measured)
                    if (fresh.id == item.id) {
                        item.size = fresh.size;
                        item.fileCount = fresh.fileCount;
                        item.linkedFiles = fresh.linkedFiles;
                    }
            emit vm.itemsChanged();
            then();
        });
    });
}

void ShredderViewModel::removeItem(const QString& id) {
    const qsizetype before = m_items.size();
    m_items.removeIf([&](const ShredItem& item) { return item.id == id; });
    if (m_items.size() == before) return;
    emit itemsChanged();
    // A row the run left that the user takes off the list no longer stays in it: the card says so.
    if (m_summary && m_summary->leftIds.removeAll(id) > 0) {
        m_summary->leftCount = int(m_summary->leftIds.size());
        emit summaryChanged();
    }
}

void ShredderViewModel::clearAll() {
    m_items.clear();
    m_progress = 0;
    m_currentName.clear();
    m_completed = 0;
    m_summary.reset();
    emit itemsChanged();
    emit stateChanged();
    emit summaryChanged();
}

void ShredderViewModel::resetCompletion() {
    if (!m_summary) return;
    m_summary.reset();
    emit summaryChanged();
}

void ShredderViewModel::applyProgress(double value, const QString& name) {
    // Reports arrive queued; one that is overtaken by a later state never moves the bar back.
    if (!m_isShredding || value < m_progress) return;
    m_progress = value;
    m_currentName = name;
    emit stateChanged();
}

void ShredderViewModel::executeShred(const platform::Consent& yes) {
    if (m_items.isEmpty() || m_isShredding || !yes.covers(platform::IrreversibleAct::shred)) return;
    m_isShredding = true;
    m_progress = 0;
    m_completed = 0;
    m_lastResults.clear();
    const bool hadSummary = m_summary.has_value();
    m_summary.reset();
    emit stateChanged();
    if (hadSummary) emit summaryChanged();
    m_env.services.play(Theme::SoundName::hero);

    const QList<ShredItem> snapshot = m_items;
    const ShredMethod method = m_method;
    const ShredderService* service = m_env.service ? m_env.service : &ShredderService::shared();
    QPointer<ShredderViewModel> guard(this);
    // One removal: the quit (the session's SIGTERM too) waits until the ledger holds what went,
    // and what went before the end is in the removal journal, entry by entry (the service writes
    // each file and folder there as it goes, with the bytes it freed).
    // The run settles the names of a file shredded as several items (ShredRun).
    const auto run = std::make_shared<ShredRun>();
    runRemoval(this, [guard, snapshot, method, service, yes, run] {
        const int count = int(snapshot.size());
        for (int i = 0; i < count; ++i) {
            // The program is quitting: items not begun stay listed, what went is recorded.
            if (platform::files::walksEnd()) break;
            const ShredItem item = snapshot[i];
            postToMainThread(guard, [i, count, item](ShredderViewModel& vm) {
                vm.m_currentName = item.name;
                vm.m_status = progressStatus(i, count, item.name);
                emit vm.stateChanged();
            });
            ShredItemResult result =
                service->shredNative(item.nativePath, method, yes, [guard, i, count](const QString& name, double fraction) {
                    postToMainThread(guard, [i, count, name, fraction](ShredderViewModel& vm) {
                        vm.applyProgress((i + fraction) / count, name);
                    });
                }, {run.get(), i});
            result.path = item.path;
            postToMainThread(guard, [i, count, result](ShredderViewModel& vm) { vm.itemFinished(i, count, result); });
        }
    }, [this, snapshot, method, run] {
        run->settle(m_lastResults);
        finishRun(snapshot, method);
    });
}

void ShredderViewModel::itemFinished(int, int count, const ShredItemResult& result) {
    m_lastResults << result;
    ++m_completed;
    m_progress = std::max(m_progress, double(m_completed) / count);
    emit stateChanged();
}

void ShredderViewModel::finishRun(const QList<ShredItem>& snapshot, ShredMethod method) {
    ShredCompletionSummary summary;
    summary.method = method;
    summary.attemptedCount = int(snapshot.size());
    QSet<QString> stillThere;
    for (qsizetype i = 0; i < m_lastResults.size(); ++i) {
        const ShredItemResult& result = m_lastResults[i];
        summary.bytesFreed += result.freedBytes;
        summary.bytesOverwritten += result.erasedBytes;
        summary.overwrittenFiles += result.overwrittenFiles;
        summary.removedWithoutOverwrite += result.removedWithoutOverwrite;
        summary.withOtherNames += result.withOtherNames;
        summary.specialFilesRemoved += result.specialFilesRemoved;
        if (summary.oldBlocks.copyOnWriteType.isEmpty()) summary.oldBlocks.copyOnWriteType = result.oldBlocks.copyOnWriteType;
        summary.oldBlocks.journalsData |= result.oldBlocks.journalsData;
        summary.oldBlocks.solidState |= result.oldBlocks.solidState;
        if (result.erased) ++summary.itemsCount;
        if (result.stillPresent && i < snapshot.size()) stillThere.insert(snapshot[i].id);
        // Each entry not erased is named with why; one the service could not name by its path is
        // named as its row is.
        for (const KeptItem& problem : result.problems)
            summary.notErased << (problem.name().isEmpty() && i < snapshot.size() ? KeptItem(snapshot[i].name, problem.cause())
                                                                                   : problem);
    }
    for (const ShredItem& item : snapshot)
        if (stillThere.contains(item.id)) summary.leftIds << item.id;
    summary.leftCount = int(summary.leftIds.size());
    const int erased = summary.itemsCount;
    const int leftBehind = summary.attemptedCount - erased;
    const qint64 freedBytes = summary.bytesFreed;
    // What is gone leaves the list; what could not be erased stays listed so nothing goes unnoticed.
    m_items.removeIf([&](const ShredItem& item) { return snapshot.contains(item) && !stillThere.contains(item.id); });
    m_isShredding = false;
    m_currentName.clear();
    m_progress = 1.0;
    m_status = completionStatus(erased);
    summary.timestamp = QDateTime::currentDateTime();
    m_summary = summary;
    emit itemsChanged();
    emit stateChanged();
    emit summaryChanged();
    // What stays listed lost part of what it held: its row and the totals show what is left.
    if (!stillThere.isEmpty()) measureForQuestion([] {});

    if (freedBytes > 0 || erased >= 1)
        m_env.services.record("File Shredder", freedBytes, int(erased), "Destroyed via " + ShredMethods::rawValue(method),
                               "lock.slash.fill"_sym);
    QString message = ShredderScreenRules::runMessage(summary);
    // The toast and the completion card take their title from the one summary.
    const QString title = ShredderScreenRules::toastTitle(summary);
    if (ShredderScreenRules::completedFully(summary)) {
        m_env.services.toast(title, message, true);
        m_env.services.play(Theme::SoundName::complete);
    } else {
        if (leftBehind > 0) message = Formatters::withSentences(message, {ShredderScreenRules::notErasedSentence(summary)});
        m_env.services.toast(title, message, false);
        m_env.services.play(Theme::SoundName::error);
    }
}
