// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/DeveloperCleanerEngine.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "core/PathText.h"
#include "core/SizeScanner.h"
#include "toolkit/NestedPaths.h"
#include "platform/Symbols.h"
#include "platform/files/PathFacts.h"

namespace {

// Reads the entry's platform facts and returns their modified time, or nothing when the facts
// cannot be read. Only DerivedData entries use it; row items are built with no date.
std::optional<QDateTime> contentModificationDate(const QString& path) {
    const auto facts = platform::entryFacts(path);
    if (!facts) return std::nullopt;
    return facts->modified;
}

// Copies the definition's display fields into the group and orders its items largest first.
// Because the sort is stable, two entries of the same size, for example two of 1 MB, keep the
// order in which they were found.
DeveloperCacheGroup makeGroup(const DeveloperCleanerEngine::GroupDefinition& def, QList<ScannedItem> items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const ScannedItem& a, const ScannedItem& b) { return a.size > b.size; });
    return DeveloperCacheGroup{def.id, def.title, def.subtitle, def.iconName, def.categoryType,
                               def.whySafeExplanation, std::move(items)};
}

}  // namespace

// Tabs come out in allCases order. "All" is always kept. Any other category is kept once one of
// its groups has a row with a Linux place. For example, xcodeAndApple drops out: its DerivedData
// group has no rows, and every xcode_simulators row has an empty Linux list.
QList<DevTabCategory> DeveloperCleanerEngine::tabsWithPlaces() {
    QList<DevTabCategory> tabs;
    for (DevTabCategory tab : DevTabCategories::allCases()) {
        // "All" starts as placed, so it never depends on the catalogue.
        bool placed = tab == DevTabCategory::all;
        for (const GroupDefinition& group : catalogue())
            if (group.categoryType == tab)
                for (const Row& row : group.rows) placed = placed || !row.linuxPaths.isEmpty();
        if (placed) tabs << tab;
    }
    return tabs;
}

namespace {

// Whether a row with a Linux place names the tool, as a word ("Go" in "Go Modules", not in "Cargo").
bool placedRowNames(const DeveloperCleanerEngine::GroupDefinition& group, const QString& tool) {
    // The tool name is escaped so that it matches literally, for example "VS Code". The word
    // boundaries stop "npm" from matching inside "pnpm" and "Go" from matching inside "Cargo". The
    // match ignores case, so the tool "pip" matches the label "Pip Wheel Download Cache".
    const QRegularExpression word("\\b" + QRegularExpression::escape(tool) + "\\b",
                                  QRegularExpression::CaseInsensitiveOption);
    for (const DeveloperCleanerEngine::Row& row : group.rows)
        if (!row.linuxPaths.isEmpty() && word.match(row.label).hasMatch()) return true;
    return false;
}

}  // namespace

// Only the IDE-and-containers tab can be renamed. It keeps its full title only while the
// docker_buildx group has a row with a Linux place whose label names Docker. That group's one row,
// OrbStack, lists no Linux place, so with this catalogue the title is "IDEs".
QString DeveloperCleanerEngine::tabTitle(DevTabCategory tab) {
    if (tab != DevTabCategory::ideAndContainers) return DevTabCategories::title(tab);
    for (const GroupDefinition& group : catalogue())
        if (group.id == QLatin1String("docker_buildx") && placedRowNames(group, QStringLiteral("Docker")))
            return DevTabCategories::title(tab);
    return QStringLiteral("IDEs");
}

// For each group, in catalogue order, this keeps the group's tools that a Linux-placed row names,
// in the group's own tool order. Groups with none, such as the Xcode and Docker groups here, add
// no list. With this catalogue the lists are [npm, pnpm, Yarn, Bun], [pip, uv, Poetry, Conda],
// [Cargo, Go, Gradle, Homebrew] and [JetBrains, VS Code, Cursor].
QStringList DeveloperCleanerEngine::promisedTools() {
    QList<QStringList> perGroup;
    for (const GroupDefinition& group : catalogue()) {
        QStringList placed;
        for (const QString& tool : group.tools)
            if (placedRowNames(group, tool)) placed << tool;
        if (!placed.isEmpty()) perGroup << placed;
    }
    // One group after another, so a short promise names several kinds of tool.
    QStringList tools;
    // Round i takes the i-th tool of every list that has one, so the result starts npm, pip,
    // Cargo, JetBrains, pnpm, uv, Go, VS Code. The loop ends at the first round in which no list
    // has an i-th tool. With no lists at all, the first round ends it and the result is empty.
    for (int i = 0;; ++i) {
        bool any = false;
        for (const QStringList& placed : perGroup) {
            if (i >= placed.size()) continue;
            tools << placed[i];
            any = true;
        }
        if (!any) break;
    }
    return tools;
}

