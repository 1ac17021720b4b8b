// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small edits of single entries in one folder, reached without following links: renaming an entry
// in place without ever replacing another, creating a file only where nothing exists, replacing a
// regular file's contents in one step, and removing a regular file. A failure comes back as a clause
// about the entry that keeps what the system answered ("it cannot be rewritten: Permission
// denied"), for a sentence that names the entry first.

#include <QByteArray>
#include <QString>

namespace platform {

// Renames the entry at the absolute `path` to `newName` in the same folder. Fails (and changes
// nothing) when an entry called `newName` already exists.
bool renameInFolder(const QString& path, const QString& newName, QString* error);

// Creates the regular file `path` holding `contents`; fails when anything exists there already.
bool createFileExclusively(const QString& path, const QByteArray& contents, QString* error);

// Replaces the contents of the regular file `path` (never a link) in one step.
bool replaceFileContents(const QString& path, const QByteArray& contents, QString* error);

// Removes the regular file `path` (never a link, a folder or anything else).
bool removeRegularFile(const QString& path, QString* error);

// Makes the folder at the absolute `path` and those above it that are missing (as mkdir -p), with
// the error clause of the first that could not be made ("it cannot be created: Permission denied",
// "it is a file, not a folder").
bool makeFolders(const QString& path, QString* error);

}  // namespace platform
