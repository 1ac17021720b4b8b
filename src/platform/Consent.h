// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's yes to one act that cannot be undone. Every engine entry point that destroys for good
// (a permanent delete of something the user picked, emptying a Trash, an uninstall, a shred, a
// signal to a process) takes one, so no button can reach it without the question having been asked
// and answered. Only the toolkit's `IrreversibleGate` makes one, when the user picks the act in its
// question. (Catalogue cleans in permanent mode are the user's standing choice in Settings and go
// through the deletion engine's catalogue entry point, which scripts/check-irreversible keeps to
// the catalogue cleaners.)

class IrreversibleGate;

namespace platform {

enum class IrreversibleAct { permanentDelete, emptyTrash, uninstall, shred, signalProcess };

class Consent {
public:
    IrreversibleAct act() const { return m_act; }
    // Whether this yes was given to `act` (an engine refuses a yes given to another act).
    bool covers(IrreversibleAct act) const { return m_act == act; }

private:
    friend class ::IrreversibleGate;
    // The tests' support makes consents for engine tests that have no screen to ask on; nothing
    // under src/ defines it (the one-name check refuses a second definition).
    friend struct ConsentForTests;
    explicit Consent(IrreversibleAct act) : m_act(act) {}

    IrreversibleAct m_act;
};

}  // namespace platform
