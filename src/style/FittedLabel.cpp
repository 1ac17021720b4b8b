// SPDX-License-Identifier: GPL-3.0-or-later
#include "style/FittedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <climits>

#include "style/TextFitting.h"

namespace {

const QChar kEllipsis(0x2026);

// A text as one line draws it: a line break shows as a blank.
QString asOneLine(const QString& text) { return QString(text).replace(u'\n', u' '); }

}  // namespace

FittedLabel::FittedLabel(Fit fit, QWidget* parent) : QLabel(parent), m_fit(fit) {
    // Checks of the screens know a label that fits its text by this rule.
    setProperty("elides", true);
    setMinimumWidth(0);
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(fit == Fit::wrap);
    setSizePolicy(policy);
    setWordWrap(fit == Fit::wrap);
}

void FittedLabel::setFit(Fit fit) {
    if (fit == m_fit) return;
    m_fit = fit;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(fit == Fit::wrap);
    setSizePolicy(policy);
    setWordWrap(fit == Fit::wrap);
    m_laidOutWidth = -1;
    updateGeometry();
    update();
}

void FittedLabel::setMaximumLines(int lines) {
    m_maximumLines = std::max(0, lines);
    m_laidOutWidth = -1;
    updateGeometry();
    update();
}

QStringList FittedLabel::linesFor(int width) const {
    if (text() == m_laidOutText && width == m_laidOutWidth && font() == m_laidOutFont) return m_laidOutLines;
    m_laidOutText = text();
    m_laidOutWidth = width;
    m_laidOutFont = font();
    switch (m_fit) {
        case Fit::line: m_laidOutLines = {TextFitting::elidedLine(text(), font(), width)}; break;
        case Fit::path: m_laidOutLines = {TextFitting::elidedPath(asOneLine(text()), font(), width)}; break;
        case Fit::wrap:
            m_laidOutLines = TextFitting::wrappedLines(text(), font(), width, m_maximumLines > 0 ? m_maximumLines : INT_MAX);
            break;
    }
    return m_laidOutLines;
}

QStringList FittedLabel::shownLines() const {
    const QRect room = contentsRect();
    QStringList lines = linesFor(room.width());
    if (m_fit != Fit::wrap) return lines;
    // Squeezed below the lines it needs, it draws those that fit from its start, the last one
    // ending in an ellipsis, never a block cut at both ends.
    const int fitting = std::max(1, room.height() / QFontMetrics(font()).lineSpacing());
    if (lines.size() > fitting) lines = TextFitting::wrappedLines(text(), font(), room.width(), fitting);
    return lines;
}

bool FittedLabel::isElided() const {
    const QStringList lines = shownLines();
    if (lines.isEmpty()) return false;
    if (m_fit != Fit::wrap) return lines.first() != asOneLine(text());
    // A name shortened in its middle counts as well as a last line cut.
    return (lines.last().endsWith(kEllipsis) && !text().trimmed().endsWith(kEllipsis)) ||
           lines.join(QString()).count(kEllipsis) > text().count(kEllipsis);
}

QSize FittedLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    const QFontMetrics metrics(font());
    // Wrapped, the widest paragraph; on one line, the text as drawn.
    int widest = 0;
    if (m_fit != Fit::wrap) widest = metrics.horizontalAdvance(asOneLine(text()));
    else
        for (const QString& paragraph : text().split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(paragraph));
    const int lines = m_fit == Fit::wrap ? std::max<qsizetype>(1, text().count(u'\n') + 1) : 1;
    // One pixel more than the text: Qt's own measure rounds, and a whole text never elides.
    return {widest + m.left() + m.right() + 1, metrics.lineSpacing() * int(lines) + m.top() + m.bottom()};
}

QSize FittedLabel::minimumSizeHint() const {
    const QMargins m = contentsMargins();
    const QFontMetrics metrics(font());
    const int few = metrics.horizontalAdvance(text().left(3) + kEllipsis);
    return {std::min(few, sizeHint().width() - m.left() - m.right()) + m.left() + m.right(),
            metrics.lineSpacing() + m.top() + m.bottom()};
}

bool FittedLabel::hasHeightForWidth() const { return m_fit == Fit::wrap; }

int FittedLabel::heightForWidth(int width) const {
    if (m_fit != Fit::wrap) return QLabel::heightForWidth(width);
    const QMargins m = contentsMargins();
    // A layout may ask at a width wider than the label is ever given.
    const int room = std::max(1, std::min(width, maximumWidth()) - m.left() - m.right());
    const auto lines = std::max<qsizetype>(1, linesFor(room).size());
    return QFontMetrics(font()).lineSpacing() * int(lines) + m.top() + m.bottom();
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect room = contentsRect();
    const QStringList lines = shownLines();
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    const int horizontal = int(alignment() & Qt::AlignHorizontal_Mask);
    // The block of lines sits where the label's alignment puts it.
    const int block = lineHeight * int(lines.size());
    int top = room.top();
    if (alignment() & Qt::AlignVCenter) top += (room.height() - block) / 2;
    else if (alignment() & Qt::AlignBottom) top += room.height() - block;
    for (const QString& line : lines) {
        p.drawText(QRect(room.left(), top, room.width(), lineHeight), horizontal | Qt::AlignVCenter | Qt::TextSingleLine, line);
        top += lineHeight;
    }
}

bool FittedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (isElided()) QToolTip::showText(help->globalPos(), text(), this);
        else QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::FontChange) m_laidOutWidth = -1;
    return QLabel::event(event);
}
