#include "platform/Symbols.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <mutex>

#include "platform/SymbolTable.h"

namespace platform {
namespace {

const QHash<QString, char32_t>& index() {
    static const QHash<QString, char32_t> map = [] {
        QHash<QString, char32_t> m;
        for (const auto& entry : symbolTable()) m.insert(QString::fromLatin1(entry.name), entry.codePoint);
        return m;
    }();
    return map;
}

QString iconFamily() {
    static QString family;
    static std::once_flag once;
    std::call_once(once, [] {
        const char* candidates[] = {
            "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
        };
        for (const char* path : candidates) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
            if (id >= 0) {
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                if (!families.isEmpty()) { family = families.first(); return; }
            }
        }
        family = QStringLiteral("Material Icons");
    });
    return family;
}

}  // namespace

std::optional<QString> symbolGlyph(const QString& name) {
    const auto it = index().constFind(name);
    if (it == index().constEnd()) return std::nullopt;
    const char32_t cp = it.value();
    return QString::fromUcs4(&cp, 1);
}

bool hasSymbol(const QString& name) { return index().contains(name); }

QStringList knownSymbolNames() { return index().keys(); }

QFont symbolFont(qreal pixelSize) {
    QFont font(iconFamily());
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void drawSymbol(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color) {
    const auto glyph = symbolGlyph(name);
    if (!glyph) return;
    painter.save();
    painter.setFont(symbolFont(qMin(rect.width(), rect.height())));
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, *glyph);
    painter.restore();
}

QPixmap symbolPixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawSymbol(painter, QRectF(0, 0, size, size), name, color);
    return pixmap;
}

QIcon symbolIcon(const QString& name, int size, const QColor& color) {
    QIcon icon;
    icon.addPixmap(symbolPixmap(name, size, color, 1.0));
    icon.addPixmap(symbolPixmap(name, size, color, 2.0));
    return icon;
}

}  // namespace platform
