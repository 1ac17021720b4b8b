#include "toolkit/IrreversibleQuestions.h"

#include "style/Formatters.h"

namespace IrreversibleQuestions {

IrreversibleGate::Question emptyTrash(qint64 bytes, qint64 items) {
    QString what;
    if (items > 0 && bytes > 0)
        what = "The " + Formatters::counted(items, QStringLiteral("item"), QStringLiteral("items")) +
               QStringLiteral(" in the Trash (") + Formatters::formatBytes(bytes) + QStringLiteral(")");
    else if (bytes > 0)
        what = QStringLiteral("Everything in the Trash (") + Formatters::formatBytes(bytes) + QStringLiteral(")");
    else
        what = QStringLiteral("Everything in the Trash");
    return {platform::IrreversibleAct::emptyTrash, QStringLiteral("Empty the Trash?"),
            what + QStringLiteral(", including the Trash folders of mounted drives, will be deleted permanently. "
                                  "This cannot be undone."),
            QStringLiteral("Empty Trash")};
}

}  // namespace IrreversibleQuestions
