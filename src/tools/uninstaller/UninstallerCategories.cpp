// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/UninstallerCategories.h"

#include "tools/uninstaller/InstalledAppInfo.h"

namespace AppFilterCategories {

// The single list, built once and shared by reference. Its order is the display order, and
// `fromRawValue` searches it in that order.
const QList<AppFilterCategory>& allCases() {
    static const QList<AppFilterCategory> cases{AppFilterCategory::all, AppFilterCategory::appStore,
                                                AppFilterCategory::thirdParty, AppFilterCategory::unused};
    return cases;
}

// The switch covers all four cases. The empty return after it is only reached by a value outside
// the enum.
QString rawValue(AppFilterCategory category) {
    switch (category) {
        case AppFilterCategory::all: return QStringLiteral("All Applications");
        case AppFilterCategory::appStore: return QStringLiteral("Packaged");
        case AppFilterCategory::thirdParty: return QStringLiteral("Third-Party");
        case AppFilterCategory::unused: return QStringLiteral("Unused");
    }
    return {};
}

// Each case's symbol name.
QString icon(AppFilterCategory category) {
    switch (category) {
        case AppFilterCategory::all: return QStringLiteral("square.grid.2x2.fill");
        case AppFilterCategory::appStore: return QStringLiteral("shippingbox.fill");
        case AppFilterCategory::thirdParty: return QStringLiteral("arrow.down.circle.fill");
        case AppFilterCategory::unused: return QStringLiteral("clock.arrow.circlepath");
    }
    return {};
}

// A linear search over the four titles, with exact comparison in both letter case and spacing. Any
// other string, including an empty one, gives no value.
std::optional<AppFilterCategory> fromRawValue(const QString& raw) {
    for (AppFilterCategory category : allCases())
        if (rawValue(category) == raw) return category;
    return std::nullopt;
}

// Packaged and third-party are exact complements, so every app falls under one of the two. Unused
// is independent of both and can overlap either.
bool admits(AppFilterCategory category, const InstalledAppInfo& app) {
    switch (category) {
        case AppFilterCategory::all: return true;
        case AppFilterCategory::appStore: return app.isAppStoreApp;
        case AppFilterCategory::thirdParty: return !app.isAppStoreApp;
        case AppFilterCategory::unused: return app.isUnusedOver6Months;
    }
    // Only reached by a value outside the enum; such a value admits no app.
    return false;
}

}  // namespace AppFilterCategories

namespace AppInspectorTabs {

// Built once and shared; the order is the tab order.
const QList<AppInspectorTab>& allCases() {
    static const QList<AppInspectorTab> cases{AppInspectorTab::overview, AppInspectorTab::activity,
                                              AppInspectorTab::processes, AppInspectorTab::files};
    return cases;
}

// Each tab's title, used as its identity by `fromRawValue`.
QString rawValue(AppInspectorTab tab) {
    switch (tab) {
        case AppInspectorTab::overview: return QStringLiteral("Overview");
        case AppInspectorTab::activity: return QStringLiteral("Activity");
        case AppInspectorTab::processes: return QStringLiteral("Processes");
        case AppInspectorTab::files: return QStringLiteral("Files");
    }
    return {};
}

QString icon(AppInspectorTab tab) {
    switch (tab) {
        case AppInspectorTab::overview: return QStringLiteral("gauge.with.dots.needle.bottom.50percent");
        case AppInspectorTab::activity: return QStringLiteral("waveform.path.ecg");
        case AppInspectorTab::processes: return QStringLiteral("list.bullet.rectangle");
        case AppInspectorTab::files: return QStringLiteral("folder.fill");
    }
    return {};
}

// Exact title match only; an unknown title gives no tab.
std::optional<AppInspectorTab> fromRawValue(const QString& raw) {
    for (AppInspectorTab tab : allCases())
        if (rawValue(tab) == raw) return tab;
    return std::nullopt;
}

}  // namespace AppInspectorTabs
