// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/AdmissionSource.h"

#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"

namespace catalogue {

namespace {

// The engine's reason, and for the link search's bound the sentence naming the place past it.
AdmissionVerdict verdictOf(CleanItemReason reason, const SafetyContext& context) {
    // Only `linksUnread` gets a sentence, taken from the same snapshot the engine judged by; every
    // other reason goes without one, because its clause says all.
    if (reason == CleanItemReason::linksUnread) return AdmissionVerdict(reason, SafetyGuard::whyLinksUnread(context));
    return AdmissionVerdict(reason);
}

}  // namespace

AdmissionSource AdmissionSource::perRun(std::function<Admission()> beginRun) {
    AdmissionSource source;
    source.m_begin = std::move(beginRun);
    return source;
}

AdmissionSource AdmissionSource::catalogueRemoval() { return catalogueRemoval(TrashEngine::shared()); }

AdmissionSource AdmissionSource::catalogueRemoval(TrashEngine& engine) {
    // Each call of beginRun takes a fresh guard snapshot, and every path of that run is judged
    // against it; the engine is held by reference, so it must outlive the admission.
    return perRun([&engine]() -> Admission {
        return [&engine, context = engine.safetyGuard.snapshot()](const QString& path) {
            // Without the user's override, as a catalogue clean judges.
            return verdictOf(engine.refusalOf(path, /*allowUserOverride=*/false, context), context);
        };
    });
}

AdmissionSource AdmissionSource::chosenRemoval() { return chosenRemoval(TrashEngine::shared()); }

AdmissionSource AdmissionSource::chosenRemoval(TrashEngine& engine) {
    return perRun([&engine]() -> Admission {
        return [&engine, context = engine.safetyGuard.snapshot()](const QString& path) {
            // With the user's override, as a removal the user chose judges.
            return verdictOf(engine.refusalOf(path, /*allowUserOverride=*/true, context), context);
        };
    });
}

AdmissionSource AdmissionSource::leftoverRemoval() { return leftoverRemoval(TrashEngine::shared()); }

AdmissionSource AdmissionSource::leftoverRemoval(TrashEngine& engine) {
    return perRun([&engine]() -> Admission {
        return [&engine, context = engine.safetyGuard.snapshot()](const QString& path) {
            // The guard, with the same third argument as isSafeToDelete gets below, is asked
            // first: the ignore list is named when it applies, then a refusal caused only by
            // unread links, and otherwise `notAdmitted`.
            if (!engine.safetyGuard.isSafeToDelete(path, context, true)) {
                if (engine.safetyGuard.isOnIgnoreList(path, context)) return AdmissionVerdict(CleanItemReason::onIgnoreList);
                const bool onlyUnreadLinks = SafetyGuard::refusedOnlyForUnreadLinks(context, [&](const SafetyContext& read) {
                    return engine.safetyGuard.isSafeToDelete(path, read, true);
                });
                return verdictOf(onlyUnreadLinks ? CleanItemReason::linksUnread : CleanItemReason::notAdmitted, context);
            }
            // A path the guard admits still goes through the engine's own refusal with the
            // override.
            return verdictOf(engine.refusalOf(path, /*allowUserOverride=*/true, context), context);
        };
    });
}

AdmissionSource::Admission AdmissionSource::beginRun() const {
    // With no rule, each verdict is the default one, whose reason is `none` and which converts to
    // true.
    if (!m_begin) return [](const QString&) { return AdmissionVerdict(); };
    return m_begin();
}

}  // namespace catalogue
