// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RemovalJournal.h"

#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>

#include "core/PathText.h"
#include "core/StatsTrackerService.h"
#include "platform/CheckedArithmetic.h"
#include "platform/Locations.h"
#include "platform/Notices.h"
#include "platform/WholeTextGrammar.h"
#include "platform/SettingsStore.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/SetAside.h"
#include "platform/machine/Volumes.h"
#include "style/Formatters.h"

// The lines, each whole or not at all:
//   begin <id>
//   took <id> <bytes> <entries> <items>      the clean's totals so far
//   end <id>
namespace {

QByteArray idText(const QUuid& id) { return id.toByteArray(QUuid::WithoutBraces); }

// The files of this process's cleans, and how many of its cleans have each open: the last one
// to end removes a journal it made itself (one it found was left by a crash and waits for a fold).
struct OpenJournals {
    QMutex mutex;
    QHash<QString, int> cleans;
    QHash<QString, bool> madeHere;
};
OpenJournals& openJournals() {
    static auto* journals = new OpenJournals;
    return *journals;
}

}  // namespace

// Hears of one item's entries for its clean.
class ItemProgress final : public platform::RemovalProgress {
public:
    explicit ItemProgress(RemovalJournal::Clean& clean) : m_clean(clean) {}
    void took(qint64 bytes) override {
        m_clean.took(bytes, !m_counted);
        m_counted = true;
    }

private:
    RemovalJournal::Clean& m_clean;
    bool m_counted = false;  // one item runs on one thread at a time
};

QString RemovalJournal::defaultPath() {
    return QFileInfo(platform::SettingsStore::defaultFilePath()).absolutePath() + QStringLiteral("/removals.journal");
}

RemovalJournal::Clean::Clean(const QString& journalPath) : m_path(journalPath), m_id(QUuid::createUuid()) {
    OpenJournals& journals = openJournals();
    QMutexLocker lock(&journals.mutex);
    m_file = std::make_unique<platform::files::AppendedFile>(
        m_path, &RemovalJournal::holdsOnlyItsLines,
        platform::files::outsideFileLimit(platform::files::OutsideKind::removalJournal));
    if (!m_file->isOpen()) {
        // A file of the user's at its name (a hard link to a document) is left as it is, and said.
        if (!m_file->refusal().isEmpty())
            platform::notices::say({QStringLiteral("Record of Removals Not Written"),
                                    QStringLiteral("The record of what a clean removes was not written to ") +
                                        PathText::inSentence(m_path) + QStringLiteral(", which ") + m_file->refusal() +
                                        QStringLiteral(", so it was left as it is. What this clean removes is counted in "
                                                       "your savings when it ends; were the program stopped before "
                                                       "then, it would not be."),
                                    {}});
        return;
    }
    if (journals.cleans[m_path]++ == 0) journals.madeHere[m_path] = m_file->created();
    QMutexLocker own(&m_mutex);
    m_recording = true;
    writeLocked("begin " + idText(m_id) + '\n');
    m_sinceWrite.start();
}

RemovalJournal::Clean::~Clean() {
    if (!m_file->isOpen()) return;
    {
        QMutexLocker lock(&m_mutex);
        if (m_unwritten > 0) writeTotalsLocked();
        writeEndLocked();
    }
    OpenJournals& journals = openJournals();
    QMutexLocker lock(&journals.mutex);
    m_file.reset();
    if (--journals.cleans[m_path] == 0) {
        journals.cleans.remove(m_path);
        if (journals.madeHere.take(m_path)) platform::files::removeOwnFile(m_path);
    }
}

std::unique_ptr<platform::RemovalProgress> RemovalJournal::Clean::item() { return std::make_unique<ItemProgress>(*this); }

void RemovalJournal::Clean::tookWhole(qint64 bytes) { took(bytes, true); }

void RemovalJournal::Clean::took(qint64 bytes, bool firstOfItem) {
    QMutexLocker lock(&m_mutex);
    m_bytes += bytes;
    ++m_entries;
    if (firstOfItem) ++m_items;
    ++m_unwritten;
    if (m_unwritten >= kBatchEntries || m_sinceWrite.elapsed() >= kBatchMilliseconds) writeTotalsLocked();
}

