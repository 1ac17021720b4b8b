#include "platform/SoundPlayer.h"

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

void playSystemSound(const QString& systemSoundName) {
    const QString event = soundEventForSystemSound(systemSoundName);
    if (event.isEmpty()) return;
    static ca_context* context = nullptr;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (!context && ca_context_create(&context) != CA_SUCCESS) {
        context = nullptr;
        return;
    }
    // ca_context_play is asynchronous; any failure (no device, no theme) is simply silence.
    ca_context_play(context, 0, CA_PROP_EVENT_ID, event.toUtf8().constData(), nullptr);
}

}  // namespace platform
