#include "tools/system/SystemWidgets.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "platform/Symbols.h"
#include "style/Typography.h"
#include "tools/cleaners/CleanerWidgets.h"

namespace SystemWidgets {

QColor grey(double dark, double light) {
    return CleanerWidgets::pick(QColor::fromRgbF(dark, dark, dark), QColor::fromRgbF(light, light, light));
}

void applyScreenBackground(QWidget* screen) {
    QPalette pal = screen->palette();
    pal.setColor(QPalette::Window, CleanerWidgets::screenBackground());
    screen->setPalette(pal);
}

QWidget* searchField(const QString& placeholder, const QColor& fill, qreal points, int padH, int fieldWidth,
                     int boxWidth, QLineEdit** edit) {
    using namespace CleanerWidgets;
    auto* box = new QWidget;
    box->setObjectName("search");
    box->setStyleSheet("QWidget#search{background:" + css(fill) + ";border-radius:6px;}");
    if (boxWidth > 0) box->setFixedWidth(boxWidth);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(padH, 5, padH, 5);
    row->setSpacing(6);
    row->addWidget(symbol("magnifyingglass"_sym, 11, secondaryText()));
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setFrame(false);
    field->setFont(Typography::system(points));
    field->setStyleSheet("background:transparent;color:" + css(primaryText()) + ";");
    if (fieldWidth > 0) field->setFixedWidth(fieldWidth);
    row->addWidget(field, 1);
    *edit = field;
    return box;
}

QLabel* iconLabel(const QIcon& icon, int size) {
    auto* label = new QLabel;
    label->setPixmap(icon.pixmap(size, size));
    label->setFixedSize(size, size);
    label->setStyleSheet("background:transparent;");
    return label;
}

}  // namespace SystemWidgets