void RemovalJournal::Clean::writeTotalsLocked() {
    writeLocked("took " + idText(m_id) + ' ' + QByteArray::number(m_bytes) + ' ' + QByteArray::number(m_entries) + ' ' +
                QByteArray::number(m_items) + '\n');
    m_unwritten = 0;
    m_sinceWrite.restart();
}

namespace {

// Whether `line` fits in the journal `file` with `keepFree` bytes of its limit left over.
bool fits(const platform::files::AppendedFile& file, const QByteArray& line, qint64 keepFree) {
    const qint64 length = file.size();
    return length >= 0 &&
           length + line.size() <= platform::files::outsideFileLimit(platform::files::OutsideKind::removalJournal) - keepFree;
}

}  // namespace

void RemovalJournal::Clean::writeLocked(const QByteArray& line) {
    if (!m_recording) return;
    if (fits(*m_file, line, kRoomForEnds) && m_file->append(line)) {
        m_endOwed = true;
        return;
    }
    // The journal no longer holds this clean whole: what it holds of it must not be counted as
    // an interrupted clean on top of the result its caller records.
    m_recording = false;
    platform::notices::say({QStringLiteral("Record of Removals Not Written"),
                            QStringLiteral("The record of what a clean removes could not be written to ") + PathText::inSentence(m_path) +
                                QStringLiteral(". What this clean removes is counted in your savings when it ends; "
                                               "were the program stopped before then, it would not be."),
                            {}});
    writeEndLocked();
}

void RemovalJournal::Clean::writeEndLocked() {
    // An end has the room kept for it; should even it not go, it is tried again at the clean's end.
    const QByteArray line = "end " + idText(m_id) + '\n';
    if (m_endOwed && fits(*m_file, line, 0) && m_file->append(line)) m_endOwed = false;
}

QList<RemovalJournal::Record> RemovalJournal::parse(const QByteArray& text) {
    QList<Record> records;
    QHash<QUuid, qsizetype> at;
    const auto recordOf = [&](const QUuid& id) -> Record& {
        auto it = at.find(id);
        if (it == at.end()) {
            it = at.insert(id, records.size());
            records.append(Record{id});
        }
        return records[*it];
    };
    qsizetype start = 0;
    for (qsizetype end = text.indexOf('\n'); end >= 0; start = end + 1, end = text.indexOf('\n', start)) {
        const QList<QByteArray> fields = text.mid(start, end - start).split(' ');
        if (fields.size() < 2) continue;
        const QUuid id = QUuid::fromString(QLatin1String(fields[1]));
        if (id.isNull()) continue;
        if (fields[0] == "begin" && fields.size() == 2) {
            recordOf(id);
        } else if (fields[0] == "end" && fields.size() == 2) {
            recordOf(id).ended = true;
        } else if (fields[0] == "took" && fields.size() == 5) {
            bool ok[3] = {};
            const qint64 bytes = fields[2].toLongLong(&ok[0]);
            const qint64 entries = fields[3].toLongLong(&ok[1]);
            const qint64 items = fields[4].toLongLong(&ok[2]);
            if (!ok[0] || !ok[1] || !ok[2] || bytes < 0 || entries < 0 || items < 0) continue;
            // Totals only grow: the largest written is the latest.
            Record& r = recordOf(id);
            r.bytes = std::max(r.bytes, bytes);
            r.entries = std::max(r.entries, entries);
            r.items = std::max(r.items, items);
        }
    }
    return records;
}

bool RemovalJournal::holdsOnlyItsLines(const QByteArray& text) {
    // A line of its forms, or any start of one (a write cut short): its verb, then ids and figures.
    static const platform::WholeTextGrammar line(
        QStringLiteral("(?:begin|took|end)(?: [0-9a-f-]*)*|b|be|beg|begi|t|to|too|e|en"));
    for (QByteArray each : text.split('\n')) {
        each.replace('\0', QByteArray());
        if (!each.isEmpty() && !line.matches(QString::fromLatin1(each))) return false;
    }
    return true;
}

