// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RevealInFileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "platform/CommandRunner.h"

namespace platform {

namespace {

constexpr int kFileManagerTimeoutMs = 3000;

// Calls `answered` once, on `context`'s thread, while `context` lives.
std::function<void(bool)> onceOn(QObject* context, std::function<void(bool)> answered) {
    auto done = std::make_shared<bool>(false);
    QPointer<QObject> guard(context);
    return [done, guard, answered = std::move(answered)](bool shown) {
        if (*done) return;
        *done = true;
        if (!guard || !answered) return;
        QTimer::singleShot(0, guard.data(), [answered, shown] { answered(shown); });
    };
}

}  // namespace

bool openerShowed(bool exitedNormally, int exitCode) { return exitedNormally && exitCode == 0; }

void openFolderWithDesktop(const QString& folder, QObject* context, std::function<void(bool shown)> answered) {
    openWithDesktop(QUrl::fromLocalFile(folder), context, std::move(answered));
}

void openWithDesktop(const QUrl& address, QObject* context, std::function<void(bool shown)> answered) {
    const auto answer = onceOn(context, std::move(answered));
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        answer(false);
        return;
    }
    // Only the opener's end answers, however long it takes: a loaded desktop's opener may need
    // several seconds to find that nothing opens the address, and a timer taken for success would
    // hide that. The caller's screen goes on meanwhile. Parentless: the process object goes when
    // the opener ends, even one that runs the file manager in the foreground.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({address.toString()});
    process->setProcessEnvironment(commandProcessEnvironment());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, answer](int code, QProcess::ExitStatus status) {
        answer(openerShowed(status == QProcess::NormalExit, code));
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        answer(false);
        process->deleteLater();
    });
    process->start();
}

void revealInFileManager(const QString& path, QObject* context, std::function<void(bool shown)> answered) {
    const QString folder = QFileInfo(path).absolutePath();
    QPointer<QObject> guard(context);
    auto fallBack = [guard, folder, answered] {
        if (guard) openFolderWithDesktop(folder, guard.data(), answered);
    };
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        fallBack();
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"), service, QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // An error (no file manager owns the name, or it does not answer) opens the folder instead.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kFileManagerTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, fallBack, answer = onceOn(context, answered)](QDBusPendingCallWatcher*) {
                         watcher->deleteLater();
                         if (watcher->isError()) fallBack();
                         else answer(true);
                     });
}

}  // namespace platform
