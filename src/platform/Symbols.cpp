// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Symbols.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <mutex>

#include "platform/SymbolTable.h"
#include "platform/files/OutsideFile.h"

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

constexpr auto kIconFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// The family for QFont users. The font is one of the system's fonts; registering its file as an
// application font instead would empty Qt's font cache, so every face and size loaded before the
// first symbol was loaded again.
QString iconFamily() {
    static QString family;
    static std::once_flag once;
    std::call_once(once, [] {
        family = QStringLiteral("Material Icons");
        if (QFontDatabase::hasFamily(family)) return;
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kIconFile));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (!families.isEmpty()) family = families.first();
    });
    return family;
}

// The icon font's file, read once for the process: every thread's fonts are made from these bytes.
const std::optional<QByteArray>& iconFontBytes() {
    static const std::optional<QByteArray> bytes =
        files::readOutsideFile(QString::fromLatin1(kIconFile), files::OutsideKind::font);
    return bytes;
}

// Symbols are drawn from the font file itself, one font per pixel size (and per thread, as Qt's
// fonts are): no font matching, no application font, and every size is the file's one face at
// another scale.
const QRawFont* rawIconFont(int pixelSize) {
    thread_local QHash<int, QRawFont> fonts;
    auto it = fonts.find(pixelSize);
    if (it != fonts.end()) return it->isValid() ? &it.value() : nullptr;
    thread_local const QRawFont face = [] {
        const auto& bytes = iconFontBytes();
        return bytes ? QRawFont(*bytes, 16, QFont::PreferNoHinting) : QRawFont();
    }();
    QRawFont sized = face;
    if (sized.isValid()) sized.setPixelSize(pixelSize);
    it = fonts.insert(pixelSize, sized);
    return it->isValid() ? &it.value() : nullptr;
}

}  // namespace

std::optional<QString> symbolGlyph(const QString& name) {
    const auto it = index().constFind(name);
    if (it == index().constEnd()) return std::nullopt;
    const char32_t cp = it.value();
    return QString::fromUcs4(&cp, 1);
}

bool hasSymbol(const QString& name) { return index().contains(name); }

void preloadSymbolFont() {
    (void)index();
    (void)iconFontBytes();
}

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
    const int pixelSize = qMax(1, qRound(qMin(rect.width(), rect.height())));
    painter.save();
    painter.setPen(color);
    const QRawFont* font = rawIconFont(pixelSize);
    const QList<quint32> indexes = font ? font->glyphIndexesForString(*glyph) : QList<quint32>();
    if (indexes.size() == 1 && indexes.first() != 0) {
        // Centred as text is: the advance across, the line's ascent and descent down.
        const qreal advance = font->advancesForGlyphIndexes(indexes).value(0).x();
        const qreal lineHeight = font->ascent() + font->descent();
        QGlyphRun run;
        run.setRawFont(*font);
        run.setGlyphIndexes(indexes);
        run.setPositions({QPointF(0, 0)});
        painter.drawGlyphRun(QPointF(rect.center().x() - advance / 2, rect.center().y() - lineHeight / 2 + font->ascent()), run);
    } else {
        painter.setFont(symbolFont(pixelSize));
        painter.drawText(rect, Qt::AlignCenter, *glyph);
    }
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
