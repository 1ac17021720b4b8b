// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cleans a cleaner's selection through the deletion engine so that every byte is deleted and
// counted once, and reports exactly what happened to each item as the engine saw it: removed,
// gone with a removed folder that held it, already gone, failed, or refused and left in place.

#include <QList>
#include <QStringList>
#include <functional>

#include "core/CleanOutcome.h"
#include "core/CleanResult.h"
#include "core/DeletionMode.h"
#include "core/ScannedItem.h"

// Hands one batch to the deletion engine and answers what the engine did with each item.
using EngineBatch = std::function<CleanResult(const QList<ScannedItem>& items, DeletionMode mode)>;

// Deletes the given items (every one is treated as selected): first those inside no other given
// item, then, round by round, those whose enclosing item was not removed. Each item's outcome and
// the bytes freed are the engine's own report for it, never inferred from what exists afterwards.
CleanOutcome cleanSelection(const QList<ScannedItem>& items, DeletionMode mode, const EngineBatch& engine);

// A tool's clean of its selection in a mode; runs on a worker.
using SelectionClean = std::function<CleanOutcome(const QList<ScannedItem>& items, DeletionMode mode)>;

// The application's clean of catalogue rows: cleanSelection over the shared deletion engine, each
// item admitted only by the guard's cache rules.
SelectionClean catalogueClean();
