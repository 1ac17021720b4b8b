// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a scan or a clean gets the admission test for one run: the application binds the safety
// guard to a snapshot taken when the run begins (a change to the ignore list applies from the
// next run, and each clean judges against a fresh one); tests give a fixed rule.

#include <QString>
#include <concepts>
#include <functional>
#include <utility>

namespace catalogue {

class AdmissionSource {
public:
    using Admission = std::function<bool(const QString& path)>;

    // No rule: every path is admitted (callers test `hasRule()` where that matters).
    AdmissionSource() = default;

    // The same rule for every run.
    template <typename Rule>
        requires std::is_invocable_r_v<bool, Rule&, const QString&>
    AdmissionSource(Rule rule) : m_begin([admits = Admission(std::move(rule))] { return admits; }) {}

    // `beginRun` is asked once at the start of each run for the rule of that run.
    static AdmissionSource perRun(std::function<Admission()> beginRun);

    // The safety guard's verdict (as for an uninstall when `allowAppUninstallation`), each run
    // judging against one snapshot taken when it begins.
    static AdmissionSource safetyGuard(bool allowAppUninstallation);

    // The rule an application's leftovers are listed, ticked and removed by: the guard as for an
    // uninstall, and the deletion engine's own test for what the user chose (no protected place,
    // nor a folder holding one), which the removal applies again just before each item goes.
    static AdmissionSource leftoverRemoval();

    bool hasRule() const { return bool(m_begin); }

    // The rule of a run that begins now; admits everything when there is no rule.
    Admission beginRun() const;

private:
    std::function<Admission()> m_begin;
};

}  // namespace catalogue
