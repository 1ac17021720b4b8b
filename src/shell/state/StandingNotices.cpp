// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/state/StandingNotices.h"

#include <QPointer>

#include "core/MainThreadHandoff.h"
#include "platform/NameText.h"
#include "platform/SettingsStore.h"

namespace {
// Title and message of each notice in turn.
const QString kUnseenKey = QStringLiteral("harborstead.notices.unseen");

QString keyOf(const platform::Notice& notice) { return notice.title + QChar(0) + notice.message; }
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
        m_keys.remove(keyOf(m_notices.takeFirst()));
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
    const qsizetype before = m_notices.size();
    const int notKeptBefore = m_notKept;
    take(notice);
    if (m_notices.size() == before && m_notKept == notKeptBefore) return;
    keep();
    emit changed();
}

void StandingNotices::dismiss(int index) {
    if (index < 0 || index >= m_notices.size()) return;
    m_keys.remove(keyOf(m_notices[index]));
    m_notices.removeAt(index);
    keep();
    emit changed();
}

void StandingNotices::dismissTitled(const QString& title) {
    const qsizetype before = m_notices.size();
    m_notices.removeIf([&](const platform::Notice& notice) {
        if (notice.title != title) return false;
        m_keys.remove(keyOf(notice));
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
    const QList<platform::Notice> since = m_notices;
    forgetAll();
    for (qsizetype i = 0; i + 1 < kept.size(); i += 2) take(platform::Notice{kept[i], kept[i + 1], {}});
    for (const platform::Notice& notice : since) take(notice);
    m_store = &store;
    keep();
    emit changed();
}

void StandingNotices::keep() {
    if (!m_store) return;
    QStringList flat;
    flat.reserve(m_notices.size() * 2);
    for (const platform::Notice& notice : m_notices) flat << notice.title << notice.message;
    if (flat.isEmpty()) m_store->remove(kUnseenKey);
    else m_store->setStringList(kUnseenKey, flat);
}
