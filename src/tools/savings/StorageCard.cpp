#include "tools/savings/StorageCard.h"

#include <QFontMetricsF>
#include <array>
#include <cstdint>
#include <QLinearGradient>
#include <QPainter>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Formatters.h"
#include "style/Typography.h"
#include "tools/savings/SavingsLook.h"
#include "tools/savings/SavingsRules.h"

namespace {
constexpr double kPadding = 20;
constexpr double kSpacing = 16;
constexpr double kBarHeight = 14;

QFont bigFigureFont() { return Typography::rounded(32, QFont::Black); }
QFont legendFont() { return Typography::system(11, QFont::Medium); }

// Draws a run of texts left to right on one baseline; returns the x after the last.
struct Run {
    QString text;
    QFont font;
    QColor color;
};
double runWidth(const QList<Run>& runs, double spacing) {
    double width = 0;
    for (const Run& run : runs) width += QFontMetricsF(run.font).horizontalAdvance(run.text);
    return width + spacing * std::max<qsizetype>(runs.size() - 1, 0);
}
void drawRuns(QPainter& painter, double x, double baseline, const QList<Run>& runs, double spacing) {
    for (const Run& run : runs) {
        painter.setFont(run.font);
        painter.setPen(run.color);
        painter.drawText(QPointF(x, baseline), run.text);
        x += QFontMetricsF(run.font).horizontalAdvance(run.text) + spacing;
    }
}
}  // namespace

StorageCard::StorageCard(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

void StorageCard::setFigures(const StorageCardFigures& figures) {
    m_figures = figures;
    update();
}

QSize StorageCard::sizeHint() const {
    const double figuresHeight = QFontMetricsF(bigFigureFont()).height() + 2 +
                                 QFontMetricsF(Typography::system(11, QFont::Medium)).height();
    const double legendHeight = QFontMetricsF(legendFont()).height();
    return QSize(600, int(kPadding * 2 + figuresHeight + kSpacing + kBarHeight + kSpacing + legendHeight + 0.5));
}

void StorageCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    SavingsLook::paintPanelSurface(painter, QRectF(rect()));
    const QRectF content = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const double figuresHeight = QFontMetricsF(bigFigureFont()).height() + 2 +
                                 QFontMetricsF(Typography::system(11, QFont::Medium)).height();
    paintFigures(painter, QRectF(content.left(), content.top(), content.width(), figuresHeight));
    const double barTop = content.top() + figuresHeight + kSpacing;
    paintBar(painter, QRectF(content.left(), barTop, content.width(), kBarHeight));
    paintLegend(painter, QRectF(content.left(), barTop + kBarHeight + kSpacing, content.width(),
                                QFontMetricsF(legendFont()).height()));
}

void StorageCard::paintFigures(QPainter& painter, const QRectF& area) {
    using namespace SavingsLook;
    const SavingsRules::DiskFigures disk{m_figures.totalDiskBytes, m_figures.usedDiskBytes};
    const QFontMetricsF big(bigFigureFont());
    const double baseline = area.top() + big.ascent();
    drawRuns(painter, area.left(), baseline,
             {{Formatters::formatBytes(m_figures.freeDiskBytes), bigFigureFont(), pick(Qt::white, Color::hex(u"111827"))},
              {"available", Typography::system(14, QFont::DemiBold), Color::hex(u"34C759")}},
             6);
    const QFont small = Typography::system(11, QFont::Medium);
    const double secondLine = area.top() + big.height() + 2 + QFontMetricsF(small).ascent();
    drawRuns(painter, area.left(), secondLine,
             {{SavingsRules::storageLine(m_figures.diskName, m_figures.fileVaultStatus), small, secondaryText()}}, 0);

    // Trailing column: the used and total figures, then the share of capacity in use.
    const QList<Run> figures = {
        {Formatters::formatBytes(m_figures.usedDiskBytes), Typography::rounded(14, QFont::Bold),
         SavingsRules::usedFigureColor(disk)},
        {"used", Typography::system(12, QFont::Medium), secondaryText()},
        {"•", Typography::system(13), secondaryText()},
        {Formatters::formatBytes(m_figures.totalDiskBytes), Typography::rounded(14, QFont::Bold), headerTitle()},
        {"total", Typography::system(12, QFont::Medium), secondaryText()},
    };
    drawRuns(painter, area.right() - runWidth(figures, 6), baseline, figures, 6);
    const QFont note = Typography::system(11);
    const QString percent = QString::number(SavingsRules::capacityPercentage(disk)) + "% disk capacity in use";
    const double noteBaseline = baseline + 3 + QFontMetricsF(note).height();
    drawRuns(painter, area.right() - QFontMetricsF(note).horizontalAdvance(percent), noteBaseline,
             {{percent, note, secondaryText()}}, 0);
}

