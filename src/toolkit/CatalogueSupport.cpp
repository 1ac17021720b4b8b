// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CatalogueSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <utility>

#include "core/PathText.h"
#include "platform/StandingLinks.h"
#include "platform/files/HeadsAhead.h"
#include "platform/files/PathFacts.h"
#include "platform/files/TreeWalk.h"
#include "style/Formatters.h"
#include "toolkit/CleanSentences.h"
#include "toolkit/NestedPaths.h"

namespace catalogue {

QString join(const platform::BaseFolders& folders, const QString& relative) { return folders.place(relative); }

platform::BaseFolders baseFoldersFrom(const BaseFoldersSource& source, const QString& home) {
    // The user's standing links resolved once, here: each row is named where it really lives, so
    // the clean reaches what the row lists without a link on the way.
    return platform::atRealPlaces(source ? source() : platform::BaseFolders::under(home));
}

QStringList Places::all() const {
    QStringList out{macOS};
    for (const QString& place : linux)
        if (!out.contains(place)) out << place;
    return out;
}

QStringList expandPlace(const platform::BaseFolders& folders, const QString& place) {
    // The base folders are literal paths: only the components after them are patterns.
    QStringList found{QString()};
    const QStringList components = folders.place(place).split('/', Qt::SkipEmptyParts);
    for (qsizetype level = 0; level < components.size(); ++level) {
        const QString& component = components[level];
        // A link standing at a "*" level with more of the place below it (a browser profile the
        // user keeps elsewhere and linked back) is named, so the scan asks the admission of the
        // place below it and says why that is not offered; a link never matches as an item.
        const bool linkLeadsOn = component == "*" && level + 1 < components.size();
        QStringList next;
        for (const QString& base : found) {
            const bool everyFolder = component == "*";
            if (!everyFolder && !component.contains('*') && !component.contains('?')) {
                next << base + "/" + component;
                continue;
            }
            const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(component));
            bool listed = false;
            for (const QString& name : listNames(base, /*includeHidden=*/true, &listed)) {
                const QString candidate = base + "/" + name;
                const auto facts = platform::entryFacts(candidate);
                if (!facts) continue;
                if (facts->kind == platform::PathKind::link) {
                    if (linkLeadsOn) next << candidate;
                    continue;
                }
                if (everyFolder ? facts->kind == platform::PathKind::folder : pattern.match(name).hasMatch())
                    next << candidate;
            }
        }
        found = std::move(next);
    }
    QStringList existing;
    for (const QString& path : found)
        if (existsAt(path)) existing << path;
    return existing;
}

QStringList existingLocations(const platform::BaseFolders& folders, const Places& places) {
    QStringList out;
    for (const QString& place : places.all())
        for (const QString& path : expandPlace(folders, place))
            if (!out.contains(path)) out << path;
    return out;
}

bool existsAt(const QString& path) { return platform::entryFacts(path).has_value(); }

bool isSymbolicLink(const QString& path) {
    const auto facts = platform::entryFacts(path);
    return facts && facts->kind == platform::PathKind::link;
}

QStringList listNames(const QString& folder, bool includeHidden, bool* ok) {
    // A link standing where a folder is expected is not listed through.
    const auto facts = platform::entryFacts(folder);
    if (!facts || facts->kind != platform::PathKind::folder) {
        if (ok) *ok = false;
        return {};
    }
    // Read by the names' exact bytes. The catalogue names its places by the names their tools
    // write, all of them text, and reaches them by their text paths: a name that is not UTF-8 is
    // none of them and is left out here, where it is read, not lost on the way.
    const auto entries = platform::files::readFolder(QFile::encodeName(folder));
    if (!entries) {
        if (ok) *ok = false;
        return {};
    }
    QStringList names;
    for (const platform::files::FolderEntry& entry : *entries) {
        const QByteArray bytes = QByteArray::fromStdString(entry.name);
        if (!includeHidden && bytes.startsWith('.')) continue;
        const QString name = QFile::decodeName(bytes);
        if (QFile::encodeName(name) != bytes) continue;
        names << name;
    }
    names.sort();
    if (ok) *ok = true;
    return names;
}

SizeFunction removalMeasure() {
    return [](const QString& path, int maxItems) {
        return SizeScanner::shared().measureForRemoval(QFile::encodeName(path), maxItems);
    };
}

namespace {

// A place as the notes name it: below home with a tilde.
QString belowHome(const QString& path, const QString& home) {
    return path.startsWith(home + u'/') ? QStringLiteral("~") + path.mid(home.size()) : path;
}

}  // namespace

