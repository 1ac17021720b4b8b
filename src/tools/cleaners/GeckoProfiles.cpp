// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/GeckoProfiles.h"

#include <QStringList>
#include <optional>

namespace cleaners {

// Reads the file line by line. A bracketed line closes the open entry, and only a section starting
// "[Profile" (in any case) opens a new one, so the keys of other sections such as "[General]" are
// skipped.
QList<GeckoProfile> geckoProfiles(const QString& profilesIni) {
    QList<GeckoProfile> profiles;
    std::optional<GeckoProfile> current;
    // An entry is kept only when it has a non-empty Path.
    auto close = [&] {
        if (current && !current->path.isEmpty()) profiles << *current;
        current.reset();
    };
    for (QString line : profilesIni.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            close();
            if (line.startsWith("[Profile", Qt::CaseInsensitive)) current = GeckoProfile{};
            continue;
        }
        if (!current) continue;
        const qsizetype eq = line.indexOf('=');
        // Skips lines without '=' and lines whose key is empty.
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Keys match case-sensitively. IsRelative is false only for "0"; for example, "1" or "yes"
        // both give true.
        if (key == "Path") current->path = value;
        else if (key == "Name") current->name = value;
        else if (key == "IsRelative") current->isRelative = value != "0";
    }
    // Closes the last section, which no later header closes.
    close();
    return profiles;
}

}  // namespace cleaners