void StorageCard::paintBar(QPainter& painter, const QRectF& area) {
    const SavingsRules::DiskFigures disk{m_figures.totalDiskBytes, m_figures.usedDiskBytes};
    const QList<double> widths = SavingsRules::segmentWidths(disk, area.width());
    const std::array<std::pair<const char16_t*, const char16_t*>, 3> gradients = {
        std::pair{u"6366F1", u"4F46E5"}, std::pair{u"0A84FF", u"0066CC"}, std::pair{u"F59E0B", u"D97706"}};
    painter.save();
    painter.setClipRect(area);  // the three gaps would push the row past the card's edge
    painter.setPen(Qt::NoPen);
    double x = area.left();
    for (int i = 0; i < 4; ++i) {
        const QRectF segment(x, area.top(), widths[i], area.height());
        if (i < 3) {
            QLinearGradient fill(segment.topLeft(), segment.topRight());
            fill.setColorAt(0, Color::hex(gradients[i].first));
            fill.setColorAt(1, Color::hex(gradients[i].second));
            painter.setBrush(fill);
        } else {
            painter.setBrush(SavingsLook::pick(SavingsLook::white(0.10), SavingsLook::black(0.08)));
        }
        painter.drawRoundedRect(segment, 4, 4);
        x += widths[i] + 3;
    }
    painter.restore();
}

void StorageCard::paintLegend(QPainter& painter, const QRectF& area) {
    using namespace SavingsLook;
    const QFont font = legendFont();
    const QFontMetricsF metrics(font);
    const std::array<std::pair<const char*, QColor>, 4> entries = {
        std::pair{"System", Color::hex(u"6366F1")}, std::pair{"Applications", Color::hex(u"0A84FF")},
        std::pair{"Caches & Junk", Color::hex(u"F59E0B")}, std::pair{"Free Space", pick(white(0.25), black(0.20))}};
    double x = area.left();
    const double centreY = area.center().y();
    const double baseline = area.top() + metrics.ascent();
    painter.save();
    for (const auto& [label, colour] : entries) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(x, centreY - 4, 8, 8));
        x += 8 + 5;
        painter.setFont(font);
        painter.setPen(secondaryText());
        painter.drawText(QPointF(x, baseline), QString::fromUtf8(label));
        x += metrics.horizontalAdvance(QString::fromUtf8(label)) + 16;
    }
    const QString purgeable = Formatters::formatBytes(qint64(std::min<quint64>(m_figures.purgeableRamBytes, INT64_MAX))) +
                              " Purgeable Caches";
    const double textWidth = metrics.horizontalAdvance(purgeable);
    const double textX = area.right() - textWidth;
    painter.drawText(QPointF(textX, baseline), purgeable);
    const double glyph = 10 * 1.3;
    platform::drawSymbol(painter, QRectF(textX - 5 - glyph, centreY - glyph / 2, glyph, glyph), "wand.and.stars"_sym,
                         Color::hex(u"34C759"));
    painter.restore();
}
