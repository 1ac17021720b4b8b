// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How items the user picked by hand (in the disk lens, Large Files, the duplicates, the
// extensions) go: into the Trash, or outright, which only the user's yes to a permanent delete
// allows. The deletion engine takes this instead of a bare mode for such items, so a screen cannot
// delete them for good without having asked.

#include <optional>

#include "core/DeletionMode.h"
#include "platform/Consent.h"

class ChosenDeletion {
public:
    static ChosenDeletion toTrash() { return ChosenDeletion(std::nullopt); }
    static ChosenDeletion permanently(const platform::Consent& yes) { return ChosenDeletion(yes); }
    // The way for the user's deletion mode: the Trash, or for good only with their yes to a
    // permanent delete (none: not asked, or the yes was to another act, so nothing may go).
    static std::optional<ChosenDeletion> forMode(DeletionMode mode, const std::optional<platform::Consent>& yes) {
        if (mode == DeletionMode::moveToTrash) return toTrash();
        if (yes && yes->covers(platform::IrreversibleAct::permanentDelete)) return permanently(*yes);
        return std::nullopt;
    }

    DeletionMode mode() const {
        return m_consent ? DeletionMode::permanentDelete : DeletionMode::moveToTrash;
    }
    // Whether a permanent delete carries the user's yes to exactly that act.
    bool isConsented() const {
        return !m_consent || m_consent->covers(platform::IrreversibleAct::permanentDelete);
    }

private:
    explicit ChosenDeletion(std::optional<platform::Consent> consent) : m_consent(consent) {}
    std::optional<platform::Consent> m_consent;
};
