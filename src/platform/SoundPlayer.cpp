// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SoundPlayer.h"

#include <QLibrary>
#include <canberra.h>
#include <mutex>

namespace platform {

QString soundEventForSystemSound(const QString& systemSoundName) {
    if (systemSoundName == QLatin1String("Tink")) return QStringLiteral("message");
    if (systemSoundName == QLatin1String("Hero")) return QStringLiteral("complete");
    if (systemSoundName == QLatin1String("Trash")) return QStringLiteral("trash-empty");
    if (systemSoundName == QLatin1String("Glass")) return QStringLiteral("service-login");
    if (systemSoundName == QLatin1String("Basso")) return QStringLiteral("dialog-error");
    return {};
}

namespace {

// libcanberra and the audio libraries it brings are opened with the first sound, not at start:
// most runs play none, and loading them would only delay the first window.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_play) play = nullptr;
    ca_context* context = nullptr;
};

// Opens the library and a context once; answers null when either is missing (then there is silence).
Canberra* openCanberra() {
    static Canberra canberra;
    static const bool opened = [] {
        QLibrary library(QStringLiteral("canberra"), 0);
        if (!library.load()) return false;
        canberra.create = reinterpret_cast<decltype(canberra.create)>(library.resolve("ca_context_create"));
        canberra.play = reinterpret_cast<decltype(canberra.play)>(library.resolve("ca_context_play"));
        return canberra.create && canberra.play && canberra.create(&canberra.context) == CA_SUCCESS;
    }();
    return opened ? &canberra : nullptr;
}

}  // namespace

void playSystemSound(const QString& systemSoundName) {
    const QString event = soundEventForSystemSound(systemSoundName);
    if (event.isEmpty()) return;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    Canberra* canberra = openCanberra();
    if (!canberra) return;
    // ca_context_play is asynchronous; any failure (no device, no theme) is simply silence.
    canberra->play(canberra->context, 0, CA_PROP_EVENT_ID, event.toUtf8().constData(), nullptr);
}

}  // namespace platform
