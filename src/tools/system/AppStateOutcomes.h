#pragma once
// How the maintenance tools report to the user in the application: toasts through the application
// state and the theme's sounds (silent while sound effects are off).

#include <QString>
#include <functional>

#include "style/Theme.h"

namespace AppStateOutcomes {

std::function<void(const QString& title, const QString& message, bool isSuccess)> toast();
std::function<void(Theme::SoundName)> sound();

}  // namespace AppStateOutcomes
