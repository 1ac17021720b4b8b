// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ToastView.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "shell/NoticeCard.h"
#include "shell/SymbolButton.h"
#include "style/Color.h"
#include "style/FittedLabel.h"
#include "style/Theme.h"
#include "style/Typography.h"

namespace {

constexpr int kPadding = 12;      // around the texts
constexpr int kTextSpacing = 1;  // between the title and the message

// These fonts are built by functions so that tallestHeight can measure them without a card
// existing.
QFont titleFont() { return Typography::system(12, QFont::Bold); }
QFont messageFont() { return Typography::system(11); }

}  // namespace

namespace ToastLook {
QString symbol(bool isSuccess) {
    return isSuccess ? "checkmark.circle.fill"_sym : "exclamationmark.triangle.fill"_sym;
}
QColor symbolColor(bool isSuccess) { return isSuccess ? Color::appGreen() : Color::appRed(); }
}  // namespace ToastLook

// The title is held to one line and the message to kMessageLines. The dismiss button's click is
// re-emitted as dismissed().
ToastView::ToastView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("toast"));
    setMaximumWidth(380);
    auto* row = new QHBoxLayout(this);
    // The symbol is painted in the left margin.
    row->setContentsMargins(notice_card::kSymbolLeft + notice_card::kSymbolSide + 10, kPadding, kPadding, kPadding);
    auto* texts = new QVBoxLayout;
    m_texts = texts;
    texts->setSpacing(kTextSpacing);
    m_title = new FittedLabel(FittedLabel::Fit::wrap, this);
    m_title->setObjectName(QStringLiteral("toastTitle"));
    m_title->setFont(titleFont());
    m_title->setMaximumLines(1);
    m_message = new FittedLabel(FittedLabel::Fit::wrap, this);
    m_message->setObjectName(QStringLiteral("toastMessage"));
    m_message->setFont(messageFont());
    m_message->setMaximumLines(kMessageLines);
    texts->addWidget(m_title);
    texts->addWidget(m_message);
    row->addLayout(texts, 1);
    // The cross takes the application's window text colour, read again at every paint.
    auto* dismiss = new SymbolButton("xmark"_sym, 11, [] { return QApplication::palette().color(QPalette::WindowText); }, this);
    dismiss->setObjectName(QStringLiteral("dismissToast"));
    dismiss->setToolTip(QStringLiteral("Dismiss"));
    connect(dismiss, &SymbolButton::clicked, this, &ToastView::dismissed);
    row->addWidget(dismiss, 0, Qt::AlignTop);
    m_dismiss = dismiss;
    // The colours are set once here and again on every palette change.
    applyColors();
}

// Sizes the card to this notice: width from the texts' natural widths, then height from that
// width.
void ToastView::setToast(const ToastMessage& toast) {
    m_toast = toast;
    m_title->setText(toast.title);
    m_message->setText(toast.message);
    // An empty message is hidden, so the card holds the title alone.
    m_message->setVisible(!toast.message.isEmpty());
    // Only a failure gets the dismiss button.
    m_dismiss->setVisible(!toast.isSuccess);
    // As wide as the texts need, never wider than 380 points: longer messages wrap.
    const int textWidth = qMax(m_title->sizeHint().width(), toast.message.isEmpty() ? 0 : m_message->sizeHint().width());
    const int button = toast.isSuccess ? 0 : m_dismiss->sizeHint().width() + layout()->spacing();
    const int width = qMin(380, textWidth + button + notice_card::kSymbolLeft + notice_card::kSymbolSide + 10 + 12 + 2);
    setFixedWidth(width);
    // The texts' own layout keeps the height it measured for the previous notice until the event
    // loop lays it out again: it measures afresh for this one.
    m_texts->invalidate();
    layout()->invalidate();
    // The height the layout gives for the fixed width is used, or the size hint when it gives
    // none. It is capped at tallestHeight so the card never outgrows the room the window keeps for
    // it.
    setFixedHeight(qMin(tallestHeight(), heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height()));
    update();
}

// Worked example with line spacings of 16 (title) and 14 (message): 24 + 16 + 1 + 3 × 14 = 83.
int ToastView::tallestHeight() {
    return 2 * kPadding + QFontMetrics(titleFont()).lineSpacing() + kTextSpacing +
           kMessageLines * QFontMetrics(messageFont()).lineSpacing();
}

// The title gets the full window text colour and the message 60% of it. Both are written as
// HexArgb so the alpha survives the style sheet.
void ToastView::applyColors() {
    const QColor label = QApplication::palette().color(QPalette::WindowText);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(label.name(QColor::HexArgb)));
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(Color::withOpacity(label, 0.6).name(QColor::HexArgb)));
}

// Both kinds of palette change recolour the texts, so a switch of appearance reaches a card that
// is already showing.
void ToastView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) applyColors();
    QWidget::changeEvent(event);
}

// The card tint is 10% white in dark appearance and 8% black in light; the symbol and its colour
// follow the notice's success flag.
void ToastView::paintEvent(QPaintEvent*) {
    const bool dark = Theme::isDarkAppearance();
    notice_card::paint(*this, dark ? Color::withOpacity(Qt::white, 0.1) : Color::withOpacity(Qt::black, 0.08),
                       ToastLook::symbol(m_toast.isSuccess), ToastLook::symbolColor(m_toast.isSuccess));
}
