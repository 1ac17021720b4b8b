// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/DiskTreeBuilder.h"

#include "core/SizeScanner.h"

namespace DiskTreeBuilder {

// The whole walk is handed to the shared size scanner, with the root path and the depth limit
// passed through unchanged.
DiskNode::Ptr build(const QString& rootURL, int maxDepth) { return SizeScanner::shared().buildDiskTreeNow(rootURL, maxDepth); }

}  // namespace DiskTreeBuilder
