// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shredder's two overwrite methods: the name shown (also the stored identity), the
// explanation, and the passes each writes in order.

#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "platform/shred/SecureOverwrite.h"

enum class ShredMethod { quick, dod5220 };

namespace ShredMethods {

QList<ShredMethod> allCases();
QString rawValue(ShredMethod method);
std::optional<ShredMethod> fromRawValue(const QString& text);
QString description(ShredMethod method);
std::vector<platform::OverwritePass> passes(ShredMethod method);

}  // namespace ShredMethods
