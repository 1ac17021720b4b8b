// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/AdmissionSource.h"

#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"

namespace catalogue {

AdmissionSource AdmissionSource::perRun(std::function<Admission()> beginRun) {
    AdmissionSource source;
    source.m_begin = std::move(beginRun);
    return source;
}

AdmissionSource AdmissionSource::catalogueRemoval() { return catalogueRemoval(TrashEngine::shared()); }

AdmissionSource AdmissionSource::catalogueRemoval(TrashEngine& engine) {
    return perRun([&engine]() -> Admission {
        return [&engine, context = engine.safetyGuard.snapshot()](const QString& path) {
            return engine.refusalOf(path, /*allowUserOverride=*/false, context) == CleanItemReason::none;
        };
    });
}

AdmissionSource AdmissionSource::leftoverRemoval() { return leftoverRemoval(TrashEngine::shared()); }

AdmissionSource AdmissionSource::leftoverRemoval(TrashEngine& engine) {
    return perRun([&engine]() -> Admission {
        return [&engine, context = engine.safetyGuard.snapshot()](const QString& path) {
            return engine.safetyGuard.isSafeToDelete(path, context, true) &&
                   engine.refusalOf(path, /*allowUserOverride=*/true, context) == CleanItemReason::none;
        };
    });
}

AdmissionSource::Admission AdmissionSource::beginRun() const {
    if (!m_begin) return [](const QString&) { return true; };
    return m_begin();
}

}  // namespace catalogue
