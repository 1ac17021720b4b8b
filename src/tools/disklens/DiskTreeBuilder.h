#pragma once
// Builds the disk lens's first tree of a folder with each top-level folder's subtree walked on a
// worker of its own: the same nodes, sizes, order and arcs as the size scanner's tree, sooner on a
// machine with several cores.

#include <QString>

#include "core/DiskNode.h"

namespace DiskTreeBuilder {

DiskNode::Ptr build(const QString& rootURL, int maxDepth);

}  // namespace DiskTreeBuilder