InterruptedCleans foldRemovalJournal(const QString& path, StatsTrackerService& ledger) {
    if (platform::files::isAbsent(path)) return {};  // the common start: no disk is asked
    const QString home = platform::homeDirectory();
    return foldRemovalJournal(path, ledger,
                              platform::machine::bytesOfEveryFileSystem({home, QFileInfo(path).absolutePath()}));
}

InterruptedCleans foldRemovalJournal(const QString& path, StatsTrackerService& ledger, std::optional<qint64> mostBytes) {
    InterruptedCleans found;
    if (platform::files::isAbsent(path)) return found;
    const std::optional<QByteArray> text =
        platform::files::readOutsideFile(path, platform::files::OutsideKind::removalJournal);
    if (!text) {
        // Not a file this program wrote (a FIFO, a device, a folder, a link, far too long): moved
        // out of the way, never opened, so the next clean writes a journal of its own.
        found.unreadable = true;
        found.setAsideAs = platform::files::setAside(path, QStringLiteral("unreadable")).value_or(QString());
        return found;
    }
    bool allKept = true;
    for (const RemovalJournal::Record& r : RemovalJournal::parse(*text)) {
        if (r.ended || (r.bytes <= 0 && r.entries <= 0)) continue;
        // Every entry takes some bytes of its file system, if only for its own record there, so
        // neither figure can pass what the disks hold.
        if (mostBytes && (r.bytes > *mostBytes || r.entries > *mostBytes || r.items > r.entries)) {
            ++found.impossible;
            continue;
        }
        const bool counted = ledger.holdsEvent(r.id);
        const QString notes = QStringLiteral("Interrupted: ") +
                              Formatters::counted(r.entries, QStringLiteral("entry"), QStringLiteral("entries")) +
                              QStringLiteral(" removed before the program stopped");
        if (!ledger.recordInterruptedClean(r.id, r.bytes, r.items, notes)) allKept = false;
        if (counted) continue;  // folded by an earlier start that stopped before removing the journal
        ++found.cleans;
        found.bytes = platform::saturatingAdd(found.bytes, r.bytes);
        found.entries = platform::saturatingAdd(found.entries, r.entries);
    }
    // A ledger that could not be saved keeps the journal for the next start.
    if (allKept) platform::files::removeOwnFile(path);
    return found;
}

std::optional<InterruptedCleansNotice> noticeOf(const InterruptedCleans& found) {
    if (found.isEmpty()) return std::nullopt;
    const QString impossible =
        found.impossible == 0
            ? QString()
            : Formatters::counted(found.impossible, QStringLiteral("record of a clean"), QStringLiteral("records of cleans")) +
                  QStringLiteral(" claimed more than every disk of this computer holds and counted nothing.");
    if (found.unreadable) {
        const QString where = found.setAsideAs.isEmpty()
                                  ? QStringLiteral("it could not be moved aside and was left as it is.")
                                  : QStringLiteral("it was moved to ") + PathText::inSentence(found.setAsideAs) + QLatin1Char('.');
        return InterruptedCleansNotice{QStringLiteral("Record of Removals Set Aside"),
                                       QStringLiteral("The record of what cleans removed is not a file this program "
                                                      "wrote, so nothing in it was counted in your savings; ") +
                                           where};
    }
    if (found.cleans == 0)
        return InterruptedCleansNotice{QStringLiteral("Record of Removals Not Counted"), impossible};
    const bool one = found.cleans == 1;
    const QString what = Formatters::counted(found.entries, QStringLiteral("file or folder"), QStringLiteral("files and folders"));
    const QString opening = one ? QStringLiteral("A clean was interrupted when the program stopped. It had removed ")
                                : QStringLiteral("Cleans were interrupted when the program stopped. They had removed ");
    const QString closing = one ? QStringLiteral("), now counted in your savings; what it had not reached is still in place.")
                                : QStringLiteral("), now counted in your savings; what they had not reached is still in place.");
    return InterruptedCleansNotice{one ? QStringLiteral("A Clean Was Interrupted") : QStringLiteral("Cleans Were Interrupted"),
                                   opening + what + QStringLiteral(" (") + Formatters::formatBytes(found.bytes) + closing +
                                       (impossible.isEmpty() ? QString() : QLatin1Char(' ') + impossible)};
}
