// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/RemovalJournal.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <QMutexLocker>

#include "core/PathText.h"
#include "core/StatsTrackerService.h"
#include "platform/CheckedArithmetic.h"
#include "platform/Locations.h"
#include "platform/Notices.h"
#include "platform/WholeTextGrammar.h"
#include "platform/SettingsStore.h"
#include "platform/files/EntryFacts.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/OwnFile.h"
#include "platform/files/SetAside.h"
#include "platform/files/TreeWalk.h"
#include "platform/machine/Volumes.h"
#include "style/Formatters.h"

// The lines, each whole or not at all:
//   begin <id>
//   took <id> <bytes> <entries> <items>      the clean's totals so far
//   end <id>
//   wipe <id> <device> <inode> <size> <path as hex> <hidden name as hex>
//                                            a file it is about to overwrite
//   wipe <id>                                the same, unnamed for want of room
namespace {

QByteArray idText(const QUuid& id) { return id.toByteArray(QUuid::WithoutBraces); }

// The files of this process's cleans, and how many of its cleans have each open: the last one
// to end removes a journal it made itself (one it found was left by a crash and waits for a fold).
// A journal that holds a record this process left open (a clean whose result never reached the
// ledger) stays for the next start, whoever made it.
struct OpenJournals {
    QMutex mutex;
    QHash<QString, int> cleans;
    QHash<QString, bool> madeHere;
    QHash<QString, int> leftOpen;
    QSet<QUuid> running;  // no fold counts a clean still running here: its result is its caller's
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
        const qint64 countedThen = std::min(std::max<qint64>(0, bytes), m_countedBefore);
        m_countedBefore -= countedThen;
        m_clean.took(bytes - countedThen, !m_counted);
        m_counted = true;
    }
    // The ledger holds the item and these bytes of it already (a Trash entry this program moved
    // there): its entries still count as removed, but only what they free beyond that is added,
    // as the ledger does when the removal's result is recorded.
    void countedBefore(qint64 bytes) override {
        m_countedBefore = std::max<qint64>(0, bytes);
        m_counted = true;
    }
    void overwriting(const platform::FileOverwrite& file) override { m_clean.overwriting(file); }

private:
    RemovalJournal::Clean& m_clean;
    bool m_counted = false;  // one item runs on one thread at a time
    qint64 m_countedBefore = 0;  // what is left of the bytes counted when it went in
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
                                    {},
                                    {},
                                    QStringLiteral("The record of what a clean removed was not written to ") +
                                        PathText::inSentence(m_path) + QStringLiteral(", which ") + m_file->refusal() +
                                        QStringLiteral(", so it was left as it was. What that clean removed was counted "
                                                       "in your savings only if it ended before the program stopped.")});
        return;
    }
    if (journals.cleans[m_path]++ == 0) journals.madeHere[m_path] = m_file->created();
    journals.running.insert(m_id);
    QMutexLocker own(&m_mutex);
    m_recording = true;
    writeLocked("begin " + idText(m_id) + '\n');
    m_sinceWrite.start();
}

RemovalJournal::Clean::~Clean() {
    if (!m_file->isOpen()) return;
    bool leftOpen = false;
    {
        QMutexLocker lock(&m_mutex);
        if (m_unwritten > 0) writeTotalsLocked();
        // What went and never reached the ledger stays open for the next start; a clean that
        // removed nothing has nothing to lose.
        if (m_recorded || m_entries == 0) writeEndLocked();
        leftOpen = m_endOwed;
    }
    OpenJournals& journals = openJournals();
    QMutexLocker lock(&journals.mutex);
    m_file.reset();
    journals.running.remove(m_id);
    if (leftOpen) ++journals.leftOpen[m_path];
    if (--journals.cleans[m_path] == 0) {
        journals.cleans.remove(m_path);
        if (journals.madeHere.take(m_path) && journals.leftOpen.value(m_path) == 0) platform::files::removeOwnFile(m_path);
    }
}

void RemovalJournal::Clean::recorded() {
    QMutexLocker lock(&m_mutex);
    m_recorded = true;
    if (!m_file->isOpen()) return;
    if (m_unwritten > 0) writeTotalsLocked();
    writeEndLocked();
}

namespace {
thread_local RemovalJournal::Clean* t_current = nullptr;
RemovalJournal::Clean* s_beingRecorded = nullptr;  // the main thread's
}  // namespace

RemovalJournal::Clean* RemovalJournal::Clean::current() { return t_current; }

RemovalJournal::Clean::OnThisThread::OnThisThread(Clean* clean) : m_before(t_current) { t_current = clean; }
RemovalJournal::Clean::OnThisThread::~OnThisThread() { t_current = m_before; }

