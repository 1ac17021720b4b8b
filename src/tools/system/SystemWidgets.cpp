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

namespace {

class ElidingLabel : public QLabel {
public:
    explicit ElidingLabel(const QString& full) : m_full(full) {
        setToolTip(full);
        setMinimumWidth(40);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_full), QLabel::sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};

}  // namespace

QLabel* SystemWidgets::elidingLabel(const QString& value, const QFont& font, const QColor& color) {
    auto* label = new ElidingLabel(value);
    label->setFont(font);
    label->setStyleSheet("color:" + ToolWidgets::css(color) + ";background:transparent;");
    label->setTextFormat(Qt::PlainText);
    label->setText(value);
    return label;
}

namespace SystemWidgets {

void placeRow(QVBoxLayout* column, QWidget* frame, int position) {
    if (column->indexOf(frame) != position) {
        column->removeWidget(frame);
        column->insertWidget(position, frame);
    }
    frame->show();
}

void dropRow(QVBoxLayout* column, QWidget* frame) {
    column->removeWidget(frame);
    frame->hide();
    frame->deleteLater();
}

}  // namespace SystemWidgets
