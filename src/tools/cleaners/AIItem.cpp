// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/AIItem.h"

#include "platform/Symbols.h"
#include "style/Formatters.h"

namespace AICategoryTypes {

const QList<AICategoryType>& allCases() {
    static const QList<AICategoryType> cases = {AICategoryType::models, AICategoryType::indexCache,
                                                AICategoryType::appStorage, AICategoryType::sessionHistory};
    return cases;
}

QString rawValue(AICategoryType type) {
    switch (type) {
    case AICategoryType::models: return "LLM Models & Weights";
    case AICategoryType::indexCache: return "Codebase Index & Cache";
    case AICategoryType::appStorage: return "App Internal Storage";
    case AICategoryType::sessionHistory: return "Context & Chat Sessions";
    }
    return {};
}

std::optional<AICategoryType> fromRawValue(const QString& raw) {
    for (AICategoryType t : allCases())
        if (rawValue(t) == raw) return t;
    return std::nullopt;
}

QString title(AICategoryType type) {
    switch (type) {
    case AICategoryType::models: return "Model Weights";
    case AICategoryType::indexCache: return "Index Cache";
    case AICategoryType::appStorage: return "App Data";
    case AICategoryType::sessionHistory: return "Chat History";
    }
    return {};
}

QString iconName(AICategoryType type) {
    switch (type) {
    case AICategoryType::models: return "cpu"_sym;
    case AICategoryType::indexCache: return "cylinder.split.1x2"_sym;
    case AICategoryType::appStorage: return "internaldrive"_sym;
    case AICategoryType::sessionHistory: return "bubble.left.and.bubble.right"_sym;
    }
    return {};
}

}  // namespace AICategoryTypes

AIItem::AIItem(QString name, QString appSource, QString path, qint64 size, AICategoryType type, QString note,
               bool isSelected, std::optional<QString> bundleIdentifier, std::optional<QString> appPath)
    : id(path),
      name(std::move(name)),
      appSource(std::move(appSource)),
      path(std::move(path)),
      size(size),
      type(type),
      note(std::move(note)),
      isSelected(isSelected),
      bundleIdentifier(std::move(bundleIdentifier)),
      appPath(std::move(appPath)) {}

QString AIItem::formattedSize() const { return Formatters::formatBytes(size); }
