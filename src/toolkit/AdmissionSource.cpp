// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/AdmissionSource.h"

#include "core/SafetyGuard.h"

namespace catalogue {

AdmissionSource AdmissionSource::perRun(std::function<Admission()> beginRun) {
    AdmissionSource source;
    source.m_begin = std::move(beginRun);
    return source;
}

AdmissionSource AdmissionSource::safetyGuard(bool allowAppUninstallation) {
    return perRun([allowAppUninstallation]() -> Admission {
        return [context = SafetyGuard::shared().snapshot(), allowAppUninstallation](const QString& path) {
            return SafetyGuard::shared().isSafeToDelete(path, context, allowAppUninstallation);
        };
    });
}

AdmissionSource AdmissionSource::leftoverRemoval() {
    return perRun([]() -> Admission {
        return [context = SafetyGuard::shared().snapshot()](const QString& path) {
            const SafetyGuard& guard = SafetyGuard::shared();
            return guard.isSafeToDelete(path, context, true) && !guard.isProtectedSystemPath(path, context);
        };
    });
}

AdmissionSource::Admission AdmissionSource::beginRun() const {
    if (!m_begin) return [](const QString&) { return true; };
    return m_begin();
}

}  // namespace catalogue
