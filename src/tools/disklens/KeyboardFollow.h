// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lens's lists moved with the keyboard: the arrow keys move the list's current row (or card)
// and the lens's selection follows it, as a click selects; Return or Enter opens the current entry
// as a double click does.

#include <functional>

#include "core/DiskNode.h"

class DiskNodeListModel;
class QAbstractItemView;

namespace KeyboardFollow {

void install(QAbstractItemView* view, DiskNodeListModel* model, std::function<void(const DiskNode::Ptr&)> select,
             std::function<void(const DiskNode::Ptr&)> open);

}  // namespace KeyboardFollow
