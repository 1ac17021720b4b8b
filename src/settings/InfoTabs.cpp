// SPDX-License-Identifier: GPL-3.0-or-later
// The Permissions, More-from and About tabs.

#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "platform/Symbols.h"
#include "settings/SettingsContext.h"
#include "settings/SettingsPalette.h"
#include "settings/SettingsRules.h"
#include "settings/SettingsWidgets.h"
#include "shell/AppPermissionType.h"
#include "shell/AppState.h"
#include "shell/PermissionsManager.h"
#include "shell/permissions/PermissionAnswerLabel.h"
#include "shell/permissions/PermissionCardView.h"
#include "style/Color.h"
#include "style/Typography.h"

using namespace SettingsWidgets;

namespace {

// The product's picture (a bundled PNG) or "app.fill" in its tint, in a 54-point rounded tile.
class ProductImage : public QWidget {
public:
    // Builds three settings tabs. Permissions has a card per permission type, a label that repeats
    // the permission answers, and a button that replays onboarding. More-from has a card per
    // product that SettingsRules lists. About has the logo, the name, the version line, a divider
    // and a list of bullets. ProductImage draws a product's bundled picture, clipped to a rounded
    // tile over a faint tint, or a symbol when the picture is missing. productCard places it
    // beside the product's name and subtitle. Each tab starts from tabColumn, which returns the
    // column its cards are appended to.
    ProductImage(const QString& imageName, QColor tint) : m_tint(std::move(tint)) {
        setFixedSize(54, 54);
        // The picture is read from the resources as ":/products/<imageName>.png". A failed load
        // leaves the image null, which paintEvent checks.
        m_image.load(QStringLiteral(":/products/%1.png").arg(imageName));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 13, 13);
        // The tint, at 18% opacity, fills the whole tile first, so a picture with transparent
        // parts shows over it.
        p.fillPath(clip, Color::withOpacity(m_tint, 0.18));
        // The clip is set after the fill, so the picture's corners follow the same 13-pixel
        // rounding.
        p.setClipPath(clip);
        if (!m_image.isNull()) {
            p.drawImage(QRectF(rect()), m_image);
        } else {
            // The fallback symbol is inset by 10 pixels on each side, leaving 34 by 34 of the
            // 54-pixel tile.
            platform::drawSymbol(p, QRectF(rect()).adjusted(10, 10, -10, -10), "app.fill"_sym, m_tint);
        }
    }

private:
    QColor m_tint;
    QImage m_image;
};

QWidget* productCard(const SettingsRules::ProductEntry& product, const SettingsContext& c) {
    const bool dark = c.dark;
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(new ProductImage(product.imageName, product.tint));
    auto* texts = column(5);
    texts->addWidget(text(product.name, Typography::rounded(15, QFont::Bold), SettingsPalette::primaryText(dark)));
    texts->addWidget(text(product.subtitle, Typography::system(11), SettingsPalette::secondaryText(dark), true));
    row->addLayout(texts, 1);
    // No "Learn More": the products have no address the project owns, so the card links nowhere.
    QWidget* card = settingCard(row, dark);
    card->setObjectName(QStringLiteral("productCard"));
    return card;
}

}  // namespace

QWidget* SettingsTabsContent::permissions(SettingsContext& c) {
    const bool dark = c.dark;
    QVBoxLayout* layout = nullptr;
    QWidget* tab = tabColumn(QStringLiteral("System Permissions"),
                             QStringLiteral("Manage system access for disk scanning, notifications, and process "
                                           "management."),
                             dark, layout);
    auto* cards = column(10);
    // One card per case that AppPermissionTypes::allCases gives, in that order, all sharing the
    // context's permissions manager.
    for (AppPermissionType type : AppPermissionTypes::allCases())
        cards->addWidget(new PermissionCardView(type, false, c.permissions));
    // The sheet covers the window's toasts: a card's answer is said here.
    cards->addWidget(new PermissionAnswerLabel(c.permissions, &c.permissionAnswer));
    layout->addLayout(cards);

    auto* row = new QHBoxLayout;
    auto* texts = titleAndDescription(QStringLiteral("Onboarding Walkthrough"), QStringLiteral("Replay the interactive feature tour and setup guide."), dark);
    row->addLayout(texts, 1);
    auto* reopen = new SheetButton(QStringLiteral("Reopen Intro"), "sparkles"_sym, SheetButton::bordered(dark));
    reopen->setObjectName(QStringLiteral("reopenIntro"));
    // Settings are closed before onboarding is reopened. Both objects are captured by reference
    // from the context.
    QObject::connect(reopen, &QAbstractButton::clicked, reopen, [&state = c.state, &permissions = c.permissions] {
        state.setShowingSettings(false);
        permissions.reopenOnboarding();
    });
    row->addWidget(reopen, 0, Qt::AlignVCenter);
    layout->addWidget(settingCard(row, dark));
    return tab;
}

QWidget* SettingsTabsContent::moreFrom(SettingsContext& c) {
    const bool dark = c.dark;
    QVBoxLayout* layout = nullptr;
    QWidget* tab = tabColumn(QStringLiteral("More from Quillon"),
                             QStringLiteral("Thoughtful apps for a calmer, more capable digital workspace."), dark, layout);
    // One card per product, in the order SettingsRules::moreFromProducts gives them.
    for (const auto& product : SettingsRules::moreFromProducts()) layout->addWidget(productCard(product, c));
    layout->addWidget(text(QStringLiteral("Each app is a separate product. Harborstead installs nothing and opens no "
                                          "web page for them."),
                           Typography::system(10), SettingsPalette::secondaryText(dark), true));
    return tab;
}

QWidget* SettingsTabsContent::about(SettingsContext& c) {
    const bool dark = c.dark;
    QVBoxLayout* layout = nullptr;
    QWidget* tab = tabColumn(QStringLiteral("About Harborstead"),
                             QStringLiteral("Version, privacy guarantees, and native architecture."), dark, layout);
    auto* content = column(14);
    auto* identity = new QHBoxLayout;
    identity->setSpacing(14);
    identity->addWidget(new AppLogo(56, 12, 26, dark));
    auto* names = column(3);
    names->addWidget(text(QStringLiteral("Harborstead"), Typography::rounded(18, QFont::Black), SettingsPalette::primaryText(dark)));
    names->addWidget(text(SettingsRules::versionLine(), Typography::system(11, QFont::DemiBold), SettingsPalette::secondaryText(dark)));
    names->addWidget(text(QStringLiteral("Built for the Linux desktop"), Typography::system(10),
                          SettingsPalette::secondaryText(dark)));
    identity->addLayout(names, 1);
    content->addLayout(identity);
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    // Without autoFillBackground, the palette's Window colour is not painted, and the one-pixel
    // divider would not show.
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, SettingsPalette::cardBorder(dark));
    divider->setPalette(pal);
    content->addWidget(divider);
    auto* guarantees = column(6);
    guarantees->addWidget(text(QStringLiteral("Architecture & Privacy Guarantees"), Typography::system(12, QFont::Bold),
                               SettingsPalette::primaryText(dark)));
    // One wrapped line per bullet that SettingsRules::aboutBullets returns, in order.
    for (const QString& bullet : SettingsRules::aboutBullets())
        guarantees->addWidget(text(bullet, Typography::system(11), SettingsPalette::secondaryText(dark), true));
    content->addLayout(guarantees);
    layout->addWidget(settingCard(content, dark));
    return tab;
}
