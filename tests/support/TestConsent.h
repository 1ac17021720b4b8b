// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's yes for engine tests that have no screen to ask on. Screens' tests answer the real
// question instead (IrreversibleGate::openQuestion).

#include "platform/Consent.h"

namespace platform {

struct ConsentForTests {
    static Consent yesTo(IrreversibleAct act) { return Consent(act); }
};

}  // namespace platform

inline platform::Consent yesTo(platform::IrreversibleAct act) { return platform::ConsentForTests::yesTo(act); }
inline platform::Consent yesToEmptyTrash() { return yesTo(platform::IrreversibleAct::emptyTrash); }
