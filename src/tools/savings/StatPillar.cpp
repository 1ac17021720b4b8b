// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/savings/StatPillar.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "style/Color.h"
#include "style/Typography.h"
#include "tools/savings/AnimatedShare.h"
#include "tools/savings/SavingsLook.h"

namespace {
constexpr double kPadding = 16;
constexpr double kTile = 42;
QFont valueFont() { return Typography::rounded(20, QFont::Black); }
QFont labelFont() { return Typography::system(10, QFont::Bold); }
QFont subtextFont() { return Typography::system(9.5); }
}  // namespace

StatPillar::StatPillar(QWidget* parent)
    : QWidget(parent), m_progress(new AnimatedShare([this] { update(); }, this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

void StatPillar::setPillar(const SavingsRules::Pillar& pillar) {
    m_pillar = pillar;
    // Only the target is set here; paintEvent reads shown(), so the bar moves towards the new
    // value rather than jumping.
    m_progress->setTarget(pillar.progress);
    update();
}

// Keeps a visible 2-point stub even at zero progress. With a width of 180, progress 0 gives 2 and
// progress 0.5 gives 90.
double StatPillar::barWidth(double progress, double width) { return std::max(progress * width, 2.0); }

QSize StatPillar::sizeHint() const {
    // The text column is one value line, 3, one label line, 3, the 3.5 bar, 3 and one subtext
    // line. The pillar's height is the taller of that column and the 42 tile, plus 16 of padding
    // top and bottom.
    const double column = QFontMetricsF(valueFont()).height() + 3 + QFontMetricsF(labelFont()).height() + 3 + 3.5 + 3 +
                          QFontMetricsF(subtextFont()).height();
    return QSize(220, int(std::max(column, kTile) + 2 * kPadding + 0.5));
}

void StatPillar::paintEvent(QPaintEvent*) {
    using namespace SavingsLook;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPanelSurface(painter, QRectF(rect()));
    const QRectF content = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    paintIconTile(painter, QRectF(content.left(), content.center().y() - kTile / 2, kTile, kTile), 10, m_pillar.accent,
                  0.15, m_pillar.icon, 18);

    const double x = content.left() + kTile + 14;
    const double width = content.right() - x;
    // Centres the text column vertically in the content area, using the column height that
    // sizeHint gives.
    double y = content.top() + (content.height() - (sizeHint().height() - 2 * kPadding)) / 2;
    // The figure shrinks to three quarters of its size before it is cut.
    QFont value = valueFont();
    const double natural = QFontMetricsF(value).horizontalAdvance(m_pillar.value);
    // Example: a 200-point-wide figure in a 160 column is scaled by 0.8. At 300 points the factor
    // stops at 0.75, and drawElided cuts whatever still does not fit.
    if (natural > width && natural > 0) value.setPointSizeF(value.pointSizeF() * std::max(0.75, width / natural));
    // The line height comes from the unshrunk font, so the label, bar and subtext keep the same
    // positions however much the figure was shrunk.
    const double valueHeight = QFontMetricsF(valueFont()).height();
    drawElided(painter, QRectF(x, y, width, valueHeight), m_pillar.value, value, titleText());
    y += valueHeight + 3;
    const double labelHeight = QFontMetricsF(labelFont()).height();
    drawElided(painter, QRectF(x, y, width, labelHeight), m_pillar.label, labelFont(), secondaryText());
    y += labelHeight + 3;
    painter.setPen(Qt::NoPen);
    painter.setBrush(barTrack(0.08, 0.06));
    painter.drawRoundedRect(QRectF(x, y, width, 3.5), 2, 2);
    painter.setBrush(m_pillar.accent);
    painter.drawRoundedRect(QRectF(x, y, barWidth(m_progress->shown(), width), 3.5), 2, 2);
    y += 3.5 + 3;
    const QColor sub = secondaryText();
    drawElided(painter, QRectF(x, y, width, QFontMetricsF(subtextFont()).height()), m_pillar.subtext, subtextFont(),
               Color::withOpacity(sub, sub.alphaF() * 0.8));
}
