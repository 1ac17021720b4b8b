// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FadingPicture.h"

#include <QPainter>

FadingPicture::FadingPicture(const QPixmap& picture, QWidget* parent) : QWidget(parent), m_picture(picture) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void FadingPicture::setOpacity(double opacity) {
    m_opacity = opacity;
    update();
}

void FadingPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setOpacity(m_opacity);
    p.drawPixmap(QPoint(0, 0), m_picture);
}
