// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/state/StandingNotices.h"

#include <QPointer>
#include <algorithm>

#include "core/MainThreadHandoff.h"

StandingNotices& StandingNotices::shared() {
    static auto* notices = new StandingNotices;
    return *notices;
}

StandingNotices::StandingNotices(QObject* parent) : QObject(parent) {}

void StandingNotices::add(const platform::Notice& notice) {
    const auto same = [&notice](const platform::Notice& kept) {
        return kept.title == notice.title && kept.message == notice.message;
    };
    if (std::any_of(m_notices.cbegin(), m_notices.cend(), same)) return;
    m_notices << notice;
    emit changed();
}

void StandingNotices::dismiss(int index) {
    if (index < 0 || index >= m_notices.size()) return;
    m_notices.removeAt(index);
    emit changed();
}

void StandingNotices::receiveProgramNotices() {
    QPointer<StandingNotices> self(this);
    platform::notices::setListener([self](const platform::Notice& notice) {
        postToMainThread(self, [notice](StandingNotices& notices) { notices.add(notice); });
    });
}