// A count of 0, or an empty tool list, gives "Developer caches". A count of 1 gives "npm caches".
// A count of 6 gives "npm, pip, Cargo, JetBrains, pnpm & uv caches".
QString DeveloperCleanerEngine::promise(int count) {
    const QStringList tools = promisedTools().mid(0, count);
    if (tools.isEmpty()) return QStringLiteral("Developer caches");
    if (tools.size() == 1) return tools.first() + QStringLiteral(" caches");
    // All tools but the last are joined with commas, and the last is joined with " & ".
    return tools.mid(0, tools.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" & ") + tools.last() +
           QStringLiteral(" caches");
}

// The base-folders source is left default-constructed until setBaseFolders replaces it. Each scan
// reads it once as it begins.
DeveloperCleanerEngine::DeveloperCleanerEngine(QString home, catalogue::AdmissionSource admits, Measure size)
    : m_home(std::move(home)), m_admits(std::move(admits)), m_size(std::move(size)) {}

// The list is built once, on the first call, as a function-local static. Each row holds its macOS
// path relative to home, its label and its Linux paths. A row with an empty Linux list is offered
// only where its macOS path resolves. The first group has no rows, and that is what sends it to
// scanDerivedData.
const QList<DeveloperCleanerEngine::GroupDefinition>& DeveloperCleanerEngine::catalogue() {
    static const QList<GroupDefinition> groups = {
        {"xcode_derived_data", "Xcode Intermediate Build Caches (DerivedData)",
         "Auto-generated compile outputs and symbol index tables", "hammer.fill"_sym, DevTabCategory::xcodeAndApple,
         "Xcode normally recreates these intermediate build and index files. Review the project name first; the "
         "next build may take longer.",
         {},
         {"Xcode"}},
        {"xcode_simulators", "Xcode Simulators & Device Symbols",
         "Old device symbol caches, debug logs, and simulator runtime files", "iphone.gen3"_sym,
         DevTabCategory::xcodeAndApple,
         "Accumulated symbol and debug files from older iOS versions. Xcode re-downloads them automatically if a "
         "physical device is connected.",
         {{"Library/Developer/Xcode/iOS DeviceSupport", "Old iOS Device Support Symbols", {}},
          {"Library/Developer/Xcode/watchOS DeviceSupport", "Old watchOS Device Support Symbols", {}},
          {"Library/Developer/Xcode/tvOS DeviceSupport", "Old tvOS Device Support Symbols", {}},
          {"Library/Developer/Xcode/iOS Device Logs", "Old iOS Device Crash & Debug Logs", {}},
          {"Library/Developer/Xcode/DocumentationCache", "Xcode Offline Documentation Cache", {}},
          {"Library/Developer/CoreSimulator/Caches", "Simulator Runtime Caches", {}},
          {"Library/Caches/com.apple.dt.Xcode", "Xcode IDE Internal Buffer Cache", {}}},
         {"Xcode"}},
        {"web_package_caches", "JavaScript & Node Package Caches (npm, pnpm, Bun)",
         "Cached package tarballs from npm, pnpm, Yarn, and Bun downloads", "shippingbox.fill"_sym,
         DevTabCategory::packageManagers,
         "Temporary download copies of npm/pnpm packages. Deleting them does not affect running projects and "
         "frees space immediately.",
         {{".npm/_cacache", "npm Global Content Addressable Cache", {".npm/_cacache"}},
          {".npm", "npm Global Package Cache", {".npm"}},
          {".pnpm-store", "pnpm Global Store Cache", {".pnpm-store", ".local/share/pnpm/store"}},
          {".yarn/cache", "Yarn Shared Package Cache", {".yarn/cache", ".yarn/berry/cache"}},
          {"Library/Caches/Yarn", "Yarn Global Cache", {".cache/yarn"}},
          {".bun/install/cache", "Bun Package Cache", {".bun/install/cache"}},
          {".nvm/.cache", "Node Version Manager (nvm) Downloads", {".nvm/.cache"}},
          {".turbo", "Turborepo Global Build Cache", {".turbo"}}},
         {"npm", "pnpm", "Yarn", "Bun"}},
        {"python_caches", "Python, Pip & uv Package Downloads", "Wheel archives, uv caches, and Conda package archives",
         "curlybraces"_sym, DevTabCategory::packageManagers,
         "Temporary wheel archives and installer caches. Pip, uv, and Conda re-download them automatically when "
         "needed.",
         {{".cache/pip", "Pip Wheel Download Cache", {".cache/pip"}},
          {".cache/uv", "uv Fast Package & Build Cache", {".cache/uv"}},
          {".cache/pipenv", "Pipenv Environment Cache", {".cache/pipenv"}},
          {"Library/Caches/pypoetry", "Poetry Cache", {".cache/pypoetry"}},
          {".conda/pkgs", "Conda Compressed Package Archives", {".conda/pkgs"}},
          {".pyenv/cache", "pyenv Source Download Cache", {".pyenv/cache"}}},
         {"pip", "uv", "Poetry", "Conda"}},
        {"native_toolchain_caches", "Toolchain Caches (Rust, Go, Gradle, Swift, Homebrew)",
         "Homebrew bottles, SwiftPM, Gradle, Cargo, and Go module archives", "wrench.and.screwdriver.fill"_sym,
         DevTabCategory::packageManagers,
         "Pre-compiled artifacts and downloaded module archives. Toolchains fetch them on demand without breaking "
         "any active installations.",
         {{"Library/Caches/Homebrew", "Homebrew Bottle & Formula Archives", {".cache/Homebrew"}},
          {"Library/Caches/org.swift.swiftpm", "Swift Package Manager Shared Cache", {".cache/org.swift.swiftpm"}},
          {".swiftpm/cache", "SwiftPM Dependency Cache", {".swiftpm/cache"}},
          {".cocoapods/cache", "CocoaPods Spec & Pod Cache", {}},
          {"Library/Caches/CocoaPods", "CocoaPods Caches", {}},
          {".cargo/registry/cache", "Rust Cargo Downloaded Crates", {".cargo/registry/cache"}},
          {".rustup/downloads", "Rustup Toolchain Downloads", {".rustup/downloads"}},
          {"go/pkg/mod/cache", "Go Modules Download Cache", {"go/pkg/mod/cache"}},
          {"Library/Caches/go-build", "Go Compiler Build Cache", {".cache/go-build"}},
          {".gradle/caches", "Gradle Build Cache", {".gradle/caches"}},
          {".android/cache", "Android SDK & Emulator Cache", {".android/cache"}},
          {".android/build-cache", "Android Build Cache", {".android/build-cache"}}},
         {"Cargo", "Go", "Gradle", "Homebrew"}},
        {"ide_caches", "Code Editors & AI IDE Temporary Buffers",
         "VS Code, Cursor, JetBrains, and Windsurf temporary caches", "macwindow.badge.plus"_sym,
         DevTabCategory::ideAndContainers,
         "Temporary editor caches only. Settings, extensions, workspace storage, and project files are excluded.",
         {{"Library/Caches/JetBrains", "JetBrains System & AST Caches", {".cache/JetBrains"}},
          // The Flatpak builds keep the same folders in their sandbox's config home.
          {"Library/Caches/com.microsoft.VSCode", "VS Code Temporary Buffers", {".config/Code/Code Cache", ".config/Code/GPUCache", ".config/VSCodium/Code Cache", ".config/VSCodium/GPUCache", ".var/app/com.visualstudio.code/config/Code/Code Cache", ".var/app/com.visualstudio.code/config/Code/GPUCache", ".var/app/com.vscodium.codium/config/VSCodium/Code Cache", ".var/app/com.vscodium.codium/config/VSCodium/GPUCache"}},
          {"Library/Application Support/Code/Cache", "VS Code Internal Cache", {".config/Code/Cache", ".config/VSCodium/Cache", ".var/app/com.visualstudio.code/config/Code/Cache", ".var/app/com.vscodium.codium/config/VSCodium/Cache"}},
          {"Library/Application Support/Code/CachedData", "VS Code V8 Code Cache", {".config/Code/CachedData", ".config/VSCodium/CachedData", ".var/app/com.visualstudio.code/config/Code/CachedData", ".var/app/com.vscodium.codium/config/VSCodium/CachedData"}},
          {"Library/Application Support/Cursor/Cache", "Cursor IDE Internal Cache", {".config/Cursor/Cache"}},
          {"Library/Application Support/Cursor/CachedData", "Cursor V8 Code Cache", {".config/Cursor/CachedData"}},
          {"Library/Caches/com.todesktop.230313mzl4w4u92", "Cursor IDE Cache", {".config/Cursor/Code Cache", ".config/Cursor/GPUCache"}},
          {"Library/Caches/com.exafunction.windsurf", "Windsurf IDE Cache", {".config/Windsurf/Cache", ".config/Windsurf/CachedData", ".config/Windsurf/Code Cache", ".config/Windsurf/GPUCache"}},
          {"Library/Caches/com.trae.app", "Trae IDE Cache", {".config/Trae/Cache", ".config/Trae/CachedData", ".config/Trae/Code Cache", ".config/Trae/GPUCache"}}},
         {"JetBrains", "VS Code", "Cursor"}},
        {"docker_buildx", "Docker & Container Build Layers", "Unused Docker multi-stage build layers and image caches",
         "cube.box.fill"_sym, DevTabCategory::ideAndContainers,
         "Temporary Docker build layers. Deleting this does not remove your running containers, compose stacks, or "
         "base images.",
         {{".orbstack/cache", "OrbStack Container Cache", {}}},
         {"Docker", "OrbStack"}},
    };
    return groups;
}

