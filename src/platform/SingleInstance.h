// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One running copy per user: the first start holds the user's instance lock and listens on a local
// socket beside it in the user's runtime folder; a later start asks that copy to come forward and
// returns, so the machine is never sampled, scanned or recorded twice. Plain Unix sockets: the
// exchange is one line each way, and a network library would cost every start its loading.

#include <QObject>
#include <QPair>
#include <QString>
#include <chrono>
#include <sys/types.h>

class QSocketNotifier;

namespace platform {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        running,     // this is the one running copy: go on starting
        handedOver,  // the running copy was asked to come forward and said so: return
        noAnswer,    // another copy holds the lock but never answered
    };

    // `folder` empty: the user's runtime folder ($XDG_RUNTIME_DIR, else the temporary folder). Files
    // are `<name>.lock` (or `<name>.lock.2` where something that is no lock file sits at the first)
    // and `<name>.socket` in it when only this user can write it, else in `<name>-<uid>` inside it,
    // a folder made for this user alone (files::privateFolderWithin). Neither: no lock is taken and
    // the start runs, saying so.
    explicit SingleInstance(const QString& name, const QString& folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock, or hands `activationToken` (the launcher's XDG_ACTIVATION_TOKEN or
    // DESKTOP_STARTUP_ID, may be empty) to the copy holding it, waiting at most `patience` for
    // its answer. Needs no QCoreApplication, so a second start returns before it opens a display.
    Role claim(const QByteArray& activationToken, std::chrono::milliseconds patience = std::chrono::seconds(5));

    // The running copy starts listening for later starts (needs the event loop's thread). False
    // when the socket cannot be made: this copy still runs, later starts then find no answer.
    bool listen();

    // The running copy, quitting, stops answering and lets the lock go, so the next start need
    // not wait for this process to be gone.
    void release();

    QString socketPath() const { return m_socketPath; }

    // Whether the process at the other end of the connected Unix socket `descriptor` runs as `user`
    // (SO_PEERCRED): a running copy is handed a start, and answers one, only of the same user.
    static bool peerRunsAs(int descriptor, uid_t user);

    // A token sent by a later start is kept only when it is plain printable text of sane length.
    static QByteArray acceptedToken(const QByteArray& raw);

signals:
    // A later start asked for the window; `activationToken` lets a Wayland compositor grant focus.
    void activationRequested(const QByteArray& activationToken);

private:
    bool askRunningCopy(const QByteArray& token, std::chrono::milliseconds patience) const;
    enum class Lock {
        taken,          // this process holds it now
        heldByAnother,  // a lock file is there and another process holds it
        noPlace,        // neither lock name can be a lock file (something of the user's is there)
    };
    Lock tryLock();
    void stopListening();

    QString m_lockPath;    // empty: no folder of this user's alone was found
    QString m_socketPath;
    QPair<QString, QString> m_noPrivateFolder;  // where that folder was to be, and what is there
    // The lock file held with flock(2), -1 until taken: the kernel lets go of it when the process
    // ends, however it ends, so a dead copy's lock is free at once and taking it writes nothing
    // (no disk wait at start-up, as a lock file naming its holder would need).
    int m_lockDescriptor = -1;
    // The listening socket, -1 until listening; later starts are accepted as it reports them.
    int m_listenDescriptor = -1;
    QSocketNotifier* m_acceptNotifier = nullptr;
};

}  // namespace platform