RemovalJournal::Clean::BeingRecorded::BeingRecorded(Clean* clean) : m_before(s_beingRecorded) { s_beingRecorded = clean; }
RemovalJournal::Clean::BeingRecorded::~BeingRecorded() { s_beingRecorded = m_before; }

QUuid RemovalJournal::Clean::takeLedgerId() {
    Clean* clean = s_beingRecorded;
    if (!clean) return {};
    QMutexLocker lock(&clean->m_mutex);
    if (clean->m_idTaken) return {};
    clean->m_idTaken = true;
    return clean->m_id;
}

std::unique_ptr<platform::RemovalProgress> RemovalJournal::Clean::item() { return std::make_unique<ItemProgress>(*this); }

void RemovalJournal::Clean::tookWhole(qint64 bytes, bool countsAsItem) { took(bytes, countsAsItem); }

void RemovalJournal::Clean::took(qint64 bytes, bool firstOfItem) {
    QMutexLocker lock(&m_mutex);
    m_bytes += bytes;
    ++m_entries;
    if (firstOfItem) ++m_items;
    ++m_unwritten;
    // Once the program ends, every entry is written as it goes: whatever ends the process then
    // (the quit's last moment, a second signal) finds it recorded.
    if (m_unwritten >= kBatchEntries || m_sinceWrite.elapsed() >= kBatchMilliseconds || platform::files::walksEnd())
        writeTotalsLocked();
}

void RemovalJournal::Clean::overwriting(const platform::FileOverwrite& file) {
    QMutexLocker lock(&m_mutex);
    if (!m_recording) return;
    // Names are written while the journal stays below half its limit, so a shred of very many
    // files never crowds out the totals; past it the fact alone is written, once.
    const qint64 half = platform::files::outsideFileLimit(platform::files::OutsideKind::removalJournal) / 2;
    const QByteArray named = "wipe " + idText(m_id) + ' ' + QByteArray::number(file.device) + ' ' +
                             QByteArray::number(file.inode) + ' ' + QByteArray::number(file.size) + ' ' +
                             file.path.toHex() + ' ' + file.hiddenName.toHex() + '\n';
    const qint64 length = m_file->size();
    if (length >= 0 && length + named.size() <= half) {
        // What went before this file is written down first, batch or not: a stop during its
        // overwrite, which may take long, then finds it recorded.
        if (m_unwritten > 0) writeTotalsLocked();
        writeLocked(named);
    } else if (!m_overwritesUnnamed) {
        m_overwritesUnnamed = true;
        writeLocked("wipe " + idText(m_id) + '\n');
    }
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
                            {},
                            {},
                            QStringLiteral("The record of what a clean removed could not be written to ") +
                                PathText::inSentence(m_path) +
                                QStringLiteral(". What that clean removed was counted in your savings only if it ended "
                                               "before the program stopped.")});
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
        } else if (fields[0] == "wipe" && fields.size() == 2) {
            recordOf(id).lastOverwrite = Overwrite{};
        } else if (fields[0] == "wipe" && fields.size() == 7) {
            bool ok[3] = {};
            platform::FileOverwrite file{QByteArray::fromHex(fields[5]), QByteArray::fromHex(fields[6]),
                                         fields[2].toULongLong(&ok[0]), fields[3].toULongLong(&ok[1]),
                                         fields[4].toLongLong(&ok[2])};
            if (!ok[0] || !ok[1] || !ok[2] || file.size < 0 || !file.path.startsWith('/') || file.hiddenName.isEmpty() ||
                file.hiddenName.contains('/'))
                continue;
            // The files of a clean are overwritten one after another: the latest is the one a
            // stop can have caught.
            recordOf(id).lastOverwrite = Overwrite{true, file};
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
        QStringLiteral("(?:begin|took|end|wipe)(?: [0-9a-f-]*)*|b|be|beg|begi|t|to|too|e|en|w|wi|wip"));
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
                              platform::machine::bytesOfUserFileSystems({home, QFileInfo(path).absolutePath()}));
}