// The walk is bounded by maxEntriesPerWalk, which is catalogue::kWholeTree.
qint64 DeveloperCleanerEngine::calculateAccurateSize(const QString& path) {
    return SizeScanner::shared().calculateSize(path, maxEntriesPerWalk);
}

// The path is passed through PathText::exactBytes before the shared scanner measures it. This is
// the default Measure that the constructor stores.
SizeScanner::RemovalMeasure DeveloperCleanerEngine::measureForRemoval(const QString& path) {
    return SizeScanner::shared().measureForRemoval(PathText::exactBytes(path), maxEntriesPerWalk);
}

// A missing DerivedData folder gives no group and no note. Each non-hidden entry that is admitted
// and holds nothing is offered on its own, with its modified date and a fixed label.
std::optional<DeveloperCacheGroup> DeveloperCleanerEngine::scanDerivedData(const GroupDefinition& group,
                                                                            const platform::BaseFolders& folders,
                                                                            Run& run) const {
    const QString folder = catalogue::join(folders, derivedDataRelativePath);
    if (!catalogue::existsAt(folder)) return std::nullopt;
    bool listed = false;
    // With includeHidden set to false, hidden entries inside DerivedData are never measured or
    // offered.
    const QStringList names = catalogue::listNames(folder, /*includeHidden=*/false, &listed);
    if (!listed) {
        // A folder that is there but could not be listed is said, never taken for an empty one.
        run.keptWhole.addUnlisted(folder);
        return std::nullopt;
    }

    QList<ScannedItem> items;
    for (const QString& name : names) {
        const QString path = folder + "/" + name;
        // An entry the run's admission refuses is skipped here; run.refused is what later yields
        // the refused notes.
        if (!run.refused.admits(run.admits, path)) continue;
        // The injected measure both sizes the entry and reports whether it holds something that
        // must keep it whole.
        const SizeScanner::RemovalMeasure measure = m_size(path);
        if (measure.holds) {
            run.keptWhole.add(path, *measure.holds);
            continue;
        }
        const qint64 size = measure.bytes;
        // The comparison is strict: an entry of exactly 102,400 bytes is dropped, and one of
        // 102,401 bytes is offered.
        if (size <= derivedDataMinimumBytes) continue;
        items << ScannedItem(path, size, true, contentModificationDate(path), ScanCategoryID::developerJunk,
                             SafetyLevel::safe, false, QString("Xcode build cache & module index"));
    }
    // With no entries above the minimum, no group is returned, so no empty group reaches the
    // screen.
    if (items.isEmpty()) return std::nullopt;
    return makeGroup(group, std::move(items));
}

