// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kind of a disk-lens node (folder, PDF, image, ...) with its filter title, badge, icon,
// colour, file extensions and search-index predicate.

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

enum class DiskFileType { all, folder, pdf, document, image, video, audio, code, zip, app, other };

namespace DiskFileTypes {
const QList<DiskFileType>& allCases();
QString rawValue(DiskFileType type);  // also the title in the kind filter
std::optional<DiskFileType> fromRawValue(const QString& raw);
QString label(DiskFileType type);
QString iconName(DiskFileType type);
QString badgeHex(DiskFileType type);
QColor badgeColor(DiskFileType type);
const QSet<QString>& matchingExtensions(DiskFileType type);
std::optional<QString> spotlightQuery(DiskFileType type);

// A Flatpak application's folder (<installation>/flatpak/app/<id>).
bool isFlatpakAppFolder(const QString& path);

// The kind of a node: folders are `app` (extension "app", or a Flatpak app folder) or `folder`;
// AppImages and .desktop launchers are `app`; other files take the first kind whose extensions
// hold their lower-cased last extension, else `other`.
DiskFileType classify(const QString& path, bool isDirectory);
}  // namespace DiskFileTypes
