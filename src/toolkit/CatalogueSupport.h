// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the three catalogue scans share: the way they ask whether a location may be listed, the way
// they measure it, and the file-system tests they make on catalogue paths (never following a link).

#include <QString>
#include <QStringList>
#include <functional>
#include <limits>

#include "core/SizeScanner.h"
#include "platform/Locations.h"
#include "toolkit/AdmissionVerdict.h"

namespace catalogue {


// What removing a location whole would take, measured over at most `maxItems` entries of its
// tree: its bytes and, from the same walk, the first credential it holds (the size scanner's
// measureForRemoval in the application). A bare byte count (a fixture's) judges nothing held.
using SizeFunction = std::function<SizeScanner::RemovalMeasure(const QString& path, int maxItems)>;

// The application's measure: the size scanner's walk, judging every entry it meets as the clean's
// own check will (a link in the catalogue's place is measured as itself, since cleaning it frees
// only the link).
SizeFunction removalMeasure();

// A catalogue scan's rows and the places it left out because they hold a credential, each named
// with why ("~/.cache/chromium holds a private key: server.pem"): a folder holding one is never
// offered, since its clean would remove it whole. `refused` names the places there that the act's
// own admission refuses, with its reason ("~/.npm (it is on your ignore list)").
template <typename Item>
struct ScanOutput {
    ScanOutput(QList<Item> found = {}, QStringList kept = {}, QStringList refusedPlaces = {})
        : items(std::move(found)), keptWhole(std::move(kept)), refused(std::move(refusedPlaces)) {}
    QList<Item> items;
    QStringList keptWhole;
    QStringList refused;
};

// The places one scan leaves out because its act's admission refuses them, each with the reason
// that admission gave. Every place a scan meets is asked here, so none this home's own setup keeps
// (its ignore list, a link or a mount on the way) is left out unsaid; the safety rules' standing
// refusal (notAdmitted), the same on every machine, is not named.
class RefusedPlaces {
public:
    // The admission's verdict on `path`, remembering a refusal.
    bool admits(const Admission& admission, const QString& path);
    // Remembers `path` as refused by `verdict`, whatever its reason: for a list that says every
    // place it leaves out.
    void add(const QString& path, const AdmissionVerdict& verdict);
    // "~/.npm (it is on your ignore list)", in the order met, each place once; a place inside
    // another one named (~/.npm/_cacache in ~/.npm) is not named again. The places held back by the
    // link search's bound are named together, with the one sentence that says which protected place
    // lies past which bound (SafetyGuard::whyLinksUnread, from the verdict), where it is known.
    QStringList notes(const QString& home) const;

private:
    QStringList m_paths;
    QList<CleanItemReason> m_reasons;
    QString m_linksUnread;  // the verdicts' sentence on the link search's bound
};

// "Not offered: ~/.npm (it is on your ignore list); … and 2 others." naming the first few places a
// list left out because its act would refuse them (RefusedPlaces::notes) and counting the rest, so
// the note stays a line or two; empty when none was.
QString notOfferedSentence(const QStringList& refused);

// What a catalogue list says it left out, under the list: "Not offered, never removed whole: …" for
// the places kept whole for the credential they hold, then notOfferedSentence; empty when nothing
// was left out.
QString leftOutText(const QStringList& keptWhole, const QStringList& refused = {});

// The places one scan leaves out whole for the credential each holds, every credential said once:
// a place inside another one left out (~/.npm/_cacache in ~/.npm) is said at the outer one, the
// folder its list folds it into, which names the credential by its path below it.
class KeptWholePlaces {
public:
    void add(const QString& path, const HeldCredential& held);
    // The folder at `path`, whose listing just failed, with why ("a folder that could not be read
    // (no permission)"): a folder not there (gone, a link, no folder) adds nothing. So a listing
    // that could not be made is said, never taken for an empty folder.
    void addUnlisted(const QString& path);
    // "~/.npm holds a private key: _cacache/server.key", in the order met.
    QStringList notes(const QString& home) const;

private:
    QStringList m_paths;
    QList<HeldCredential> m_held;
};

// The budget that measures a row's whole tree: a catalogue row shows its full figure, never an
// estimate over its first entries.
constexpr int kWholeTree = std::numeric_limits<int>::max();

// One catalogue row's places, relative to the home folder: the literal macOS place and, beside it,
// where the same tool keeps the same data on Linux (empty for tools that exist only on macOS).
// A "*" component stands for every folder at that level (a browser's profiles); any other
// component with "*" or "?" is a name pattern for entries of any kind at that level ("*.gguf"
// model files, "?*" every entry of a folder whose credentials the guard keeps). Links never match.
struct Places {
    QString macOS;
    QStringList linux;

    // The macOS place followed by the Linux places, each once.
    QStringList all() const;
};

// The existing locations a home-relative place names, in name order: ".cache/…", ".config/…" and
// ".local/share/…" are looked for in the user's cache, config and data folders (wherever the XDG
// variables put them), anything else below home. A "*" component expands to every folder at that
// level, and to a link standing there when more of the place lies below it (the place below is
// named through the link, for the admission to refuse with that reason: nothing is listed through
// it); a plain place gives its one path when something is there.
QStringList expandPlace(const platform::BaseFolders& folders, const QString& place);

// Every existing location of a row's places, each once, macOS place first.
QStringList existingLocations(const platform::BaseFolders& folders, const Places& places);

// Where a scan finds the cache, config and data folders; asked once per scan. None means the
// default layout below the engine's home (fixtures), the application gives platform::baseFolders.
// baseFoldersFrom gives them at their real places (platform::atRealPlaces).
using BaseFoldersSource = std::function<platform::BaseFolders()>;
platform::BaseFolders baseFoldersFrom(const BaseFoldersSource& source, const QString& home);

// The path of a home-relative place in `folders` (see expandPlace), whether or not it exists.
QString join(const platform::BaseFolders& folders, const QString& relative);

// Whether anything (a file, a folder, a link, even a dangling one) is at `path`.
bool existsAt(const QString& path);

// Whether `path` is a symbolic link.
bool isSymbolicLink(const QString& path);

// The names in a folder, sorted by name; `includeHidden` adds names starting with a dot.
// `ok` is false when the folder cannot be listed.
QStringList listNames(const QString& folder, bool includeHidden, bool* ok);

// Bytes on disk (allocated blocks) of the file or folder at `path`, never following a symbolic
// link: a link counts as the link itself, not what it points to, since that is all a clean of it
// would free. Walks at most `maxItems` entries below a folder (each file, folder or link counts);
// hidden entries are skipped (with what lies below them) unless `includeHidden`. A file with
// several hard links inside the walk counts once. Unreadable entries add nothing; nothing at the
// path, or a folder that cannot be opened, gives 0.
qint64 allocatedSize(const QString& path, qint64 maxItems, bool includeHidden);

}  // namespace catalogue
