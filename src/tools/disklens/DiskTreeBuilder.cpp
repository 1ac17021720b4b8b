#include "tools/disklens/DiskTreeBuilder.h"

#include "core/APFSScanner.h"

namespace DiskTreeBuilder {

DiskNode::Ptr build(const QString& rootURL, int maxDepth) { return APFSScanner::shared().buildDiskTreeNow(rootURL, maxDepth); }

}  // namespace DiskTreeBuilder
