// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/HungPopup.h"

#include <QEvent>
#include <QWidget>

#include "shell/PopupPlacement.h"

// As a child of the popup it is deleted with it.
HungPopup::HungPopup(QWidget* popup, std::function<Anchor()> anchor)
    : QObject(popup), m_popup(popup), m_anchor(std::move(anchor)) {
    popup->installEventFilter(this);
}

void HungPopup::place() {
    // From now on, every resize of the visible popup places it again, until letGo.
    m_hanging = true;
    const Anchor at = m_anchor();
    m_popup->move(popup_placement::besideTrayIcon(at.icon, at.pointer, m_popup->size(), at.available));
}

bool HungPopup::eventFilter(QObject* watched, QEvent* event) {
    // The filter only reacts to the resize and never stops the event.
    if (watched == m_popup && event->type() == QEvent::Resize && m_hanging && m_popup->isVisible()) place();
    return QObject::eventFilter(watched, event);
}
