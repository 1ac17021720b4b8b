#include "shell/WindowPlacement.h"

#include <QStringList>

namespace WindowPlacement {

QString encode(const Frame& frame) {
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(frame.rect.x())
        .arg(frame.rect.y())
        .arg(frame.rect.width())
        .arg(frame.rect.height())
        .arg(frame.maximized ? 1 : 0);
}

std::optional<Frame> decode(const QString& stored) {
    const QStringList parts = stored.split(QLatin1Char(','));
    if (parts.size() != 5) return std::nullopt;
    int values[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0 || values[2] > 100'000 || values[3] > 100'000) return std::nullopt;
    if (values[4] != 0 && values[4] != 1) return std::nullopt;
    return Frame{QRect(values[0], values[1], values[2], values[3]), values[4] == 1};
}

Placement place(const Frame& stored, const QList<QRect>& screens, const QSize& minimum) {
    Placement placement;
    placement.size = stored.rect.size().expandedTo(minimum);
    placement.maximized = stored.maximized;
    // The title bar's left part must be reachable on some screen to keep the position.
    const QPoint grip = stored.rect.topLeft() + QPoint(qMin(100, stored.rect.width() / 2), 10);
    for (const QRect& screen : screens) {
        if (screen.contains(grip)) {
            placement.position = stored.rect.topLeft();
            break;
        }
    }
    return placement;
}

}  // namespace WindowPlacement
