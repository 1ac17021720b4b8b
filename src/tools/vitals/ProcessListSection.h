#pragma once
// The per-application process list of the vitals screen: the list card with its metric bars and
// expandable helper processes, the top-app card that filters it, and the application icon with
// its fallback. Rows write only the view model's search text and expanded rows; the close button
// asks the screen for its confirmation.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "monitoring/ProcessRecords.h"

class DADIvideViewModel;

namespace process_list {

using AskQuit = std::function<void(const AggregatedAppProcessInfo&)>;

// The application's icon at `size`, or the fallback tile in `tint`.
QWidget* appIcon(const std::optional<QString>& bundleId, int size, const QString& tint);
QWidget* topAppCard(DADIvideViewModel& vm, const std::optional<AggregatedAppProcessInfo>& app,
                    const QString& valueFormatted, const QString& tint);
QWidget* section(DADIvideViewModel& vm, const QString& accentColor, const QString& columnTitle, AskQuit askQuit);

}  // namespace process_list
