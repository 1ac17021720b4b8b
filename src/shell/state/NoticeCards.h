// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which cards the notice banner shows for the standing notices: one card per title (the first
// message, and how many more like it), the first few titles only, then one card that counts the
// rest, so that however many notices there are the banner holds a few cards.

#include <QList>
#include <QString>

#include "platform/Notices.h"

namespace notice_cards {

// Titles shown as cards of their own before the rest are counted on one.
constexpr int kMostCards = 3;

struct Card {
    QString title;
    QString message;
    // The title whose notices the card's Dismiss button removes; empty for the card of the rest.
    QString dismisses;
    bool operator==(const Card&) const = default;
};

// The cards for `notices` (in the order said), with `notKept` notices said past the store's bound.
QList<Card> cardsFor(const QList<platform::Notice>& notices, int notKept);

}  // namespace notice_cards
