// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/state/StandingNotices.h"

#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <optional>

#include "core/MainThreadHandoff.h"
#include "platform/NameText.h"
#include "platform/SettingsStore.h"

namespace {
// Title and message of each notice in turn.
const QString kUnseenKey = QStringLiteral("harborstead.notices.unseen");
// When each of them was said (ISO 8601, local time), in the same order; empty for one that says
// so in its message already. A list written before this was kept has none.
const QString kUnseenSaidKey = QStringLiteral("harborstead.notices.unseenSaid");
// What each of them says once shown in a later run (title and message, empty when its words hold
// then too), in the same order.
const QString kUnseenEarlierKey = QStringLiteral("harborstead.notices.unseenEarlier");

QString keyOf(const platform::Notice& notice) { return notice.title + QChar(0) + notice.message; }

// A notice of an earlier run is about that run: it says when it was true, since what it said may
// no longer hold ("nothing is recorded while Harborstead runs").
QString fromEarlierRun(const QString& message, const std::optional<QDateTime>& said) {
    if (!said) return QStringLiteral("In an earlier run: ") + message;
    return QStringLiteral("On %1, in an earlier run: ").arg(QLocale::c().toString(*said, QStringLiteral("d MMM yyyy 'at' HH:mm"))) +
           message;
}
}  // namespace

StandingNotices& StandingNotices::shared() {
    static auto* notices = new StandingNotices;
    return *notices;
}

StandingNotices::StandingNotices(QObject* parent) : QObject(parent) {}

void StandingNotices::take(const platform::Notice& notice) {
    const QString key = keyOf(notice);
    if (m_keys.contains(key)) return;
    // Full: the oldest gives way, since what this run says is what the user acts on now.
    if (m_notices.size() >= kMostKept) {
        const QString oldest = keyOf(m_notices.takeFirst());
        m_keys.remove(oldest);
        m_saidAt.remove(oldest);
        ++m_notKept;
    }
    m_keys.insert(key);
    m_notices << notice;
}

void StandingNotices::forgetAll() {
    m_notices.clear();
    m_keys.clear();
    m_notKept = 0;
}

void StandingNotices::add(const platform::Notice& said) {
    // Drawn as said, except that nothing in it acts on the layout but its names' isolates.
    platform::Notice notice = said;
    notice.title = platform::names::shownSentence(said.title);
    notice.message = platform::names::shownSentence(said.message);
    if (!said.earlierTitle.isEmpty()) notice.earlierTitle = platform::names::shownSentence(said.earlierTitle);
    if (!said.earlierMessage.isEmpty()) notice.earlierMessage = platform::names::shownSentence(said.earlierMessage);
    const qsizetype before = m_notices.size();
    const int notKeptBefore = m_notKept;
    const QString key = keyOf(notice);
    if (!m_saidAt.contains(key)) m_saidAt.insert(key, QDateTime::currentDateTime());
    take(notice);
    if (m_notices.size() == before && m_notKept == notKeptBefore) return;
    keep();
    emit changed();
}

void StandingNotices::dismiss(int index) {
    if (index < 0 || index >= m_notices.size()) return;
    m_keys.remove(keyOf(m_notices[index]));
    m_saidAt.remove(keyOf(m_notices[index]));
    m_notices.removeAt(index);
    keep();
    emit changed();
}

void StandingNotices::dismissTitled(const QString& title) {
    const qsizetype before = m_notices.size();
    m_notices.removeIf([&](const platform::Notice& notice) {
        if (notice.title != title) return false;
        m_keys.remove(keyOf(notice));
        m_saidAt.remove(keyOf(notice));
        return true;
    });
    // The notices not kept gave way while the list was full; once it has room they are gone for
    // good, and the banner no longer speaks of them.
    if (m_notices.size() < kMostKept) m_notKept = 0;
    if (m_notices.size() == before) return;
    keep();
    emit changed();
}

void StandingNotices::receiveProgramNotices() {
    QPointer<StandingNotices> self(this);
    platform::notices::setListener([self](const platform::Notice& notice) {
        postToMainThread(self, [notice](StandingNotices& notices) { notices.add(notice); });
    });
}

void StandingNotices::keepIn(platform::SettingsStore& store) {
    m_store = nullptr;  // what was kept is read before anything is written over it
    const QStringList kept = store.stringListValue(kUnseenKey).value_or(QStringList());
    const std::optional<QStringList> saidAt = store.stringListValue(kUnseenSaidKey);
    const QStringList earlier = store.stringListValue(kUnseenEarlierKey).value_or(QStringList());
    const QList<platform::Notice> since = m_notices;
    QHash<QString, platform::Notice> saidAgain;
    for (const platform::Notice& notice : since) saidAgain.insert(keyOf(notice), notice);
    forgetAll();
    for (qsizetype i = 0; i + 1 < kept.size(); i += 2) {
        platform::Notice notice{kept[i], kept[i + 1], {}};
        // Said again in this run, it is true now; else it speaks of the run it was said in, in
        // that run's words for it where it has them, and says when that was.
        const QString when = saidAt && i / 2 < saidAt->size() ? saidAt->at(i / 2) : QString();
        const bool dated = saidAt && i / 2 < saidAt->size() && when.isEmpty();
        if (const auto again = saidAgain.constFind(keyOf(notice)); again != saidAgain.constEnd()) {
            notice = *again;  // with the words it would say in a later run
        } else if (!dated) {
            const QString earlierTitle = i + 1 < earlier.size() ? earlier[i] : QString();
            const QString earlierMessage = i + 1 < earlier.size() ? earlier[i + 1] : QString();
            if (!earlierTitle.isEmpty()) notice.title = earlierTitle;
            if (!earlierMessage.isEmpty()) notice.message = earlierMessage;
            const QDateTime parsed = QDateTime::fromString(when, Qt::ISODate);
            notice.message = fromEarlierRun(notice.message, parsed.isValid() ? std::optional(parsed) : std::nullopt);
        }
        take(notice);
    }
    for (const platform::Notice& notice : since) take(notice);
    m_store = &store;
    keep();
    emit changed();
}

void StandingNotices::keep() {
    if (!m_store) return;
    QStringList flat;
    QStringList said;
    QStringList earlier;
    flat.reserve(m_notices.size() * 2);
    said.reserve(m_notices.size());
    earlier.reserve(m_notices.size() * 2);
    for (const platform::Notice& notice : m_notices) {
        flat << notice.title << notice.message;
        earlier << notice.earlierTitle << notice.earlierMessage;
        const auto at = m_saidAt.constFind(keyOf(notice));
        said << (at == m_saidAt.constEnd() ? QString() : at->toString(Qt::ISODate));
    }
    if (flat.isEmpty()) {
        m_store->remove(kUnseenKey);
        m_store->remove(kUnseenSaidKey);
        m_store->remove(kUnseenEarlierKey);
    } else {
        m_store->setStringList(kUnseenKey, flat);
        m_store->setStringList(kUnseenSaidKey, said);
        m_store->setStringList(kUnseenEarlierKey, earlier);
    }
}
