// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/state/NoticeCards.h"

#include <QHash>

#include "style/Formatters.h"

namespace notice_cards {

QList<Card> cardsFor(const QList<platform::Notice>& notices, int notKept) {
    // Each title once, in the order first said, with its first message and its count.
    QList<QString> titles;
    // Keyed by title, holding the first message said under it and how many notices carry it.
    QHash<QString, std::pair<QString, qint64>> byTitle;
    for (const platform::Notice& notice : notices) {
        auto found = byTitle.find(notice.title);
        if (found == byTitle.end()) {
            titles << notice.title;
            byTitle.insert(notice.title, {notice.message, 1});
        } else {
            // Later notices of the same title only raise the count; their messages are never
            // shown.
            ++found->second;
        }
    }
    QList<Card> cards;
    // Starts from the notices the store dropped, so the closing card counts them along with the
    // titles folded into it.
    qint64 rest = notKept;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const auto& [message, count] = byTitle[titles[i]];
        // Titles from the fourth on fold into the closing card. For example, five titles with
        // counts 1, 2, 1, 4, 1 give three cards and rest = 4 + 1 = 5.
        if (i >= kMostCards) {
            rest += count;
            continue;
        }
        Card card{titles[i], message, titles[i]};
        // A count of 3 appends "And 2 more notices like it", so the one card stands for all three.
        if (count > 1)
            card.message += QStringLiteral("\n") + QStringLiteral("And ") +
                            Formatters::counted(count - 1, QStringLiteral("more notice"), QStringLiteral("more notices")) +
                            QStringLiteral(" like it; Dismiss removes them all.");
        cards << card;
    }
    // The closing card appears only when something was folded or dropped. Its empty dismisses
    // field gives it no title to remove, and empty input with notKept 0 yields no cards at all.
    if (rest > 0)
        cards << Card{Formatters::counted(rest, QStringLiteral("More Notice"), QStringLiteral("More Notices")),
                      notKept > 0 ? QStringLiteral("More notices were said than the window keeps; those beyond it "
                                                   "are not kept. Dismiss the ones above to see the others.")
                                  : QStringLiteral("Dismiss the ones above to see them."),
                      {}};
    return cards;
}

}  // namespace notice_cards
