// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/SystemWidgets.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/Symbols.h"
#include "toolkit/ToolWidgets.h"

namespace SystemWidgets {

// Each argument is one level from 0 to 1 used for all three channels; ToolWidgets::pick chooses
// between them by the current appearance.
QColor grey(double dark, double light) {
    return ToolWidgets::pick(QColor::fromRgbF(dark, dark, dark), QColor::fromRgbF(light, light, light));
}

QLabel* iconLabel(const QIcon& icon, int size) {
    auto* label = new QLabel;
    label->setPixmap(icon.pixmap(size, size));
    label->setFixedSize(size, size);
    label->setStyleSheet("background:transparent;");
    return label;
}

}  // namespace SystemWidgets

namespace SystemWidgets {

void placeRow(QVBoxLayout* column, QWidget* frame, int position) {
    // A frame not yet in the column has index −1, so it is inserted. A frame already at its place
    // is left alone, which avoids needless layout changes.
    if (column->indexOf(frame) != position) {
        column->removeWidget(frame);
        column->insertWidget(position, frame);
    }
    frame->show();
}

void dropRow(QVBoxLayout* column, QWidget* frame) {
    column->removeWidget(frame);
    frame->hide();
    // Deferred deletion leaves the frame alive until control returns to the event loop, so a row
    // dropped during one of its own signals is not destroyed mid-call.
    frame->deleteLater();
}

}  // namespace SystemWidgets
