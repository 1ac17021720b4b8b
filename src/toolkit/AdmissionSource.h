// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a scan or a clean gets the admission test for one run: the application binds the safety
// guard to a snapshot taken when the run begins (a change to the ignore list applies from the
// next run, and each clean judges against a fresh one); tests give a fixed rule.

#include <QString>
#include <concepts>
#include <functional>
#include <utility>

#include "toolkit/AdmissionVerdict.h"

class TrashEngine;

namespace catalogue {

class AdmissionSource {
public:
    using Admission = catalogue::Admission;

    // No rule: every path is admitted (callers test `hasRule()` where that matters).
    AdmissionSource() = default;

    // The same rule for every run: one that gives a verdict, or one that says only yes or no.
    template <typename Rule>
        requires std::is_invocable_r_v<AdmissionVerdict, Rule&, const QString&>
    AdmissionSource(Rule rule) : m_begin([admits = Admission(std::move(rule))] { return admits; }) {}

    // `beginRun` is asked once at the start of each run for the rule of that run.
    static AdmissionSource perRun(std::function<Admission()> beginRun);

    // The rule a catalogue's rows are listed and ticked by: the deletion engine's own admission
    // for a catalogue clean (TrashEngine::refusalOf without the user's override: the guard, the
    // ignore list, no link or mount on the way), each run judging against one snapshot taken when
    // it begins. The engine asks it again of each item as the clean begins. Its verdict carries
    // the engine's own reason, so a list says why it left a place out as the clean would.
    static AdmissionSource catalogueRemoval();
    static AdmissionSource catalogueRemoval(TrashEngine& engine);

    // The deletion engine's own admission for what the user chose (TrashEngine::refusalOf with the
    // user's override: no protected place, nor a folder holding one, no link or mount on the way),
    // each run judging against one snapshot: what an uninstall lists of an application's own files
    // by the rule its removal applies.
    static AdmissionSource chosenRemoval();
    static AdmissionSource chosenRemoval(TrashEngine& engine);

    // The rule an application's leftovers are listed, ticked and removed by: the guard as for an
    // uninstall, and the deletion engine's own admission for what the user chose (no protected
    // place, nor a folder holding one, no link or mount on the way), which the removal applies
    // again just before each item goes.
    static AdmissionSource leftoverRemoval();
    static AdmissionSource leftoverRemoval(TrashEngine& engine);

    bool hasRule() const { return bool(m_begin); }

    // The rule of a run that begins now; admits everything when there is no rule.
    Admission beginRun() const;

private:
    std::function<Admission()> m_begin;
};

}  // namespace catalogue
