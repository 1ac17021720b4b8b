// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/RunningAppRows.h"

#include <QIcon>
#include <QLabel>
#include <QStackedLayout>
#include <algorithm>

#include "style/Formatters.h"
#include "toolkit/AppIconStore.h"
#include "toolkit/PaintedWidgets.h"

namespace running_apps {

// A row offers quit only when all three flags are false; any one of them hides the action.
bool offersQuit(const AggregatedAppProcessInfo& app) {
    return !app.isSessionProcess && !app.isCurrentApp && !app.belongsToAnotherUser;
}

QString processCountText(qsizetype childCount) {
    // Clamped to 1 because the application's own process always counts: 0 children reads as 1
    // process, and 3 stays 3.
    const qsizetype n = std::max<qsizetype>(childCount, 1);
    return Formatters::counted(n, QStringLiteral("process"), QStringLiteral("processes"));
}

QString helperCountText(const AggregatedAppProcessInfo& app) {
    // A child whose id equals the application's id is its own process and is left out. Children
    // with ids {app.id, a, b} give "2 helpers", and an empty list gives "0 helpers".
    const qsizetype helpers = std::count_if(app.childProcesses.cbegin(), app.childProcesses.cend(),
                                            [&](const ChildProcessInfo& c) { return c.id != app.id; });
    return Formatters::counted(helpers, QStringLiteral("helper"), QStringLiteral("helpers"));
}

QWidget* appIcon(const std::optional<QString>& bundleId, int size, const QString& tint) {
    // The generic tile until the store has the picture (found on a worker), then the picture in
    // the same place: the row is not rebuilt for it.
    auto* holder = new QWidget;
    holder->setFixedSize(size, size);
    auto* stack = new QStackedLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    // The glyph is sized at 13/28 of the tile, so a 28-pixel tile gets a 13-pixel glyph. The
    // fallback tile is added first, so it is the page the stack shows until `show` switches.
    stack->addWidget(ToolWidgets::symbolTile(QStringLiteral("app.fill"), size * 13.0 / 28.0, ToolWidgets::hex(tint),
                                             ToolWidgets::hex(tint, 0.15), size, 6));
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("appIconPicture"));
    picture->setFixedSize(size, size);
    stack->addWidget(picture);
    auto& store = app_icons::AppIconStore::shared();
    // `show` returns true only once the store has a non-null icon and the stack has moved to the
    // picture; a null icon leaves the tile in view.
    const auto show = [stack, picture, bundleId, size, &store] {
        const QIcon icon = store.iconForApplication(bundleId);
        if (icon.isNull()) return false;
        picture->setPixmap(icon.pixmap(size, size));
        stack->setCurrentWidget(picture);
        return true;
    };
    if (!show()) {
        // The connection is kept on the heap so the slot can disconnect itself after its first
        // success. The holder is the context object, so the slot stops firing when the holder goes
        // and never touches its destroyed children.
        auto* connection = new QMetaObject::Connection;
        *connection = QObject::connect(&store, &app_icons::AppIconStore::iconsArrived, holder, [show, connection] {
            if (show()) QObject::disconnect(*connection);
        });
        // Frees the connection handle along with the holder, whether or not an icon ever arrived.
        QObject::connect(holder, &QObject::destroyed, [connection] { delete connection; });
    }
    return holder;
}

}  // namespace running_apps
