// The Inspector tab of the right panel: the item's identity card, its live preview, the quick
// actions, the guard's verdict, its properties and the largest entries inside it.

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/disklens/DiskLensScreenRules.h"

#include "platform/FileIcons.h"
#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "tools/cleaners/CleanerWidgets.h"
#include "tools/disklens/DiskLensViewModel.h"
#include "tools/disklens/DiskRightPanel.h"
#include "tools/disklens/InspectorRules.h"
#include "tools/disklens/LiveItemPreviewView.h"

using namespace CleanerWidgets;
namespace I = InspectorRules;

namespace {

QColor cardFill() { return pick(Color::hex(u"252525"), Qt::white); }

QFrame* card(double radius, const QColor& fill, const QColor& border = Qt::transparent) {
    auto* frame = new QFrame;
    frame->setObjectName("rpcard");
    frame->setStyleSheet(QString("QFrame#rpcard{background:%1;border:%2;border-radius:%3px;}")
                             .arg(css(fill), border.alpha() ? "1px solid " + css(border) : QStringLiteral("none"))
                             .arg(radius));
    return frame;
}

// A chip: a symbol and a text on a capsule.
QWidget* chip(const QString& icon, const QString& label, const QFont& font, const QColor& ink, const QColor& fill) {
    auto* box = new QFrame;
    box->setObjectName("chip");
    const int h = QFontMetrics(font).height() + 4;
    box->setStyleSheet(QString("QFrame#chip{background:%1;border-radius:%2px;}").arg(css(fill)).arg(h / 2));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(4);
    row->addWidget(symbol(icon, 8.5, ink));
    row->addWidget(text(label, font, ink));
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return box;
}

QPushButton* quickAction(const QString& icon, const QString& label, std::function<void()> action) {
    auto* button = new QPushButton;
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setObjectName("quick");
    button->setStyleSheet("QPushButton#quick{background:" + css(cardFill()) + ";border:none;border-radius:7px;}");
    auto* col = new QVBoxLayout(button);
    col->setContentsMargins(2, 6, 2, 6);
    col->setSpacing(3);
    col->addWidget(symbol(icon, 11, primaryText()), 0, Qt::AlignHCenter);
    col->addWidget(text(label, Typography::system(9.5, QFont::Medium), primaryText()), 0, Qt::AlignHCenter);
    button->setMinimumHeight(46);
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

QWidget* propertyRow(const QString& icon, const QString& title, const QString& value, bool isPath) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 1, 0, 1);
    line->setSpacing(6);
    auto* glyph = symbol(icon, 9.5, secondaryText());
    line->addWidget(glyph, 0, Qt::AlignTop);
    auto* name = text(title, Typography::system(10), secondaryText());
    name->setFixedWidth(55);
    line->addWidget(name, 0, Qt::AlignTop);
    auto* shown = text(value, isPath ? Typography::monospaced(10, QFont::Medium) : Typography::system(10, QFont::Medium),
                       primaryText());
    shown->setAlignment(Qt::AlignRight | Qt::AlignTop);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shown->setWordWrap(isPath);
    if (isPath) shown->setMaximumHeight(QFontMetrics(shown->font()).lineSpacing() * 2 + 2);
    line->addWidget(shown, 1);
    return row;
}

QFrame* hair() {
    const QColor line = hairline();
    return divider(Color::withOpacity(line, line.alphaF() * 0.8));
}

}  // namespace

