// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four kinds of local-AI storage and one found folder of an AI tool, with its owner
// application.

#include <QList>
#include <QString>
#include <optional>

enum class AICategoryType { models, indexCache, appStorage, sessionHistory };

namespace AICategoryTypes {
const QList<AICategoryType>& allCases();
QString rawValue(AICategoryType type);  // also its `id`
std::optional<AICategoryType> fromRawValue(const QString& raw);
QString title(AICategoryType type);
QString iconName(AICategoryType type);
}  // namespace AICategoryTypes

struct AIItem {
    AIItem(QString name, QString appSource, QString path, qint64 size, AICategoryType type, QString note,
           bool isSelected, std::optional<QString> bundleIdentifier, std::optional<QString> appPath);

    QString id;  // equal to path
    QString name;
    QString appSource;
    QString path;
    qint64 size = 0;
    AICategoryType type = AICategoryType::models;
    QString note;
    bool isSelected = false;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> appPath;
    // The Icon key of the owner application's desktop entry, when one is installed (found by the
    // scan, off the main thread); empty otherwise.
    QString desktopIconKey;
    // A folder rather than a single file (found by the scan): the row's picture when the owner
    // application has none.
    bool isFolder = true;

    QString url() const { return path; }
    QString formattedSize() const;
    // Names the owner application: every row of one owner shows the same icon.
    QString ownerId() const { return bundleIdentifier.value_or(QString()) + '|' + appSource; }

    // Why the clean's own admission keeps it now (the ignore list changed since the scan): listed,
    // never ticked, counted in no figure. None: offered.
    std::optional<QString> keptBecause;
    bool isKept() const { return keptBecause.has_value(); }

    bool operator==(const AIItem& other) const { return id == other.id; }
};
