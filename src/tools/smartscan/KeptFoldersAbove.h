// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a folder above an entry a junk target offers on its own (a log file anywhere below a
// place, an entry of a folder that is itself an entry of another place) is kept whole for what it
// holds: the cleaners never take only a kept folder's other entries. The one rule every target that
// offers single files or sub-entries asks, each folder judged once per scan.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/ScannedItem.h"

namespace smartscan {

class KeptFoldersAbove {
public:
    // Why removing `folder` whole is refused ("holds a private key: auth/adc.json"), as the
    // removal's own measure says it; none when it may go.
    using Judge = std::function<std::optional<QString>(const QString& folder)>;

    // `places`: the folders whose entries are taken whole (the cache folder, a log place): an
    // entry of one of them that holds what is offered is the folder asked about.
    KeptFoldersAbove(QStringList places, Judge judge);

    // What a listing of a place's entries already measured: each entry's verdict, asked no more.
    void learn(const QList<ScannedItem>& measuredEntries);

    // Whether the entry of a place that lies above `path` (never `path` itself) is kept whole.
    bool isKeptAbove(const QString& path);

private:
    QStringList m_places;
    Judge m_judge;
    QHash<QString, std::optional<QString>> m_verdicts;  // by folder
};

// The application's judge: the size scanner's measure for removal, the one the deletion engine
// asks just before it removes a folder.
KeptFoldersAbove::Judge removalJudge();

}  // namespace smartscan
