// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/NestedPaths.h"

namespace NestedPaths {

// Purely a string test: links and dots are not resolved, and "/a/" does not equal "/a". An
// ancestor ending in '/' contains anything that starts with it, so "/" contains "/x". An empty
// ancestor matches only an empty path.
bool isSameOrInside(const QString& path, const QString& ancestor) {
    if (path == ancestor) return true;
    if (ancestor.isEmpty() || path.size() <= ancestor.size() || !path.startsWith(ancestor)) return false;
    return ancestor.endsWith('/') || path.at(ancestor.size()) == '/';
}

// Compares every pair, so the cost grows with the square of the list length. A later copy of an
// equal path counts as nested in the earlier one, so [/a, /a/b, /a] keeps only index 0.
QList<int> outermost(const QStringList& paths) {
    QList<int> kept;
    for (int i = 0; i < paths.size(); ++i) {
        bool nested = false;
        for (int j = 0; j < paths.size() && !nested; ++j) {
            if (i == j) continue;
            if (paths[i] == paths[j]) nested = j < i;  // the first of equal paths stays
            else nested = isSameOrInside(paths[i], paths[j]);
        }
        if (!nested) kept << i;
    }
    return kept;
}

}  // namespace NestedPaths
