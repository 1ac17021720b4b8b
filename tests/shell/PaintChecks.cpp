#include "shell/PaintChecks.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QWidget>

namespace painttest {

Appearance::Appearance(bool dark) : m_saved(new QPalette(QApplication::palette())) {
    QPalette palette;
    const QColor window = dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(0xEC, 0xEC, 0xEC);
    const QColor text = dark ? Qt::white : Qt::black;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Base, dark ? QColor(0x28, 0x28, 0x28) : Qt::white);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Button, window);
    QApplication::setPalette(palette);
}

Appearance::~Appearance() {
    QApplication::setPalette(*m_saved);
    delete m_saved;
}

QImage render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // For looking at the components by eye: HARBORSTEAD_PAINT_DUMP=<folder> keeps every render.
    if (qEnvironmentVariableIsSet("HARBORSTEAD_PAINT_DUMP")) {
        static int counter = 0;
        const QString folder = qEnvironmentVariable("HARBORSTEAD_PAINT_DUMP");
        QDir().mkpath(folder);
        image.save(QString("%1/%2-%3.png").arg(folder).arg(++counter, 3, 10, QChar('0'))
                       .arg(QString::fromLatin1(widget.metaObject()->className())));
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage grabIn(QWidget& widget, bool dark) {
    Appearance appearance(dark);
    QApplication::processEvents();
    return render(widget);
}

bool near(const QColor& a, const QColor& b, int tolerance) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

bool contains(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(image.pixelColor(x, y))) return true;
    return false;
}

int paintedPixels(const QImage& image, const QRect& area) {
    const QRect r = area.intersected(image.rect());
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ++count;
    return count;
}

}  // namespace painttest
