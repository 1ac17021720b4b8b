// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SectionPlaceholder.h"

#include <QApplication>
#include <QPainter>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Typography.h"

SectionPlaceholder::SectionPlaceholder(const QString& symbol, const QString& title, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_title(title) {
    setObjectName(QStringLiteral("sectionPlaceholder"));
}

// Delegates to the other constructor with the section's icon name and title.
SectionPlaceholder::SectionPlaceholder(NavigationSection section, QWidget* parent)
    : SectionPlaceholder(NavigationSections::iconName(section), NavigationSections::title(section), parent) {}

void SectionPlaceholder::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor label = QApplication::palette().color(QPalette::WindowText);
    const QPointF c = rect().center();
    // The 48 px symbol ends 12 px above the centre and the 30 px title band starts 4 px above it.
    // For a height of 400 the centre is 200, so the symbol spans 140–188 and the title 196–226.
    // Both colours come from the palette's window text at reduced opacity.
    platform::drawSymbol(p, QRectF(c.x() - 24, c.y() - 60, 48, 48), m_symbol, Color::withOpacity(label, 0.35));
    p.setFont(Typography::system(20, QFont::DemiBold));
    p.setPen(Color::withOpacity(label, 0.8));
    p.drawText(QRectF(0, c.y() - 4, width(), 30), Qt::AlignCenter, m_title);
}
