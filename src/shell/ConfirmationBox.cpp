// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ConfirmationBox.h"

#include <QPushButton>

#include "platform/NameText.h"
#include "style/TextFitting.h"

namespace ConfirmationBox {

QMessageBox* make(QWidget* parent, const QString& title, const QString& text, const QString& destructiveLabel,
                  QPushButton** destructive, bool deleteOnClose) {
    // The box wraps its text itself: a size keeps its unit and a port its colon on one line; names
    // in it are shown as they are.
    auto* box = new QMessageBox(QMessageBox::Warning, platform::names::shownSentence(title),
                                TextFitting::keptTogether(platform::names::shownSentence(text)), QMessageBox::NoButton,
                                parent);
    if (deleteOnClose) box->setAttribute(Qt::WA_DeleteOnClose);
    // Own labels: a desktop theme's standard "Cancel" may carry a mnemonic mark ("&Cancel"), and
    // an "&" shows as a stray underscore.
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    QString label = destructiveLabel;
    label.replace(QLatin1Char('&'), QLatin1String("&&"));
    QPushButton* go = box->addButton(label, QMessageBox::DestructiveRole);
    go->setAutoDefault(false);
    go->setDefault(false);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    cancel->setFocus();
    if (destructive) *destructive = go;
    return box;
}

void setDetail(QMessageBox* box, const QString& detail) {
    box->setInformativeText(TextFitting::keptTogether(platform::names::shownSentence(detail)));
}

}  // namespace ConfirmationBox
