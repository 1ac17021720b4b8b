#include "toolkit/RunningAppRows.h"

#include <QIcon>
#include <QLabel>
#include <algorithm>

#include "toolkit/PaintedWidgets.h"

namespace running_apps {

bool offersQuit(const AggregatedAppProcessInfo& app) { return !app.isSessionProcess && !app.isCurrentApp; }

QString processCountText(qsizetype childCount) {
    const qsizetype n = std::max<qsizetype>(childCount, 1);
    return QString::number(n) + (n >= 2 ? QStringLiteral(" processes") : QStringLiteral(" process"));
}

QWidget* appIcon(const std::optional<QString>& bundleId, int size, const QString& tint) {
    AggregatedAppProcessInfo probe;
    probe.bundleId = bundleId;
    const QIcon icon = probe.appIcon();
    if (!icon.isNull()) {
        auto* label = new QLabel;
        label->setPixmap(icon.pixmap(size, size));
        label->setFixedSize(size, size);
        return label;
    }
    return ToolWidgets::symbolTile(QStringLiteral("app.fill"), size * 13.0 / 28.0, ToolWidgets::hex(tint),
                                   ToolWidgets::hex(tint, 0.15), size, 6);
}

}  // namespace running_apps
