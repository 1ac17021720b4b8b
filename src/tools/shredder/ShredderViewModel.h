// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the shredder's screen shows and does: the chosen items, the method, a run's progress
// and status, and the summary of the last run. A run shreds the list one item after another on a
// worker; each item's real outcome decides what the status, toast and savings ledger report.

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

#include "shell/ToolServices.h"
#include "shell/tools/ToolViewModel.h"
#include "style/Theme.h"
#include "tools/shredder/ShredItem.h"
#include "tools/shredder/ShredderService.h"

class ShredderViewModel : public ToolViewModel {
    Q_OBJECT
    Q_PROPERTY(bool isShredding READ isShredding NOTIFY stateChanged)
    Q_PROPERTY(double shredProgress READ shredProgress NOTIFY stateChanged)
    Q_PROPERTY(QString currentlyShreddingName READ currentlyShreddingName NOTIFY stateChanged)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY stateChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY stateChanged)
    Q_PROPERTY(qint64 totalBytes READ totalBytes NOTIFY itemsChanged)
    Q_PROPERTY(bool isAdding READ isAdding NOTIFY itemsChanged)

public:
    struct Environment {
        const ShredderService* service = nullptr;
        std::function<bool(const QString&)> isProtected;           // the guard's protected-location test
        std::function<ShredMeasure(const QByteArray&)> measure;    // a listed item's bytes and files, by its exact bytes
        ToolServices services;  // toasts, sounds, the ledger
        static Environment standard();
    };

    static inline const QString initialStatus =
        QStringLiteral("Drag & drop files or folders here for secure, unrecoverable erasure.");

    explicit ShredderViewModel(QObject* parent = nullptr);
    ShredderViewModel(Environment environment, QObject* parent);

    // Shredding starts only from the screen's own button, after the gate's question about the
    // files listed: no key of the Actions menu acts here.
    Commands answeredCommands() const override { return {}; }
    bool hasWorkFor(Command) const override { return false; }

    const QList<ShredItem>& items() const { return m_items; }
    ShredMethod selectedMethod() const { return m_method; }
    void setSelectedMethod(ShredMethod method);
    bool isShredding() const { return m_isShredding; }
    double shredProgress() const { return m_progress; }
    QString currentlyShreddingName() const { return m_currentName; }
    int completedCount() const { return m_completed; }
    QString statusMessage() const { return m_status; }
    const std::optional<ShredCompletionSummary>& lastCompletionSummary() const { return m_summary; }
    qint64 totalBytes() const;
    // True while added paths are still being measured.
    bool isAdding() const { return m_pendingAdds > 0; }
    // The per-item outcomes of the last run, in list order.
    const QList<ShredItemResult>& lastResults() const { return m_lastResults; }

    // Lists the paths not yet listed and not protected (measured off the main thread); plays "Tink".
    // Each is taken by its exact bytes, with its folders resolved once, here: a path given as text
    // (a file panel's answer) is matched against its folder's real names; one that cannot be told
    // apart from another name is listed but never shredded.
    void addFiles(const QStringList& paths);
    // The same for paths given as their exact bytes (a drop).
    void addNativePaths(const QList<QByteArray>& paths);
    // Measures the listed items again off the main thread (their bytes and files), then calls
    // `then` on the main thread: a question about what goes states it as it is when asked.
    void measureForQuestion(std::function<void()> then);
    void removeItem(const QString& id);
    void clearAll();
    void resetCompletion();
    // Shreds the whole list; does nothing when it is empty or a run is going on.
    // Shreds the list, with the user's yes to shredding (the screen asks through the irreversible
    // gate); any other yes shreds nothing.
    void executeShred(const platform::Consent& yes);

    // The status line while item `index` (0-based) of `count` is being shredded.
    static QString progressStatus(int index, int count, const QString& name);
    static QString completionStatus(int erasedCount);

signals:
    void itemsChanged();
    void stateChanged();
    void summaryChanged();
    void methodChanged();

private:
    struct Chosen {
        QString shown;
        std::optional<QByteArray> bytes;
    };
    void addChosen(const QList<Chosen>& chosen);
    void applyProgress(double value, const QString& name);
    void itemFinished(int index, int count, const ShredItemResult& result);
    void finishRun(const QList<ShredItem>& snapshot, ShredMethod method);

    Environment m_env;
    QList<ShredItem> m_items;
    ShredMethod m_method = ShredMethod::dod5220;
    bool m_isShredding = false;
    double m_progress = 0;
    QString m_currentName;
    int m_completed = 0;
    QString m_status = initialStatus;
    std::optional<ShredCompletionSummary> m_summary;
    int m_pendingAdds = 0;
    QList<ShredItemResult> m_lastResults;
};
