// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shredder/ShredMethod.h"

namespace ShredMethods {

// This order is the order fromRawValue tries the methods in.
QList<ShredMethod> allCases() { return {ShredMethod::quick, ShredMethod::dod5220}; }

// The shown name is also the stored identity, so changing a string here stops a stored choice from
// being found again by fromRawValue.
QString rawValue(ShredMethod method) {
    switch (method) {
        case ShredMethod::quick: return QStringLiteral("Quick Overwrite (1-Pass Zeroing)");
        case ShredMethod::dod5220: return QStringLiteral("DoD 5220.22-M (3-Pass Military Grade)");
    }
    return {};
}

// Text that matches no method's name gives no method rather than a default one.
std::optional<ShredMethod> fromRawValue(const QString& text) {
    for (ShredMethod method : allCases())
        if (rawValue(method) == text) return method;
    return std::nullopt;
}

QString description(ShredMethod method) {
    switch (method) {
        case ShredMethod::quick:
            return QStringLiteral("Overwrites all bytes with 0x00 once, then truncates and unlinks the file.");
        case ShredMethod::dod5220:
            return QStringLiteral("Overwrites with 0x00, then 0xFF, then cryptographically secure random bytes "
                                  "before unlinking.");
    }
    return {};
}

// Passes are written in the listed order: the quick method has one pass and the other has three,
// the last with its first field set, unlike the first two.
std::vector<platform::OverwritePass> passes(ShredMethod method) {
    switch (method) {
        case ShredMethod::quick: return {{false, 0x00}};
        case ShredMethod::dod5220: return {{false, 0x00}, {false, 0xFF}, {true, 0}};
    }
    return {};
}

}  // namespace ShredMethods
