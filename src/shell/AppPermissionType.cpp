// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AppPermissionType.h"

#include "platform/Symbols.h"

namespace AppPermissionTypes {
namespace {

// One permission's card data: the raw value that serves as title and id, the symbol name, whether
// it is essential, and the short description.
struct Row {
    AppPermissionType type;
    const char* raw;
    QString icon;
    bool essential;
    const char* description;
};

// row() indexes this table by the enum's integer value, so the rows must stay in the enum's
// declaration order: fullDiskAccess, notifications, accessibility, automation.
const QList<Row>& rows() {
    static const QList<Row> table = {
        {AppPermissionType::fullDiskAccess, "Full Disk Access", "internaldrive.fill"_sym, true,
         "Required for scanning protected system caches, browser data, and developer build folders."},
        {AppPermissionType::notifications, "Notifications", "bell.badge.fill"_sym, false,
         "Alerts you when disk capacity is dangerously low and sends cleanup completion summaries."},
        {AppPermissionType::accessibility, "Accessibility", "hand.raised.fill"_sym, false,
         "Enables deep process management, memory optimization, and instant global keyboard shortcuts."},
        {AppPermissionType::automation, "Automation & File Manager", "applescript.fill"_sym, true,
         "Allows safe interaction with the file manager to securely move items to the Trash and uninstall apps."},
    };
    return table;
}

// For example, int(AppPermissionType::accessibility) is 2, so it reads the third row.
const Row& row(AppPermissionType type) { return rows()[int(type)]; }

}  // namespace

// This is the same order as the table rows and the enum.
const QList<AppPermissionType>& allCases() {
    static const QList<AppPermissionType> all = {AppPermissionType::fullDiskAccess, AppPermissionType::notifications,
                                                 AppPermissionType::accessibility, AppPermissionType::automation};
    return all;
}

QString rawValue(AppPermissionType type) { return QString::fromUtf8(row(type).raw); }

// A linear, case-sensitive match on the title: "Notifications" gives notifications, while
// "notifications" or an unknown title gives std::nullopt.
std::optional<AppPermissionType> fromRawValue(const QString& raw) {
    for (const Row& r : rows())
        if (raw == QString::fromUtf8(r.raw)) return r.type;
    return std::nullopt;
}

QString iconName(AppPermissionType type) { return row(type).icon; }
bool isEssential(AppPermissionType type) { return row(type).essential; }
QString shortDescription(AppPermissionType type) { return QString::fromUtf8(row(type).description); }

// Three permissions get a fixed "not needed" text. Notifications leaves the switch through its
// break and falls back to the same shortDescription its card shows otherwise.
QString notNeededDescription(AppPermissionType type) {
    switch (type) {
        case AppPermissionType::fullDiskAccess:
            return QStringLiteral("No permission needed on Linux: Harborstead reads what your user account can read.");
        case AppPermissionType::accessibility:
            return QStringLiteral("No permission needed on Linux: Harborstead manages the processes your user account "
                                  "owns.");
        case AppPermissionType::automation:
            return QStringLiteral("No permission needed on Linux: Harborstead moves items to the Trash itself.");
        case AppPermissionType::notifications: break;
    }
    return shortDescription(type);
}

}  // namespace AppPermissionTypes