namespace {

// The namespace of the fold's ids: the same cleans always make the same id.
const QUuid kFoldNamespace = QUuid::fromString(QLatin1String("9d3c5e7a-1b4f-4e2a-8c6d-0f5b2a7e9c31"));

QUuid foldIdOf(const QList<RemovalJournal::Record>& cleans) {
    QList<QByteArray> ids;
    ids.reserve(cleans.size());
    for (const RemovalJournal::Record& r : cleans) ids << idText(r.id);
    std::sort(ids.begin(), ids.end());
    return QUuid::createUuidV5(kFoldNamespace, ids.join(' '));
}

// The file a clean had begun to overwrite, as it stands now: none when it went (or what stands at
// its names is another file).
std::optional<LeftOverwritten> leftOverwritten(const RemovalJournal::Overwrite& overwrite) {
    if (!overwrite.named) return LeftOverwritten{};
    const platform::FileOverwrite& file = overwrite.file;
    const auto isIt = [&file](const std::optional<platform::files::EntryInfo>& info) {
        return info && info->isRegularFile() && quint64(info->device) == file.device && quint64(info->inode) == file.inode;
    };
    const QByteArray folder = file.path.left(file.path.lastIndexOf('/'));
    const QByteArray hidden = folder + '/' + file.hiddenName;
    // It takes the hidden name only once overwritten and emptied, just before the unlink.
    if (isIt(platform::files::entryInfo(hidden)))
        return LeftOverwritten{LeftOverwritten::State::emptied, PathText::exactText(file.path), PathText::exactText(hidden)};
    const std::optional<platform::files::EntryInfo> there = platform::files::entryInfo(file.path);
    if (!isIt(there)) return std::nullopt;
    const bool emptied = file.size > 0 && there->logicalSize == 0;
    return LeftOverwritten{emptied ? LeftOverwritten::State::emptied : LeftOverwritten::State::maybePartly,
                           PathText::exactText(file.path), QString()};
}

}  // namespace

JournalFold readRemovalJournal(const QString& path, const StatsTrackerService& ledger, std::optional<qint64> mostBytes) {
    JournalFold fold;
    fold.path = path;
    if (platform::files::isAbsent(path)) return fold;
    const std::optional<QByteArray> text =
        platform::files::readOutsideFile(path, platform::files::OutsideKind::removalJournal);
    if (!text) {
        // A link at the name is the user's, as is what it leads to (a device, a FIFO, a document,
        // nothing): neither is opened, renamed or written, and nothing is counted. Each clean says
        // it keeps no record while the link stands there.
        if (platform::files::ownFilePlace(path).linked) return fold;
        // Not a file this program wrote (a FIFO, a device, a folder, far too long): moved out of
        // the way, never opened, so the next clean writes a journal of its own.
        fold.found.unreadable = true;
        fold.found.setAsideAs = platform::files::setAside(path, QStringLiteral("unreadable")).value_or(QString());
        return fold;
    }
    // A file of the user's at the journal's name (a document linked there) is neither counted nor
    // removed: the next clean leaves it as it is too, and says why.
    if (!RemovalJournal::holdsOnlyItsLines(*text)) return fold;
    fold.retire = true;
    QSet<QUuid> running;
    {
        OpenJournals& journals = openJournals();
        QMutexLocker lock(&journals.mutex);
        running = journals.running;
    }
    qint64 bytes = 0;
    qint64 entries = 0;
    for (const RemovalJournal::Record& r : RemovalJournal::parse(*text)) {
        if (r.ended) continue;
        // Recorded by its caller, which stopped before the end was written; or still running here.
        if (running.contains(r.id) || ledger.holdsEvent(r.id)) continue;
        // A file it had begun to overwrite may stand there overwritten, even when nothing had gone.
        if (r.lastOverwrite)
            if (const std::optional<LeftOverwritten> left = leftOverwritten(*r.lastOverwrite)) fold.found.leftOverwritten << *left;
        if (r.bytes <= 0 && r.entries <= 0) continue;
        // Every entry takes some bytes of its file system, if only for its own record there, so
        // neither figure of all the cleans together can pass what the disks hold.
        const qint64 bytesWith = platform::saturatingAdd(bytes, r.bytes);
        const qint64 entriesWith = platform::saturatingAdd(entries, r.entries);
        if (r.items > r.entries || (mostBytes && (bytesWith > *mostBytes || entriesWith > *mostBytes))) {
            ++fold.found.impossible;
            continue;
        }
        bytes = bytesWith;
        entries = entriesWith;
        fold.cleans << r;
    }
    fold.id = foldIdOf(fold.cleans);
    if (!fold.cleans.isEmpty() && ledger.holdsEvent(fold.id)) {
        // An earlier start saved this very fold and stopped before the journal went.
        fold.cleans.clear();
        fold.found = {};
        return fold;
    }
    fold.found.cleans = int(fold.cleans.size());
    fold.found.bytes = bytes;
    fold.found.entries = entries;
    return fold;
}

bool recordJournalFold(const JournalFold& fold, StatsTrackerService& ledger) {
    if (fold.cleans.isEmpty()) return true;
    qint64 items = 0;
    for (const RemovalJournal::Record& r : fold.cleans) items = platform::saturatingAdd(items, r.items);
    const QString entries =
        Formatters::counted(fold.found.entries, QStringLiteral("entry"), QStringLiteral("entries"));
    const QString notes =
        fold.cleans.size() == 1
            ? QStringLiteral("Interrupted: ") + entries + QStringLiteral(" removed before the program stopped")
            : QStringLiteral("Interrupted: ") +
                  Formatters::counted(fold.cleans.size(), QStringLiteral("clean"), QStringLiteral("cleans")) +
                  QStringLiteral(", ") + entries + QStringLiteral(" removed before the program stopped");
    return ledger.recordInterruptedCleans(fold.id, fold.found.bytes, items, fold.cleans.size(), notes);
}

