// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FadingPicture.h"

#include <QPainter>
#include <QPropertyAnimation>

FadingPicture::FadingPicture(const QPixmap& picture, QWidget* parent) : QWidget(parent), m_picture(picture) {
    // The picture lets clicks and the pointer through to the live screen beneath, and it never
    // takes the keyboard focus from it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

// This is the property the fade animation writes; each write repaints the picture at the new
// opacity.
void FadingPicture::setOpacity(double opacity) {
    m_opacity = opacity;
    update();
}

void FadingPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(m_opacity);
    p.drawPixmap(QPoint(0, 0), m_picture);
}

FadingPicture* FadingPicture::fadeAway(const QPixmap& picture, QWidget* over, const Motion::Timing& timing) {
    auto* shown = new FadingPicture(picture, over);
    // As a child of `over` it covers that widget's own rect, and raising it after showing puts it
    // above the siblings already there.
    shown->setGeometry(over->rect());
    shown->show();
    shown->raise();
    // The animation is a child of the picture, so it goes away whenever the picture is deleted.
    auto* animation = new QPropertyAnimation(shown, "opacity", shown);
    animation->setDuration(timing.durationMs);
    animation->setEasingCurve(timing.curve);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    connect(animation, &QPropertyAnimation::finished, shown, &QObject::deleteLater);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return shown;
}
