// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The answer an act's admission gives a list about one path: admitted, or why the act would refuse
// it, so a list that leaves a place out can say the very reason its act would give.

#include <QString>
#include <concepts>
#include <functional>

#include "core/CleanResult.h"

namespace catalogue {

struct AdmissionVerdict {
    // `none` when admitted; otherwise the reason the act would refuse (said with keptBecause).
    CleanItemReason refusal = CleanItemReason::none;
    // What the reason's clause cannot say, in the sentence that says it: for `linksUnread`, which
    // protected place lies past which bound of the link search (SafetyGuard::whyLinksUnread of
    // the run's snapshot). Empty where the clause says all.
    QString why;

    AdmissionVerdict() = default;
    AdmissionVerdict(CleanItemReason reason) : refusal(reason) {}
    AdmissionVerdict(CleanItemReason reason, QString sentence) : refusal(reason), why(std::move(sentence)) {}
    // A rule that only says yes or no (a fixture's): its no reads as the safety rules' refusal.
    // Only a bool converts, so a count or a pointer never passes for a verdict.
    template <std::same_as<bool> Admitted>
    AdmissionVerdict(Admitted admitted) : refusal(admitted ? CleanItemReason::none : CleanItemReason::notAdmitted) {}

    explicit operator bool() const { return refusal == CleanItemReason::none; }
    bool operator==(const AdmissionVerdict&) const = default;
};

// Whether a location may be listed and cleaned, and if not why: the act's own admission in the
// application (see AdmissionSource), a fixture rule in tests.
using Admission = std::function<AdmissionVerdict(const QString& path)>;

}  // namespace catalogue