// Every existing place of every row, macOS or Linux, becomes its own item, labelled with its row's
// label. Rows are walked in catalogue order, so when two places resolve to the same path, the
// first row's label wins.
std::optional<DeveloperCacheGroup> DeveloperCleanerEngine::scanRows(const GroupDefinition& group,
                                                                     const platform::BaseFolders& folders,
                                                                     Run& run) const {
    QList<ScannedItem> items;
    QStringList seen;
    for (const Row& row : group.rows) {
        for (const QString& path : catalogue::existingLocations(folders, row.places())) {
            // The duplicate check covers only this group. Its first row, for example, names
            // ".npm/_cacache" both as its macOS path and as its Linux path.
            if (seen.contains(path)) continue;
            // The path is marked as seen before the admission check, so a refused place is not
            // checked again for a later row.
            seen << path;
            if (!run.refused.admits(run.admits, path)) continue;
            const SizeScanner::RemovalMeasure measure = m_size(path);
            // Never removed whole: left out, with why. A listed place inside it (~/.npm/_cacache
            // in ~/.npm) is still offered on its own.
            if (measure.holds) {
                run.keptWhole.add(path, *measure.holds);
                continue;
            }
            const qint64 size = measure.bytes;
            // The comparison is strict: a row place of exactly 524,288 bytes is dropped.
            if (size <= catalogueMinimumBytes) continue;
            // Unlike DerivedData entries, row items carry no modification date.
            items << ScannedItem(path, size, true, std::nullopt, ScanCategoryID::developerJunk, SafetyLevel::safe,
                                 false, row.label);
        }
    }
    if (items.isEmpty()) return std::nullopt;
    return makeGroup(group, std::move(items));
}

