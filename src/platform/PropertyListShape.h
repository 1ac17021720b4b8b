// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measures a property list's nesting and its count of values from its bytes, without building it:
// libplist builds, copies, writes and frees a list by recursion with no depth limit, and copies a
// value each time a binary list refers to it again, so a list is handed to it only once its shape
// is known to be small enough.

#include <QByteArray>

namespace platform {

// What a list may hold to be handed to libplist.
struct PropertyListBounds {
    int deepestNesting = 0;  // arrays and dictionaries inside one another
    int mostValues = 0;      // values, keys included, as libplist would build them
};

// True when `data` is an XML or binary property list within `bounds`; false when it is deeper,
// larger, cut short or in neither form.
bool isPropertyListWithin(const QByteArray& data, const PropertyListBounds& bounds);

}  // namespace platform