void retireJournalFold(const JournalFold& fold) {
    if (!fold.retire) return;
    OpenJournals& journals = openJournals();
    QMutexLocker lock(&journals.mutex);
    // The records this process left open were folded with the rest.
    journals.leftOpen.remove(fold.path);
    if (journals.cleans.value(fold.path) == 0) {
        platform::files::removeOwnFile(fold.path);
        return;
    }
    // A clean of this process writes there now: the folded cleans are marked ended instead, so no
    // start counts them again.
    platform::files::AppendedFile file(
        fold.path, &RemovalJournal::holdsOnlyItsLines,
        platform::files::outsideFileLimit(platform::files::OutsideKind::removalJournal));
    if (!file.isOpen()) return;
    for (const RemovalJournal::Record& r : fold.cleans) file.append("end " + idText(r.id) + '\n');
}

InterruptedCleans foldRemovalJournal(const QString& path, StatsTrackerService& ledger, std::optional<qint64> mostBytes) {
    const JournalFold fold = readRemovalJournal(path, ledger, mostBytes);
    // A ledger that could not be saved keeps the journal for the next start.
    if (recordJournalFold(fold, ledger)) retireJournalFold(fold);
    return fold.found;
}

namespace {

// What a notice says of a file a clean left overwritten but in place: where it is and how much of
// its data went, as far as the record can tell.
QString leftOverwrittenSentence(const LeftOverwritten& left, bool oneClean) {
    const QString who = oneClean ? QStringLiteral("It") : QStringLiteral("One of them");
    if (left.state == LeftOverwritten::State::unknown)
        return who + QStringLiteral(" stopped while overwriting a file, which may still be in place, overwritten in part or whole.");
    const QString opening = who + QStringLiteral(" stopped while shredding ") + PathText::inSentence(left.path);
    if (left.state == LeftOverwritten::State::maybePartly)
        return opening + QStringLiteral(": that file may be overwritten in part or whole, and it was not removed.");
    return opening + QStringLiteral(": that file was overwritten and emptied but not removed; it is still there") +
           (left.nowAt.isEmpty() ? QStringLiteral(".") : QStringLiteral(" as ") + PathText::inSentence(left.nowAt) + QLatin1Char('.'));
}

}  // namespace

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
    QStringList overwritten;
    for (const LeftOverwritten& left : found.leftOverwritten)
        overwritten << leftOverwrittenSentence(left, found.cleans <= 1 && found.leftOverwritten.size() == 1);
    if (found.cleans == 0 && !overwritten.isEmpty()) {
        const bool one = overwritten.size() == 1;
        return InterruptedCleansNotice{
            one ? QStringLiteral("A Clean Was Interrupted") : QStringLiteral("Cleans Were Interrupted"),
            Formatters::sentences(
                // Said as the record knows it: what went before its last batch was written is not in it.
                QStringList{one ? QStringLiteral("A clean was interrupted when the program stopped; its record holds "
                                                 "nothing it had removed, so nothing was counted in your savings")
                                : QStringLiteral("Cleans were interrupted when the program stopped; their records hold "
                                                 "nothing they had removed, so nothing was counted in your savings")} +
                overwritten + QStringList{impossible})};
    }
    if (found.cleans == 0)
        return InterruptedCleansNotice{QStringLiteral("Record of Removals Not Counted"), impossible};
    const bool one = found.cleans == 1;
    const QString what = Formatters::counted(found.entries, QStringLiteral("file or folder"), QStringLiteral("files and folders"));
    // The record is written in batches: a program killed between two kept the last one unwritten,
    // so what it holds is what had gone at least.
    const QString opening = one ? QStringLiteral("A clean was interrupted when the program stopped. It had removed at least ")
                                : QStringLiteral("Cleans were interrupted when the program stopped. They had removed at least ");
    // A file it stopped in the middle of is named apart: it was reached, and lost data though it stays.
    const QString closing = QStringLiteral("), now counted in your savings.");
    const QString rest = one ? QStringLiteral("What it had not reached is still in place.")
                             : QStringLiteral("What they had not reached is still in place.");
    return InterruptedCleansNotice{one ? QStringLiteral("A Clean Was Interrupted") : QStringLiteral("Cleans Were Interrupted"),
                                   Formatters::sentences(QStringList{opening + what + QStringLiteral(" (at least ") +
                                                                     Formatters::formatBytes(found.bytes) + closing} +
                                                         overwritten + QStringList{rest, impossible})};
}
