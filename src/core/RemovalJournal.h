// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record of what cleans remove, written while they remove: an append-only file beside the
// savings ledger. A clean writes a line when it starts, its totals so far at least every thousand
// entries or tenth of a second of removal (inside a folder too), and its end once the ledger holds
// its result (the ledger's entry carries the clean's id, so a stop between the two counts nothing
// twice). A clean cut short (the program killed, or ended before its result reached the ledger)
// leaves its totals there, and the next start folds them into the ledger in one step, so a crash
// loses at most the record of the last batch. The file never grows past what the start reads (its
// own limit): a clean that finds no room gives up its record rather than leave one that could not
// be read.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

#include "platform/files/AppendedFile.h"
#include "platform/files/RemovalProgress.h"

class StatsTrackerService;

class RemovalJournal {
public:
    // A batch is written once this many entries went since the last one...
    static constexpr qint64 kBatchEntries = 1000;
    // ...or once this long has passed since it, whichever comes first.
    static constexpr qint64 kBatchMilliseconds = 100;
    // The room kept below the journal's limit (what the start reads) for the cleans that began
    // to write their ends: a clean begins and adds totals only while the journal stays below it.
    static constexpr qint64 kRoomForEnds = 64 << 10;

    // Where the journal is kept: beside the settings file that holds the ledger.
    static QString defaultPath();

    // One clean's record, from its start to the moment its result is handed back. Any thread may
    // report to it. A journal that cannot be written, or a line of it that does not go (a full
    // disk, a journal at its limit), leaves the clean unrecorded from then on: its end is written
    // at once, so what it had written is never counted as an interrupted clean, and its result
    // is counted only when its caller records it. It still runs.
    class Clean final : public platform::RemovalItemsProgress {
    public:
        explicit Clean(const QString& journalPath = defaultPath());
        // Writes what is pending. A clean whose result was not recorded (see recorded()) and that
        // removed something keeps its record open, for the next start to fold.
        ~Clean() override;
        Clean(const Clean&) = delete;
        Clean& operator=(const Clean&) = delete;

        // A listener for one item of the clean: each entry it hears of is added to the totals, and
        // the first one counts the item (unless the item was counted when it went into the Trash:
        // then neither it nor the bytes counted then are added again).
        std::unique_ptr<platform::RemovalProgress> item() override;
        // An item that went whole in one step (a move to the Trash): its bytes and one entry; the
        // entry counts as an item unless `countsAsItem` says otherwise (an item that went in part).
        void tookWhole(qint64 bytes, bool countsAsItem = true);
        // A file of it is about to be overwritten: written down at once, after the totals of what
        // went before it, so that a start after a stop before the file went can name it and count
        // what had gone. Past half the journal's limit only the fact is
        // written (the room is kept for totals), and the start can say no more than that.
        void overwriting(const platform::FileOverwrite& file);

        // Its id: the ledger records the clean's result under it.
        QUuid id() const { return m_id; }
        // The clean's result is in the ledger (or there was nothing to record): its end is written
        // now, and nothing of it is folded again.
        void recorded();

        // The clean the removals on this thread report to, while a scope sets it; null otherwise.
        static Clean* current();
        class OnThisThread {
        public:
            explicit OnThisThread(Clean* clean);
            ~OnThisThread();
            OnThisThread(const OnThisThread&) = delete;
            OnThisThread& operator=(const OnThisThread&) = delete;

        private:
            Clean* m_before;
        };

        // The clean whose result the main thread is recording now, while a scope sets it: the
        // ledger gives its first entry of that time the clean's id (ledgerId()).
        class BeingRecorded {
        public:
            explicit BeingRecorded(Clean* clean);
            ~BeingRecorded();
            BeingRecorded(const BeingRecorded&) = delete;
            BeingRecorded& operator=(const BeingRecorded&) = delete;

        private:
            Clean* m_before;
        };
        // The id the ledger's next entry takes: the clean being recorded's, once; else null (a new
        // id is made).
        static QUuid takeLedgerId();

    private:
        friend class ItemProgress;
        void took(qint64 bytes, bool firstOfItem);
        void writeTotalsLocked();
        // Adds a line of this clean while it is recorded and the journal has room for it; when it
        // does not go, gives the record up (see above).
        void writeLocked(const QByteArray& line);
        void writeEndLocked();

        const QString m_path;
        const QUuid m_id;
        std::unique_ptr<platform::files::AppendedFile> m_file;
        bool m_recording = false;  // every line of it so far went into the journal
        bool m_endOwed = false;    // a line of it is there and its end is not yet
        bool m_recorded = false;   // its result is in the ledger
        bool m_idTaken = false;    // the ledger has given its id to an entry
        bool m_overwritesUnnamed = false;  // an overwrite went unnamed for want of room
        QMutex m_mutex;
        qint64 m_bytes = 0;
        qint64 m_entries = 0;
        qint64 m_items = 0;
        qint64 m_unwritten = 0;  // entries since the last line
        QElapsedTimer m_sinceWrite;
    };

