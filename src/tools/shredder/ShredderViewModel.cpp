#include "tools/shredder/ShredderViewModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "core/APFSScanner.h"
#include "core/SafetyGuard.h"
#include "core/StatsTrackerService.h"
#include "platform/Symbols.h"
#include "shell/AppState.h"
#include "style/Formatters.h"

namespace {

// Runs `apply` on the main thread if the view model still exists then.
template <class Apply>
void onMainThread(const QPointer<ShredderViewModel>& guard, Apply apply) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, apply = std::move(apply)]() mutable {
            if (guard) apply(*guard);
        },
        Qt::QueuedConnection);
}

}  // namespace

ShredderViewModel::Environment ShredderViewModel::Environment::standard() {
    Environment env;
    env.service = &ShredderService::shared();
    env.isProtected = [](const QString& path) { return SafetyGuard::shared().isProtectedSystemPath(path); };
    env.measure = [](const QString& path) { return APFSScanner().calculateSize(path, 10'000); };
    env.playSound = [](Theme::SoundName sound) { Theme::playHaptic(sound); };
    env.showToast = [](const QString& title, const QString& message, bool success) {
        AppState::shared().showToast(title, message, success);
    };
    env.recordCleanup = [](qint64 bytes, qint64 items, const QString& notes) {
        StatsTrackerService::shared().recordCleanup("File Shredder", bytes, items, notes, "lock.slash.fill"_sym);
    };
    return env;
}

ShredderViewModel::ShredderViewModel(QObject* parent) : ShredderViewModel(Environment::standard(), parent) {}

ShredderViewModel::ShredderViewModel(Environment environment, QObject* parent)
    : ShredderViewModelBase(parent), m_env(std::move(environment)) {}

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
    return QStringLiteral("Secure wipe complete. %1 item(s) permanently erased.").arg(erasedCount);
}

void ShredderViewModel::addFiles(const QStringList& paths) {
    if (m_summary) {
        m_summary.reset();
        emit summaryChanged();
    }
    if (m_env.playSound) m_env.playSound(Theme::SoundName::pop);
    if (paths.isEmpty()) return;
    ++m_pendingAdds;
    emit itemsChanged();
    // Measuring a folder walks it: never on the main thread.
    QPointer<ShredderViewModel> guard(this);
    const Environment env = m_env;
    (void)QtConcurrent::run([guard, env, paths] {
        QList<ShredItem> measured;
        for (const QString& given : paths) {
            const QString path = QDir::cleanPath(given);
            if (path.isEmpty() || (env.isProtected && env.isProtected(path))) continue;
            const QFileInfo info(path);
            ShredItem item;
            item.id = path;
            item.path = path;
            item.name = info.fileName();
            item.isDirectory = info.isDir() && !info.isSymLink();
            item.size = env.measure ? env.measure(path) : 0;
            measured << item;
        }
        onMainThread(guard, [measured](ShredderViewModel& vm) {
            --vm.m_pendingAdds;
            for (const ShredItem& item : measured)
                if (!vm.m_items.contains(item)) vm.m_items << item;
            emit vm.itemsChanged();
        });
    });
}

void ShredderViewModel::removeItem(const QString& id) {
    const qsizetype before = m_items.size();
    m_items.removeIf([&](const ShredItem& item) { return item.id == id; });
    if (m_items.size() != before) emit itemsChanged();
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

void ShredderViewModel::executeShred() {
    if (m_items.isEmpty() || m_isShredding) return;
    m_isShredding = true;
    m_progress = 0;
    m_completed = 0;
    m_lastResults.clear();
    const bool hadSummary = m_summary.has_value();
    m_summary.reset();
    emit stateChanged();
    if (hadSummary) emit summaryChanged();
    if (m_env.playSound) m_env.playSound(Theme::SoundName::hero);

    const QList<ShredItem> snapshot = m_items;
    const ShredMethod method = m_method;
    const ShredderService* service = m_env.service ? m_env.service : &ShredderService::shared();
    QPointer<ShredderViewModel> guard(this);
    (void)QtConcurrent::run([guard, snapshot, method, service] {
        const int count = int(snapshot.size());
        for (int i = 0; i < count; ++i) {
            const ShredItem item = snapshot[i];
            onMainThread(guard, [i, count, item](ShredderViewModel& vm) {
                vm.m_currentName = item.name;
                vm.m_status = progressStatus(i, count, item.name);
                emit vm.stateChanged();
            });
            const ShredItemResult result =
                service->shredURL(item.path, method, [guard, i, count](const QString& name, double fraction) {
                    onMainThread(guard, [i, count, name, fraction](ShredderViewModel& vm) {
                        vm.applyProgress((i + fraction) / count, name);
                    });
                });
            onMainThread(guard, [i, count, result](ShredderViewModel& vm) { vm.itemFinished(i, count, result); });
        }
        onMainThread(guard, [snapshot, method](ShredderViewModel& vm) { vm.finishRun(snapshot, method); });
    });
}

void ShredderViewModel::itemFinished(int, int count, const ShredItemResult& result) {
    m_lastResults << result;
    ++m_completed;
    m_progress = std::max(m_progress, double(m_completed) / count);
    emit stateChanged();
}

void ShredderViewModel::finishRun(const QList<ShredItem>& snapshot, ShredMethod method) {
    int erased = 0;
    int leftBehind = 0;
    qint64 erasedBytes = 0;
    QStringList stillThere;
    for (const ShredItemResult& result : m_lastResults) {
        erasedBytes += result.erasedBytes;
        if (result.erased) ++erased;
        else ++leftBehind;
        if (result.stillPresent) stillThere << result.path;
    }
    // What is gone leaves the list; what could not be erased stays listed so nothing goes unnoticed.
    m_items.removeIf([&](const ShredItem& item) { return snapshot.contains(item) && !stillThere.contains(item.path); });
    m_isShredding = false;
    m_currentName.clear();
    m_progress = 1.0;
    m_status = completionStatus(erased);
    m_summary = ShredCompletionSummary{erased, erasedBytes, method, QDateTime::currentDateTime()};
    emit itemsChanged();
    emit stateChanged();
    emit summaryChanged();

    if (erasedBytes > 0 || erased >= 1)
        if (m_env.recordCleanup) m_env.recordCleanup(erasedBytes, erased, "Destroyed via " + ShredMethods::rawValue(method));
    QString message = "Permanently erased " + Formatters::formatBytes(erasedBytes) + " beyond forensic recovery.";
    if (leftBehind == 0) {
        if (m_env.showToast) m_env.showToast("Files Shredded", message, true);
        if (m_env.playSound) m_env.playSound(Theme::SoundName::complete);
    } else {
        message += QStringLiteral(" %1 item(s) could not be fully erased").arg(leftBehind);
        message += stillThere.isEmpty() ? QStringLiteral(".") : QStringLiteral(" and stay listed.");
        if (m_env.showToast) m_env.showToast("Shredding Incomplete", message, false);
        if (m_env.playSound) m_env.playSound(Theme::SoundName::error);
    }
}