void KeptWholePlaces::add(const QString& path, const HeldCredential& held) {
    m_paths << path;
    m_held << held;
}

void KeptWholePlaces::addUnlisted(const QString& path) {
    // A walk cut short (the program quitting) read nothing to say of the folder.
    if (platform::files::walksEnd()) return;
    const std::optional<platform::files::HeadFailure> why = platform::files::folderOpenFailure(PathText::exactBytes(path));
    if (const auto held = HeldCredential::unreadFolder(why.value_or(platform::files::HeadFailure::readError)))
        add(path, *held);
}

QStringList KeptWholePlaces::notes(const QString& home) const {
    QStringList notes;
    for (const int index : NestedPaths::outermost(m_paths))
        notes << belowHome(m_paths[index], home) + u' ' + m_held[index].reason();
    return notes;
}

bool RefusedPlaces::admits(const Admission& admission, const QString& path) {
    const AdmissionVerdict verdict = admission(path);
    if (verdict) return true;
    // The guard's standing rules refuse some catalogue places on every machine that has them: a
    // tool's whole data folder whose disposable parts are rows of their own (~/.cache/huggingface
    // beside its hub, holding the sign-in token; GPT4All's chats beside its models; Copilot's
    // sign-in beside its logs). Naming those on every scan would make the note a constant line the
    // user learns to skip, and hide what it is for: what this home's own setup keeps (the ignore
    // list, a link or a mount on the way, a name that cannot be reached exactly), said always.
    if (verdict.refusal != CleanItemReason::notAdmitted) add(path, verdict);
    return false;
}

void RefusedPlaces::add(const QString& path, const AdmissionVerdict& verdict) {
    if (!m_paths.contains(path)) {
        m_paths << path;
        m_reasons << verdict.refusal;
    }
    if (verdict.refusal == CleanItemReason::linksUnread && m_linksUnread.isEmpty()) m_linksUnread = verdict.why;
}

QStringList RefusedPlaces::notes(const QString& home) const {
    QStringList notes;
    // Held back by the link search's bound: one note for them all, at the first, saying the bound.
    constexpr qsizetype kNamedPastBound = 3;
    QStringList pastBound;
    qsizetype pastBoundAt = -1;
    for (const int index : NestedPaths::outermost(m_paths)) {
        const QString place = PathText::visibleName(belowHome(m_paths[index], home));
        if (m_reasons[index] == CleanItemReason::linksUnread && !m_linksUnread.isEmpty()) {
            if (pastBoundAt < 0) pastBoundAt = notes.size();
            pastBound << place;
            continue;
        }
        notes << place + QStringLiteral(" (") + keptBecause(m_reasons[index]) + u')';
    }
    if (pastBoundAt >= 0) {
        QString named = pastBound.mid(0, kNamedPastBound).join(QStringLiteral(", "));
        if (pastBound.size() > kNamedPastBound)
            named += QStringLiteral(" and ") + Formatters::counted(int(pastBound.size() - kNamedPastBound),
                                                                 QStringLiteral("other"), QStringLiteral("others"));
        // The sentence ends where the note's own full stop does.
        QString why = m_linksUnread;
        if (why.endsWith(u'.')) why.chop(1);
        notes.insert(pastBoundAt, named + QStringLiteral(" (") + why + u')');
    }
    return notes;
}

QString notOfferedSentence(const QStringList& refused) {
    if (refused.isEmpty()) return {};
    constexpr qsizetype kNamed = 3;
    QString named = refused.mid(0, kNamed).join(QStringLiteral("; "));
    if (refused.size() > kNamed)
        named += QStringLiteral(" and ") +
                 Formatters::counted(int(refused.size() - kNamed), QStringLiteral("other"), QStringLiteral("others"));
    return QStringLiteral("Not offered: ") + named + u'.';
}

QString leftOutText(const QStringList& keptWhole, const QStringList& refused) {
    QStringList sentences;
    if (!keptWhole.isEmpty())
        sentences << QStringLiteral("Not offered, never removed whole: ") + keptWhole.join(QStringLiteral("; ")) + u'.';
    if (!refused.isEmpty()) sentences << notOfferedSentence(refused);
    return sentences.join(u' ');
}

qint64 allocatedSize(const QString& path, qint64 maxItems, bool includeHidden) {
    return platform::allocatedTreeBytes(path, maxItems, includeHidden);
}

}  // namespace catalogue