    // The last file a clean began to overwrite, as the journal names it; an unnamed one when the
    // journal had no room for its name.
    struct Overwrite {
        bool named = false;
        platform::FileOverwrite file;
    };
    // The totals of one clean as the journal holds them.
    struct Record {
        QUuid id;
        qint64 bytes = 0;
        qint64 entries = 0;
        qint64 items = 0;
        bool ended = false;
        std::optional<Overwrite> lastOverwrite = std::nullopt;
    };
    // The cleans a journal's text records, in the order they started. Only whole lines count: a
    // torn last line (the write a crash cut) and lines of no known form are passed over.
    static QList<Record> parse(const QByteArray& text);
    // Whether `text` holds only what journals write: lines of its forms, torn ones (any start of
    // one) and the empty lines and zero bytes a crash or a full disk leaves. A file at the journal's
    // name holding anything else is the user's, and no clean writes to it.
    static bool holdsOnlyItsLines(const QByteArray& text);
};

// A file a clean that did not end had begun to overwrite and that is still there: its data
// overwritten in part or whole (the clean stopped mid-overwrite), or overwritten and emptied (it
// stopped before the unlink), under its own name or the hidden one it takes just before it goes.
struct LeftOverwritten {
    enum class State { maybePartly, emptied, unknown };
    State state = State::unknown;
    QString path;     // as it was named; empty when the record could not name it
    QString nowAt;    // where it is now when it was renamed, else empty
    bool operator==(const LeftOverwritten&) const = default;
};

// What the start found of cleans that did not end.
struct InterruptedCleans {
    int cleans = 0;        // cleans folded into the ledger now
    qint64 bytes = 0;      // the bytes they had removed
    qint64 entries = 0;    // files, links and folders they had removed
    int impossible = 0;    // cleans whose record claims more than every disk of the machine holds
    bool unreadable = false;  // the journal was no file of ours (a FIFO, a device, too long)...
    QString setAsideAs;       // ...and was moved here (empty when it could not be moved)
    // Files those cleans (or cleans that had removed nothing yet) left overwritten but in place.
    QList<LeftOverwritten> leftOverwritten;

    bool isEmpty() const { return cleans == 0 && impossible == 0 && !unreadable && leftOverwritten.isEmpty(); }
};

// What a journal holds to fold: the cleans that never ended and whose result the ledger does not
// hold, taken in the order they started while their sum stays within what the disks hold.
struct JournalFold {
    QString path;
    QList<RemovalJournal::Record> cleans;  // to fold
    QUuid id;                              // the fold's own: the same cleans give the same id
    InterruptedCleans found;               // what the window says of it
    bool retire = false;                   // the journal goes once the ledger holds the fold
};

// Reads the journal at `path` (no ledger is written): the cleans that never ended, less those
// `ledger` already holds and those still running in this process. A journal that is not a regular file of a
// sensible size is set aside, never opened. Cleans are bounded as a whole by `mostBytes` (the bytes
// the file systems that can hold the user's files hold, a memory file system holding them at no
// more than memory and swap; nothing: unknown): those that would take the sum of
// bytes or entries past it are no true record and count nothing.
JournalFold readRemovalJournal(const QString& path, const StatsTrackerService& ledger, std::optional<qint64> mostBytes);
// Puts the fold into `ledger` as one entry with one save, under the fold's id (nothing when the
// ledger holds it: an earlier start saved it and stopped before the journal went); answers
// whether the ledger holds it now.
bool recordJournalFold(const JournalFold& fold, StatsTrackerService& ledger);
// The journal's end: removed, or, while a clean of this process writes to it, the folded cleans
// marked ended there.
void retireJournalFold(const JournalFold& fold);

// The three in one step: what the start does. A fold stopped at any point counts nothing twice
// and loses nothing: the ledger's entry and the journal's end are tied by the fold's id.
InterruptedCleans foldRemovalJournal(const QString& path, StatsTrackerService& ledger, std::optional<qint64> mostBytes);
// The same, bounded by the file systems of this machine that can hold the user's files now (its
// disks; a memory file system such as tmpfs only where the home or the journal lies on it, and
// then at no more than memory and swap hold, whatever size it declares).
InterruptedCleans foldRemovalJournal(const QString& path, StatsTrackerService& ledger);

// What the window says about them: a title and a sentence; empty when there is nothing to say.
struct InterruptedCleansNotice {
    QString title;
    QString message;
};
std::optional<InterruptedCleansNotice> noticeOf(const InterruptedCleans& found);
