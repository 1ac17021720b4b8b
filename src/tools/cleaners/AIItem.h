#pragma once
// The four kinds of local-AI storage and one found folder of an AI tool, with its owner
// application.

#include <QIcon>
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

    QString url() const { return path; }
    QString formattedSize() const;

    // Where the owner application's icon comes from: its bundle when installed, else the first
    // existing application of that name, else the folder itself. `home` is the user's home folder.
    QString iconSourcePath(const QString& home) const;
    // The icon shown at the start of the item's row (worked out again on every call).
    QIcon resolvedAppIcon() const;

    bool operator==(const AIItem& other) const { return id == other.id; }
};