QWidget* DiskRightPanel::buildInspector(const DiskNode::Ptr& node) {
    if (!node) {
        auto* msg = text(QStringLiteral("Click any folder or file to view live preview, size analytics, safety status, "
                                        "and actions."),
                         Typography::system(11), secondaryText());
        msg->setWordWrap(true);
        msg->setAlignment(Qt::AlignHCenter);
        auto* state = centredState(12, {symbol("doc.viewfinder"_sym, 36, Color::withOpacity(secondaryText(), 0.7)),
                                        text(QStringLiteral("Select an item to inspect"),
                                             Typography::rounded(13, QFont::Bold), primaryText()),
                                        msg});
        state->layout()->setContentsMargins(16, 40, 16, 40);
        return state;
    }
    QPointer<DiskLensViewModel> vm = m_vm;
    const bool dark = isDark();
    const DiskFileType kind = node->fileType();
    auto* root = new QWidget;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // 1. Identity card.
    auto* identity = card(10, cardFill());
    auto* idColumn = new QVBoxLayout(identity);
    idColumn->setContentsMargins(12, 12, 12, 12);
    idColumn->setSpacing(10);
    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    auto* icon = new QLabel;
    icon->setPixmap(platform::iconForPath(node->url).pixmap(40, 40));
    icon->setFixedSize(40, 40);
    first->addWidget(icon, 0, Qt::AlignTop);
    auto* nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(3);
    auto* name = text(node->name, Typography::rounded(13.5, QFont::Bold), primaryText());
    name->setWordWrap(true);
    nameColumn->addWidget(name);
    const QColor badge = DiskFileTypes::badgeColor(kind);
    nameColumn->addWidget(chip(DiskFileTypes::iconName(kind), DiskFileTypes::label(kind).toUpper(),
                               Typography::rounded(8.5, QFont::Black), badge, Color::withOpacity(badge, dark ? 0.25 : 0.15)));
    first->addLayout(nameColumn, 1);
    idColumn->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    QLabel* size = text(DiskLensScreenRules::sizeText(*node), Typography::rounded(24, QFont::ExtraBold), primaryText());
    size->setObjectName(QStringLiteral("inspectorSize"));
    size->setToolTip(DiskLensScreenRules::partialSizeTooltip(*node));
    size->setWordWrap(true);
    second->addWidget(size, 1);
    if (I::showsShareChip(*node)) {
        const QColor amber = Color::hex(u"C47B2B");
        QWidget* share = chip("chart.pie.fill"_sym, I::shareText(*node), Typography::rounded(10, QFont::Bold), amber,
                              Color::withOpacity(amber, dark ? 0.25 : 0.14));
        for (auto* label : share->findChildren<QLabel*>())
            if (label->text() == I::shareText(*node)) label->setObjectName(QStringLiteral("inspectorShare"));
        second->addWidget(share, 0, Qt::AlignVCenter);
    }
    second->addStretch();
    idColumn->addLayout(second);
    column->addWidget(identity);

    // 2. Preview slot (files only).
    if (!node->isDirectory) {
        if (!m_preview) {
            auto onQuickLook = m_onQuickLook;
            m_preview = new LiveItemPreviewView(node, [onQuickLook, node] {
                if (onQuickLook) onQuickLook(node);
            }, m_services.thumbnailCacheHome);
            m_previewId = node->id;
        }
        if (m_preview->isPreviewable()) column->addWidget(m_preview);
    }

    // 3. Quick actions.
    auto* actions = new QHBoxLayout;
    actions->setSpacing(6);
    auto onQuickLook = m_onQuickLook;
    auto services = m_services;
    actions->addWidget(quickAction("eye.fill"_sym, QStringLiteral("Preview"), [onQuickLook, node] {
        if (onQuickLook) onQuickLook(node);
    }));
    actions->addWidget(quickAction("folder.fill"_sym, QStringLiteral("Reveal"), [services, node] {
        services.tool.reveal(node->url);
    }));
    actions->addWidget(quickAction("doc.on.doc"_sym, QStringLiteral("Copy Path"), [services, node] {
        QApplication::clipboard()->setText(node->url);
        services.tool.toast(QStringLiteral("Path Copied"), node->url, true);
    }));
    if (node->isDirectory) {
        actions->addWidget(quickAction("arrow.down.forward.and.arrow.up.backward"_sym, QStringLiteral("Focus"), [vm, node] {
            if (vm) vm->zoomInto(node);
        }));
    }
    column->addLayout(actions);

    // 4. Safety badge.
    const I::SafetyBadge verdict = I::safetyBadge(m_services.evaluate ? m_services.evaluate(node->url) : SafetyEvaluation{});
    auto* badgeCard = card(8, Color::withOpacity(verdict.color, dark ? 0.12 : 0.08),
                           Color::withOpacity(verdict.color, dark ? 0.25 : 0.18));
    badgeCard->setObjectName("rpcard");
    auto* badgeRow = new QHBoxLayout(badgeCard);
    badgeRow->setContentsMargins(10, 10, 10, 10);
    badgeRow->setSpacing(9);
    badgeRow->addWidget(symbol(verdict.icon, 14, verdict.color), 0, Qt::AlignTop);
    auto* badgeTexts = new QVBoxLayout;
    badgeTexts->setSpacing(2);
    auto* badgeTitle = text(verdict.title, Typography::system(11, QFont::Bold), verdict.color);
    badgeTitle->setWordWrap(true);
    badgeTitle->setObjectName("safetyTitle");
    badgeTexts->addWidget(badgeTitle);
    auto* badgeSubtitle = text(verdict.subtitle, Typography::system(10), dark ? white(0.82) : black(0.72));
    badgeSubtitle->setWordWrap(true);
    badgeTexts->addWidget(badgeSubtitle);
    badgeRow->addLayout(badgeTexts, 1);
    column->addWidget(badgeCard);

    // 5. Properties.
    auto* properties = card(10, cardFill());
    auto* propColumn = new QVBoxLayout(properties);
    propColumn->setContentsMargins(11, 11, 11, 11);
    propColumn->setSpacing(7);
    propColumn->addWidget(text(QStringLiteral("PROPERTIES"), Typography::system(9.5, QFont::Bold), secondaryText()));
    propColumn->addWidget(propertyRow("folder"_sym, QStringLiteral("Path"), node->url, true));
    propColumn->addWidget(hair());
    propColumn->addWidget(propertyRow("doc.badge.gearshape"_sym, QStringLiteral("Type"), I::typeText(*node), false));
    propColumn->addWidget(hair());
    if (node->isDirectory) {
        propColumn->addWidget(propertyRow("tray.2"_sym, QStringLiteral("Contents"), I::contentsText(*node), false));
        propColumn->addWidget(hair());
    }
    if (const QString modified = I::modifiedText(*node); !modified.isEmpty())
        propColumn->addWidget(propertyRow("clock"_sym, QStringLiteral("Modified"), modified, false));
    column->addWidget(properties);

    // 6. Largest inside.
    const auto largest = I::largestInside(*node);
    if (!largest.isEmpty()) {
        auto* inside = card(10, cardFill());
        auto* insideColumn = new QVBoxLayout(inside);
        insideColumn->setContentsMargins(11, 11, 11, 11);
        insideColumn->setSpacing(7);
        auto* header = new QHBoxLayout;
        header->addWidget(text(QStringLiteral("LARGEST INSIDE"), Typography::system(9.5, QFont::Bold), secondaryText()));
        header->addStretch();
        header->addWidget(text(I::childCountText(*node), Typography::system(9.5), secondaryText()));
        insideColumn->addLayout(header);
        for (const auto& child : largest) {
            auto* row = new QPushButton;
            row->setFlat(true);
            row->setCursor(Qt::PointingHandCursor);
            row->setObjectName("insideRow");
            row->setStyleSheet("QPushButton#insideRow{background:" + css(dark ? white(0.04) : black(0.03)) +
                               ";border:none;border-radius:6px;}");
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(8, 5, 8, 5);
            line->setSpacing(7);
            line->addWidget(symbol(DiskFileTypes::iconName(child->fileType()), 10, DiskFileTypes::badgeColor(child->fileType())));
            auto* childName = text(child->name, Typography::system(11, QFont::Medium), primaryText());
            childName->setMinimumWidth(20);
            line->addWidget(childName, 1);
            QLabel* childSize = text(child->formattedSize(), Typography::monospaced(10, QFont::Bold), secondaryText());
            childSize->setObjectName(QStringLiteral("insideSize"));
            line->addWidget(childSize);
            line->addWidget(symbol("chevron.forward"_sym, 8, Color::withOpacity(secondaryText(), 0.6)));
            row->setMinimumHeight(26);
            QObject::connect(row, &QPushButton::clicked, row, [vm, child] {
                if (!vm) return;
                vm->zoomInto(child);
                vm->play(Theme::SoundName::pop);
            });
            insideColumn->addWidget(row);
        }
        column->addWidget(inside);
    }
    return root;
}

