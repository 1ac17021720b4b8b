// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SidebarFooter.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "platform/Symbols.h"
#include "shell/AppState.h"
#include "shell/PermissionsManager.h"
#include "shell/SidebarRules.h"
#include "style/Color.h"
#include "style/Theme.h"
#include "style/Typography.h"

namespace {
// Shared by the chip and the gear button: a faint light tint on a dark appearance and a faint dark
// tint on a light one.
QColor chipFill(bool dark) { return dark ? Color::withOpacity(Qt::white, 0.06) : Color::withOpacity(Qt::black, 0.04); }
}  // namespace

SidebarFooter::SidebarFooter(AppState& state, PermissionsManager& permissions, QWidget* parent)
    : QWidget(parent), m_state(state), m_permissions(permissions) {
    // An 8-point top margin, then a 24-point row holding the 23-point chip and gear.
    setFixedHeight(8 + 24);
    // Only a change in access triggers a repaint here. Everything else is read afresh on each
    // paint.
    connect(&m_permissions, &PermissionsManager::hasFullDiskAccessChanged, this, qOverload<>(&QWidget::update));
}

// The gear is a 23-point square, 10 points in from the right edge and 8 from the top. It is
// derived from width() on each call, so a resize needs no layout pass.
QRectF SidebarFooter::settingsRect() const { return QRectF(width() - 10 - 23, 8, 23, 23); }

// The chip runs from 10 points in to 6 points short of the gear. At the 215-point size hint the
// gear starts at 182, so the chip is 166 wide.
QRectF SidebarFooter::chipRect() const { return QRectF(10, 8, settingsRect().left() - 6 - 10, 23); }

void SidebarFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Theme::isDarkAppearance();
    const bool granted = m_permissions.hasFullDiskAccess();
    // When no permission is needed, SidebarRules checks that case first, and the granted flag no
    // longer changes what is drawn.
    const bool notNeeded = m_permissions.needsNoPermission(AppPermissionType::fullDiskAccess);
    const QColor label = QApplication::palette().color(QPalette::WindowText);

    QPainterPath chip;
    chip.addRoundedRect(chipRect(), 6, 6);
    p.fillPath(chip, chipFill(dark));
    // The chip's content area is inset 8 by 5. Its 14-point symbol and 5-point gap account for the
    // 19 taken off the text width.
    const QRectF c = chipRect().adjusted(8, 5, -8, -5);
    platform::drawSymbol(p, QRectF(c.left(), c.top(), 14, c.height()), SidebarRules::accessChipSymbol(granted, notNeeded),
                         SidebarRules::accessChipColor(granted, notNeeded));
    p.setFont(Typography::system(10, QFont::Medium));
    p.setPen(label);
    p.drawText(QRectF(c.left() + 14 + 5, c.top(), c.width() - 19, c.height()), Qt::AlignLeft | Qt::AlignVCenter,
               SidebarRules::accessChipText(granted, notNeeded));

    QPainterPath gear;
    gear.addRoundedRect(settingsRect(), 6, 6);
    p.fillPath(gear, chipFill(dark));
    platform::drawSymbol(p, settingsRect().adjusted(5, 5, -5, -5), "gearshape.fill"_sym, Color::withOpacity(label, 0.55));
}

// The click is decided on release alone, with no press tracking. A press elsewhere that is
// released over the chip or the gear still acts.
void SidebarFooter::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The chip is tested first. The two rects are 6 points apart and never overlap.
    if (chipRect().contains(event->position()))
        m_permissions.openFullDiskAccessSettings();
    else if (settingsRect().contains(event->position()))
        m_state.setShowingSettings(true);
}

// The chip and the gear are painted regions, not child widgets, so their tooltips come from
// hit-testing the ToolTip event here.
bool SidebarFooter::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (settingsRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), QStringLiteral("Settings (Ctrl+,)"), this);
        else if (chipRect().contains(help->pos()) && m_permissions.needsNoPermission(AppPermissionType::fullDiskAccess))
            QToolTip::showText(help->globalPos(),
                               AppPermissionTypes::notNeededDescription(AppPermissionType::fullDiskAccess), this);
        else
            QToolTip::hideText();
        // Every ToolTip event is consumed, so the base class never shows a widget-wide tooltip
        // over the footer.
        return true;
    }
    return QWidget::event(event);
}
