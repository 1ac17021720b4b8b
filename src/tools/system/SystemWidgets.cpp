#include "tools/system/SystemWidgets.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/Symbols.h"
#include "style/Typography.h"
#include "toolkit/ToolWidgets.h"

namespace SystemWidgets {

QColor grey(double dark, double light) {
    return ToolWidgets::pick(QColor::fromRgbF(dark, dark, dark), QColor::fromRgbF(light, light, light));
}

void applyScreenBackground(QWidget* screen) {
    QPalette pal = screen->palette();
    pal.setColor(QPalette::Window, ToolWidgets::screenBackground());
    screen->setPalette(pal);
}

QWidget* searchField(const QString& placeholder, const QColor& fill, qreal points, int padH, int fieldWidth,
                     int boxWidth, QLineEdit** edit) {
    using namespace ToolWidgets;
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