QWidget* DiskRightPanel::buildDock(const DiskNode::Ptr& node) {
    QPointer<DiskLensViewModel> vm = m_vm;
    const bool dark = isDark();
    const SafetyEvaluation evaluation = m_services.evaluate ? m_services.evaluate(node->url) : SafetyEvaluation{};
    const bool permanent = m_vm->deletionMode() == DeletionMode::permanentDelete;
    auto* dock = new QWidget;
    auto* column = new QVBoxLayout(dock);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);
    const I::RemovalAction removal = I::removalAction(evaluation.tier, permanent, node->size);
    if (removal.kind == I::RemovalKind::notice) {
        auto* notice = plainButton(removal.icon, removal.text, Typography::system(11, QFont::DemiBold), secondaryText(),
                                   Color::withOpacity(QColor(142, 142, 147), dark ? 0.18 : 0.08), 7, 8, 8, {});
        notice->setObjectName("removalNotice");
        notice->setCursor(Qt::ArrowCursor);
        column->addWidget(notice);
    } else {
        auto services = m_services;
        QPointer<QWidget> self = this;
        // The question is worded when asked, so it names the size the item has then.
        auto* remove = plainButton(removal.icon, removal.text, Typography::system(11.5, QFont::Bold), Qt::white,
                                   removal.background, 7, 8, 8, [vm, services, self, evaluation, permanent, node] {
                                       if (!vm || !services.confirm) return;
                                       const I::Confirmation confirmation =
                                           I::confirmation(evaluation, permanent, node->name, node->size);
                                       if (services.confirm(self, confirmation)) vm->quickCleanItem(node);
                                   });
        remove->setObjectName("removeItem");
        column->addWidget(remove);
    }
    const bool staged = m_vm->isStaged(node->id);
    const I::StageToggle toggle = I::stageToggle(staged);
    const QColor green = Color::appGreen();
    auto* stage = plainButton(toggle.icon, toggle.text, Typography::system(11, QFont::DemiBold),
                              staged ? green : primaryText(),
                              staged ? Color::withOpacity(green, dark ? 0.2 : 0.12) : (dark ? white(0.08) : black(0.05)), 7,
                              8, 7, [vm, node, staged] {
                                  if (!vm) return;
                                  if (staged) vm->unstageItem(node);
                                  else vm->stageItem(node);
                                  vm->play(Theme::SoundName::pop);
                              });
    if (staged)
        stage->setStyleSheet(stage->styleSheet().replace("border:none;", "border:1px solid " +
                                                                              css(Color::withOpacity(green, 0.4)) + ";"));
    stage->setObjectName("stageToggle");
    column->addWidget(stage);
    return dock;
}

