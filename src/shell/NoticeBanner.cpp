// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/NoticeBanner.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "shell/NoticeCard.h"
#include "shell/state/NoticeCards.h"
#include "shell/state/StandingNotices.h"
#include "style/Color.h"
#include "style/FittedLabel.h"
#include "style/Typography.h"

namespace {

// One notice: the card's face is painted, its texts and button are laid out on it.
class NoticeCard : public QWidget {
public:
    // `dismiss` may be empty; the constructor then adds no button.
    NoticeCard(const notice_cards::Card& notice, std::function<void()> dismiss, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("standingNotice"));
        auto* row = new QHBoxLayout(this);
        // The left margin is 12 + 20 + 10 = 42, so the texts start 10 pixels clear of the symbol,
        // which notice_card::paint draws from x 12 to 32.
        row->setContentsMargins(notice_card::kSymbolLeft + notice_card::kSymbolSide + 10, 10, 12, 10);  // the symbol is painted in the margin
        row->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // The colours are read once, here, so a palette change reaches the card only when the
        // banner rebuilds. The message uses the same colour at 70% opacity.
        const QColor label = QApplication::palette().color(QPalette::WindowText);
        auto* title = new FittedLabel(FittedLabel::Fit::wrap, this);
        title->setText(notice.title);
        title->setObjectName(QStringLiteral("standingNoticeTitle"));
        title->setFont(Typography::system(12, QFont::Bold));
        title->setStyleSheet(QStringLiteral("color: %1;").arg(label.name(QColor::HexArgb)));
        auto* message = new FittedLabel(FittedLabel::Fit::wrap, this);
        message->setText(notice.message);
        message->setObjectName(QStringLiteral("standingNoticeMessage"));
        message->setFont(Typography::system(11));
        message->setStyleSheet(
            QStringLiteral("color: %1;").arg(Color::withOpacity(label, 0.7).name(QColor::HexArgb)));
        texts->addWidget(title);
        texts->addWidget(message);
        row->addLayout(texts, 1);
        // Returning here leaves the card with text only and no button.
        if (!dismiss) return;  // the card that counts the rest: they are dismissed where they show
        auto* button = new QPushButton(QStringLiteral("Dismiss"), this);
        button->setObjectName(QStringLiteral("dismissNotice"));
        // The callback is moved into the lambda, so the connection owns it for the card's
        // lifetime.
        connect(button, &QPushButton::clicked, this, [dismiss = std::move(dismiss)] { dismiss(); });
        row->addWidget(button, 0, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The edge is orange at 60% opacity, with the warning symbol in full orange.
        notice_card::paint(*this, Color::withOpacity(Color::appOrange(), 0.6), "exclamationmark.triangle.fill"_sym,
                           Color::appOrange());
    }
};

}  // namespace

NoticeBanner::NoticeBanner(StandingNotices& notices, QWidget* parent) : QWidget(parent), m_notices(notices) {
    setObjectName(QStringLiteral("standingNotices"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 6);
    column->setSpacing(6);
    // Every change of the notices rebuilds the whole column. The constructor calls rebuild() once
    // itself, so the banner starts out matching the current notices.
    connect(&m_notices, &StandingNotices::changed, this, &NoticeBanner::rebuild);
    rebuild();
}

void NoticeBanner::rebuild() {
    // This is the QVBoxLayout made in the constructor.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Empties the column. Cards go through deleteLater, so a card whose Dismiss click led to this
    // rebuild is not destroyed while its click is still being handled.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* card = item->widget()) card->deleteLater();
        delete item;
    }
    // notice_cards decides which cards show, from the notices and the not-kept set.
    const QList<notice_cards::Card> cards = notice_cards::cardsFor(m_notices.notices(), m_notices.notKept());
    for (const notice_cards::Card& card : cards) {
        std::function<void()> dismiss;
        // A card with an empty `dismisses` gets no callback. The title is captured by value, so
        // the lambda does not depend on `cards` outliving it.
        if (!card.dismisses.isEmpty()) dismiss = [this, title = card.dismisses] { m_notices.dismissTitled(title); };
        column->addWidget(new NoticeCard(card, std::move(dismiss), this));
    }
    // The banner is hidden when there is no card, so it takes no space.
    setVisible(!cards.isEmpty());
}
