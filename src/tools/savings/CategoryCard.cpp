// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/savings/CategoryCard.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "style/Color.h"
#include "style/Formatters.h"
#include "style/Typography.h"
#include "tools/savings/AnimatedShare.h"
#include "tools/savings/SavingsLook.h"
#include "tools/savings/SavingsRules.h"

namespace {
// Inner padding and icon tile size; sizeHint's height is built from both.
constexpr double kPadding = 12;
constexpr double kTile = 32;
QFont nameFont() { return Typography::system(12, QFont::Bold); }
QFont percentFont() { return Typography::system(9.5, QFont::Medium); }
QFont bytesFont() { return Typography::rounded(13, QFont::Bold); }
}  // namespace

// The bar's animation repaints this card on every step.
CategoryCard::CategoryCard(QWidget* parent) : QWidget(parent), m_bar(new AnimatedShare([this] { update(); }, this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Fixed at the hinted height: 12 × 2 + 32 + 8 + 5 = 69, and the added 0.5 rounds to 69.
    setFixedHeight(sizeHint().height());
}

void CategoryCard::setEntry(const QString& name, qint64 bytes, qint64 totalBytes) {
    m_name = name;
    m_bytes = bytes;
    // The total goes through cardTotal first, and both the percentage and the bar share use it.
    m_total = SavingsRules::cardTotal(totalBytes);
    // The first entry sets the bar at once; later ones ease from what is drawn.
    m_bar->setTarget(SavingsRules::barShare(bytes, m_total));
    setToolTip(name);
    update();
}

// A share of 0.01 on 200 points wide gives 2, drawn as 6; a share of 0.5 gives 100.
double CategoryCard::barWidth(double barShare, double width) { return std::max(barShare * width, 6.0); }

QSize CategoryCard::sizeHint() const { return QSize(260, int(kPadding * 2 + kTile + 8 + 5 + 0.5)); }

void CategoryCard::paintEvent(QPaintEvent*) {
    using namespace SavingsLook;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintInnerCard(painter, QRectF(rect()), 0.7);
    const QRectF content = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QColor accent = SavingsRules::accentForCategory(m_name);
    paintIconTile(painter, QRectF(content.left(), content.top(), kTile, kTile), 8, accent, 0.14,
                  SavingsRules::iconForCategory(m_name), 14);

    const QString bytes = Formatters::formatBytes(m_bytes);
    const double bytesWidth = QFontMetricsF(bytesFont()).horizontalAdvance(bytes);
    // The byte count is measured first and drawn right-aligned in exactly that width, so it is
    // never elided.
    drawElided(painter, QRectF(content.right() - bytesWidth, content.top(), bytesWidth, kTile), bytes, bytesFont(),
               accent, Qt::AlignRight | Qt::AlignVCenter);
    const double textX = content.left() + kTile + 10;
    // The name column starts 10 after the tile and ends 14 before the bytes, never below zero: on
    // a narrow card the name and percentage elide first.
    const double textWidth = std::max(0.0, content.right() - bytesWidth - 4 - 10 - textX);
    const double nameHeight = QFontMetricsF(nameFont()).height();
    const double percentHeight = QFontMetricsF(percentFont()).height();
    // Centres the name, a 1.5 gap and the percentage within the tile's height: a 15-high name and
    // 12-high percentage start 1.75 below the top.
    const double top = content.top() + (kTile - nameHeight - 1.5 - percentHeight) / 2;
    drawElided(painter, QRectF(textX, top, textWidth, nameHeight), m_name, nameFont(), titleText());
    drawElided(painter, QRectF(textX, top + nameHeight + 1.5, textWidth, percentHeight),
               SavingsRules::percentageText(m_bytes, m_total), percentFont(), secondaryText());

    // The track sits 8 below the tile and is 5 high, the same figures sizeHint counts.
    const QRectF track(content.left(), content.top() + kTile + 8, content.width(), 5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(barTrack(0.06, 0.05));
    painter.drawRoundedRect(track, 2.5, 2.5);
    // The bar uses the animated value, not the target, so its width follows the easing.
    const QRectF bar(track.left(), track.top(), barWidth(m_bar->shown(), track.width()), track.height());
    QLinearGradient fill(bar.topLeft(), bar.topRight());
    fill.setColorAt(0, accent);
    fill.setColorAt(1, Color::withOpacity(accent, 0.8));
    painter.setBrush(fill);
    painter.drawRoundedRect(bar, 2.5, 2.5);
}