void DiskRightPanel::refreshFigures() {
    // New sizes of the same item change the texts where they stand; the widgets stay, so a text
    // selection, a hover or a pressed button survives a re-total.
    const auto node = inspectedNode();
    if (!m_content || !node || m_vm->activeRightTab() != DiskRightPanelTab::details) return;
    const auto setText = [](QLabel* label, const QString& value) {
        if (label && label->text() != value) label->setText(value);
    };
    if (auto* size = m_content->findChild<QLabel*>(QStringLiteral("inspectorSize"))) {
        setText(size, DiskLensScreenRules::sizeText(*node));
        size->setToolTip(DiskLensScreenRules::partialSizeTooltip(*node));
    }
    setText(m_content->findChild<QLabel*>(QStringLiteral("inspectorShare")), I::shareText(*node));
    const QList<DiskNode::Ptr> largest = I::largestInside(*node);
    const QList<QPushButton*> rows = m_content->findChildren<QPushButton*>(QStringLiteral("insideRow"));
    for (qsizetype i = 0; i < rows.size() && i < largest.size(); ++i)
        setText(rows[i]->findChild<QLabel*>(QStringLiteral("insideSize")), largest[i]->formattedSize());
    if (m_dock) {
        if (auto* remove = m_dock->findChild<QPushButton*>(QStringLiteral("removeItem"))) {
            const SafetyEvaluation evaluation = m_services.evaluate ? m_services.evaluate(node->url) : SafetyEvaluation{};
            const bool permanent = m_vm->deletionMode() == DeletionMode::permanentDelete;
            const QString title = QString(I::removalAction(evaluation.tier, permanent, node->size).text).replace('&', "&&");
            if (remove->text() != title) remove->setText(title);
        }
    }
}
