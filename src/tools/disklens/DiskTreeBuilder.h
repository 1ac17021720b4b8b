// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The disk lens's first tree of a folder: the size scanner's tree, from the one walk that also gives
// the scanner's totals (every folder below read once, on every core).

#include <QString>

#include "core/DiskNode.h"

namespace DiskTreeBuilder {

DiskNode::Ptr build(const QString& rootURL, int maxDepth);

}  // namespace DiskTreeBuilder
