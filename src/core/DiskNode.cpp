#include "core/DiskNode.h"

#include <algorithm>

#include "core/PathText.h"
#include "platform/files/TreeWalk.h"
#include "style/Formatters.h"

namespace {
QString nameFor(const QString& standardizedPath) {
    const QString last = PathText::lastComponent(standardizedPath);
    return last.isEmpty() ? standardizedPath : last;
}
}  // namespace

DiskNode::Ptr DiskNode::create(const QString& url, bool isDirectory, qint64 size, int depth,
                               std::optional<QDateTime> dateModified) {
    return std::make_shared<DiskNode>(url, isDirectory, size, depth, std::move(dateModified));
}

DiskNode::Ptr DiskNode::createListed(const QString& folderUrl, const QString& name, bool isDirectory, qint64 size,
                                     int depth, std::optional<qint64> modifiedMsecs) {
    const bool slashEnds = folderUrl.endsWith(QLatin1Char('/'));
    QString url;
    url.reserve(folderUrl.size() + name.size() + (slashEnds ? 0 : 1));
    url.append(folderUrl);
    if (!slashEnds) url.append(QLatin1Char('/'));
    url.append(name);
    return std::make_shared<DiskNode>(ListedTag{}, std::move(url), name, isDirectory, size, depth, modifiedMsecs);
}

DiskNode::DiskNode(ListedTag, QString location, QString entryName, bool isDirectory, qint64 size, int depth,
                   std::optional<qint64> modifiedMsecs)
    : id(std::move(location)), name(std::move(entryName)), url(id), isDirectory(isDirectory), size(size), depth(depth) {
    setModifiedMsecs(modifiedMsecs);
}

DiskNode::DiskNode(const QString& location, bool isDirectory, qint64 size, int depth,
                   std::optional<QDateTime> dateModified)
    : id(PathText::standardized(location)),
      name(nameFor(id)),
      url(id),
      isDirectory(isDirectory),
      size(size),
      depth(depth) {
    if (dateModified && dateModified->isValid()) setModifiedMsecs(dateModified->toMSecsSinceEpoch());
}

std::optional<qint64> DiskNode::modifiedMsecs() const {
    if (m_dateState == DateState::unread) {
        const auto read = walkedFolder ? platform::files::modifiedMsecsOf(*walkedFolder) : std::nullopt;
        m_dateState = read ? DateState::known : DateState::none;
        m_modifiedMsecs = read.value_or(0);
    }
    if (m_dateState == DateState::known) return m_modifiedMsecs;
    return std::nullopt;
}

std::optional<QDateTime> DiskNode::dateModified() const {
    const auto msecs = modifiedMsecs();
    if (!msecs) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*msecs);
}

void DiskNode::setModifiedMsecs(std::optional<qint64> msecs) {
    m_dateState = msecs ? DateState::known : DateState::none;
    m_modifiedMsecs = msecs.value_or(0);
}

void DiskNode::setDateReadWhenAsked() { m_dateState = DateState::unread; }

QString DiskNode::formattedSize() const { return Formatters::formatBytes(size); }

double DiskNode::percentageOfParent() const {
    const auto p = parent.lock();
    if (!p || p->size <= 0) return 1.0;
    return double(size) / double(p->size);
}

DiskFileType DiskNode::fileType() const { return DiskFileTypes::classify(url, isDirectory); }

void DiskNode::sortChildrenBySize() {
    sortOwnChildrenBySize();
    for (const Ptr& child : children) child->sortChildrenBySize();
}

void DiskNode::sortOwnChildrenBySize() {
    std::stable_sort(children.begin(), children.end(), [](const Ptr& a, const Ptr& b) { return a->size > b->size; });
}

qint64 DiskNode::recalculateTotalSize() {
    if (isDirectory)
        for (const Ptr& child : children) child->recalculateTotalSize();
    return recalculateOwnTotal();
}

qint64 DiskNode::recalculateOwnTotal() {
    if (!isDirectory || children.empty()) return size;
    qint64 total = unlistedBytes;
    for (const Ptr& child : children) total += child->size;
    size = std::max<qint64>(total, 0);
    return size;
}

std::vector<DiskNode::Ptr> DiskNode::breadcrumbs() {
    std::vector<Ptr> chain{shared_from_this()};
    for (Ptr p = parent.lock(); p; p = p->parent.lock()) chain.insert(chain.begin(), p);
    return chain;
}
