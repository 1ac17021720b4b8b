// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/state/StandingNotices.h"

#include <QPointer>
#include <algorithm>

#include "core/MainThreadHandoff.h"
#include "platform/NameText.h"
#include "platform/SettingsStore.h"

namespace {
// Title and message of each notice in turn.
const QString kUnseenKey = QStringLiteral("harborstead.notices.unseen");

bool holds(const QList<platform::Notice>& notices, const platform::Notice& notice) {
    return std::any_of(notices.cbegin(), notices.cend(), [&notice](const platform::Notice& kept) {
        return kept.title == notice.title && kept.message == notice.message;
    });
}
}  // namespace

StandingNotices& StandingNotices::shared() {
    static auto* notices = new StandingNotices;
    return *notices;
}

StandingNotices::StandingNotices(QObject* parent) : QObject(parent) {}

void StandingNotices::add(const platform::Notice& said) {
    // Drawn as said, except that nothing in it acts on the layout but its names' isolates.
    platform::Notice notice = said;
    notice.title = platform::names::shownSentence(said.title);
    notice.message = platform::names::shownSentence(said.message);
    if (holds(m_notices, notice)) return;
    m_notices << notice;
    keep();
    emit changed();
}

void StandingNotices::dismiss(int index) {
    if (index < 0 || index >= m_notices.size()) return;
    m_notices.removeAt(index);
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
    QList<platform::Notice> earlier;
    const QStringList kept = store.stringListValue(kUnseenKey).value_or(QStringList());
    for (qsizetype i = 0; i + 1 < kept.size(); i += 2) earlier << platform::Notice{kept[i], kept[i + 1], {}};
    const QList<platform::Notice> since = m_notices;
    m_notices.clear();
    for (const platform::Notice& notice : earlier + since)
        if (!holds(m_notices, notice)) m_notices << notice;
    m_store = &store;
    keep();
    emit changed();
}

void StandingNotices::keep() {
    if (!m_store) return;
    QStringList flat;
    for (const platform::Notice& notice : m_notices) flat << notice.title << notice.message;
    if (flat.isEmpty()) m_store->remove(kUnseenKey);
    else m_store->setStringList(kUnseenKey, flat);
}
