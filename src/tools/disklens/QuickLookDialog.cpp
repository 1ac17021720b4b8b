// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/QuickLookDialog.h"
#include "core/PathText.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/FileIcons.h"
#include "style/Typography.h"
#include "toolkit/ToolWidgets.h"
#include "tools/disklens/LiveItemPreviewView.h"

using namespace ToolWidgets;

QuickLookDialog::QuickLookDialog(const DiskNode::Ptr& node, const QString& thumbnailCacheHome, QWidget* parent)
    : QDialog(parent), m_node(node) {
    setWindowTitle(node->displayName());
    // The dialog deletes itself when closed, so the pointers from it and from preview() must not
    // be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(520, 360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    m_preview = new LiveItemPreviewView(node, {}, thumbnailCacheHome);
    // The view decides whether it can preview; otherwise a 96-pixel icon for the name and the
    // folder flag takes the stretching slot.
    if (m_preview->isPreviewable()) {
        column->addWidget(m_preview);
    } else {
        auto* icon = new QLabel;
        icon->setPixmap(platform::iconForName(node->name, node->isDirectory).pixmap(96, 96));
        icon->setAlignment(Qt::AlignCenter);
        column->addWidget(icon, 1);
    }
    auto* name = text(node->displayName(), Typography::rounded(13, QFont::Bold), primaryText());
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    // This shows the visible name of the URL, a bullet and the formatted size; it wraps for long
    // names.
    auto* facts = text(PathText::visibleName(node->url) + QStringLiteral("  \u2022  ") + node->formattedSize(), Typography::system(10), secondaryText());
    facts->setAlignment(Qt::AlignCenter);
    facts->setWordWrap(true);
    column->addWidget(facts);
}

void QuickLookDialog::keyPressEvent(QKeyEvent* event) {
    // Space closes the dialog just as Escape does through QDialog; every other key goes on to
    // QDialog.
    if (event->key() == Qt::Key_Space) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
