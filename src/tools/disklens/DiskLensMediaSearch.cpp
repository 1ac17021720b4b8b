#include "tools/disklens/DiskLensMediaSearch.h"

#include <QSet>

#include "core/APFSScanner.h"
#include "core/PathText.h"
#include "platform/CommandRunner.h"
#include "platform/files/DirectoryWalker.h"

namespace files = platform::files;

namespace DiskLensMediaSearch {

const QStringList& skippedFolderNames() {
    static const QStringList names{".git", ".Trash", "node_modules", "Pods", "DerivedData",
                                   ".build", ".svn", "Caches", "Containers"};
    return names;
}

IndexQuery systemIndexQuery() {
    return [](const QString& folder, const QString& query) -> std::optional<QByteArray> {
        const auto result = platform::runCommand(QString::fromLatin1(APFSScanner::kSpotlightTool),
                                                 {QStringLiteral("-onlyin"), folder, query},
                                                 platform::OutputMode::Separate, std::chrono::seconds(30));
        if (!result.started) return std::nullopt;
        return result.output;
    };
}

namespace {

DiskNode::Ptr fileNode(const QString& path, const files::EntryInfo& info) {
    return DiskNode::create(path, false, std::max<qint64>(info.logicalSize, 0), 1, info.modified);
}

struct Collector {
    QList<DiskNode::Ptr> result;
    QSet<QString> collected;
    bool full() const { return result.size() >= kResultCap; }
    // Adds a file found on disk; false when it was not added.
    bool addFound(const QString& path) {
        if (collected.contains(path)) return false;
        const auto info = files::entryInfo(path);
        if (!info || info->isDirectory()) return false;
        result << fileNode(path, *info);
        collected.insert(path);
        return true;
    }
};

}  // namespace

QList<DiskNode::Ptr> collectMatchingFiles(const QString& folder, const std::vector<DiskNode::Ptr>& inMemory,
                                          DiskFileType kind, const IndexQuery& index) {
    Collector c;
    for (const auto& node : inMemory) {
        if (node->fileType() != kind || c.collected.contains(node->url)) continue;
        c.result << node;
        c.collected.insert(node->url);
    }
    const QSet<QString>& extensions = DiskFileTypes::matchingExtensions(kind);
    if (extensions.isEmpty()) return c.result;

    if (const auto query = DiskFileTypes::spotlightQuery(kind); query && index && !c.full()) {
        if (const auto output = index(folder, *query)) {
            if (const auto paths = APFSScanner::parseSpotlightOutput(*output)) {
                for (const QString& path : *paths) {
                    if (c.full()) break;
                    c.addFound(path);
                }
            }
        }
    }

    if (c.result.size() > kWalkThreshold) return c.result;
    qint64 visited = 0;
    files::walk(folder, [&](const files::DirectoryEntry& entry) {
        if (c.full() || ++visited > kWalkEntryCap) return files::WalkStep::Stop;
        if (skippedFolderNames().contains(entry.name)) return files::WalkStep::SkipChildren;
        const bool isFolder = entry.info && entry.info->isDirectory();
        if (isFolder) {
            // A package is one item: it is looked at but never entered.
            return files::isPackageName(entry.name) ? files::WalkStep::SkipChildren : files::WalkStep::Continue;
        }
        if (!extensions.contains(PathText::lastExtension(entry.name).toLower())) return files::WalkStep::Continue;
        if (entry.info && !c.collected.contains(entry.path)) {
            c.result << fileNode(entry.path, *entry.info);
            c.collected.insert(entry.path);
        }
        return files::WalkStep::Continue;
    });
    return c.result;
}

}  // namespace DiskLensMediaSearch