// One Run is shared by all groups, so a single admission run covers the whole scan, and both note
// lists collect across every group. Base folders are resolved once, before any group is scanned.
QList<DeveloperCacheGroup> DeveloperCleanerEngine::scanAllDeveloperCaches(QStringList* keptWhole,
                                                                          QStringList* refused) const {
    QList<DeveloperCacheGroup> groups;
    Run run{m_admits.beginRun(), {}, {}};
    const platform::BaseFolders folders = catalogue::baseFoldersFrom(m_baseFolders, m_home);
    for (const GroupDefinition& def : catalogue()) {
        // A group with no rows is the DerivedData group, which lists a folder's entries instead of
        // catalogue places.
        auto found = def.rows.isEmpty() ? scanDerivedData(def, folders, run) : scanRows(def, folders, run);
        if (found) groups << std::move(*found);
    }
    // A listed place inside another listed place (~/.npm/_cacache in ~/.npm) is folded into it:
    // rows never overlap and the total is the sum of the rows.
    QStringList paths;
    // Paths are flattened in group order and then item order, which is after makeGroup's size
    // sort. The filtering loop below must walk in exactly the same order, or its indexes would
    // point at the wrong items.
    for (const DeveloperCacheGroup& group : groups)
        for (const ScannedItem& item : group.items) paths << item.path;
    const QList<int> kept = NestedPaths::outermost(paths);
    const QSet<int> keptSet(kept.begin(), kept.end());
    // The index advances for every item, kept or dropped, so it always equals that item's position
    // in the flattened list.
    int index = 0;
    for (DeveloperCacheGroup& group : groups) {
        QList<ScannedItem> outer;
        for (const ScannedItem& item : group.items)
            if (keptSet.contains(index++)) outer << item;
        group.items = std::move(outer);
    }
    // A group whose items were all folded into places in other groups is removed, so no empty
    // group is returned.
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [](const DeveloperCacheGroup& g) { return g.items.isEmpty(); }),
                 groups.end());
    // The notes are written only when the caller passed somewhere to put them, and they are built
    // with the home folder.
    if (keptWhole) *keptWhole = run.keptWhole.notes(m_home);
    if (refused) *refused = run.refused.notes(m_home);
    return groups;
}

// One scan fills all three parts of the output: the groups, the places kept whole, and the refused
// places.
DeveloperScanOutput DeveloperCleanerEngine::scanFullDeveloperEnvironment() const {
    DeveloperScanOutput output;
    output.toolchainGroups = scanAllDeveloperCaches(&output.keptWhole, &output.refused);
    return output;
}
