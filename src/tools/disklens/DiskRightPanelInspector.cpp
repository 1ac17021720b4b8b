// SPDX-License-Identifier: GPL-3.0-or-later
// The Inspector tab of the right panel: the item's identity card, its live preview, the quick
// actions, the guard's verdict, its properties and the largest entries inside it; and the action
// dock below the tab. Built once; every item inspected is shown in the same widgets.

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/FileIcons.h"
#include "core/PathText.h"
#include "platform/Symbols.h"
#include "style/FittedLabel.h"
#include "style/Color.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "toolkit/ToolWidgets.h"
#include "toolkit/IrreversibleGate.h"
#include "tools/disklens/DiskLensScreenRules.h"
#include "tools/disklens/DiskLensViewModel.h"
#include "tools/disklens/DiskRightPanelParts.h"
#include "tools/disklens/DiskTreeEdits.h"
#include "tools/disklens/InspectorRules.h"
#include "tools/disklens/LiveItemPreviewView.h"

using namespace ToolWidgets;
using namespace DiskLensLook;
namespace I = InspectorRules;

namespace {

// not a cut: the panel names the four largest entries as such, and counts them all beside.
constexpr int kLargestInsideRows = 4;  // as many as largestInside hands back

QColor cardFill() { return pick(Color::hex(u"252525"), Qt::white); }

void styleCard(QFrame* frame, double radius, const QColor& fill, const QColor& border = Qt::transparent) {
    setSheet(frame, QString("QFrame#rpcard{background:%1;border:%2;border-radius:%3px;}")
                        .arg(css(fill), border.alpha() ? "1px solid " + css(border) : QStringLiteral("none"))
                        .arg(radius));
}

QFrame* newCard() {
    auto* frame = new QFrame;
    frame->setObjectName("rpcard");
    return frame;
}

QFrame* newHair() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    return line;
}

void styleHair(QFrame* line) {
    const QColor colour = hairline();
    setSheet(line, "background:" + css(Color::withOpacity(colour, colour.alphaF() * 0.8)) + ";border:none;");
}

// A quick action: a symbol over a word on a small card. Its click asks for the item inspected then.
QPushButton* newQuickAction(const QString& label, std::function<void()> action) {
    auto* button = new QPushButton;
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setObjectName("quick");
    button->setAccessibleName(label);
    auto* col = new QVBoxLayout(button);
    col->setContentsMargins(2, 6, 2, 6);
    col->setSpacing(3);
    col->addWidget(newLabel(QStringLiteral("quickGlyph")), 0, Qt::AlignHCenter);
    auto* word = newLabel(QStringLiteral("quickWord"));
    word->setText(label);
    col->addWidget(word, 0, Qt::AlignHCenter);
    button->setMinimumHeight(46);
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

void styleQuickAction(QPushButton* button, const QString& icon) {
    setSheet(button, "QPushButton#quick{background:" + css(cardFill()) + ";border:none;border-radius:7px;}");
    setSymbol(button->findChild<QLabel*>(QStringLiteral("quickGlyph")), icon, 11, primaryText());
    setLook(button->findChild<QLabel*>(QStringLiteral("quickWord")), Typography::system(9.5, QFont::Medium), primaryText());
}

}  // namespace

// --- Inspector --------------------------------------------------------------------------------

RightPanelInspector::PropertyRow RightPanelInspector::addPropertyRow(QVBoxLayout* column, const QString& title,
                                                                     bool isPath, bool withLine) {
    PropertyRow p{};
    if (withLine) {
        p.line = newHair();
        column->addWidget(p.line);
    }
    p.row = new QWidget;
    auto* line = new QHBoxLayout(p.row);
    line->setContentsMargins(0, 1, 0, 1);
    line->setSpacing(6);
    p.glyph = newLabel();
    line->addWidget(p.glyph, 0, Qt::AlignTop);
    p.name = newLabel();
    p.name->setText(title);
    p.name->setFixedWidth(55);
    line->addWidget(p.name, 0, Qt::AlignTop);
    // One line each, never wider than the panel: a path keeps its file name and gives up the
    // folders between behind an ellipsis; any other value (a type named by a long extension) ends
    // in one.
    p.value = new DiskLensLook::ElidedLabel(isPath ? DiskLensLook::ElidedLabel::Elision::path
                                                   : DiskLensLook::ElidedLabel::Elision::right);
    p.value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    p.value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    p.value->setAlignment(Qt::AlignRight | Qt::AlignTop);
    line->addWidget(p.value, 1);
    column->addWidget(p.row);
    return p;
}

RightPanelInspector::RightPanelInspector(RightPanelContext context) : m_context(std::move(context)) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // Nothing to inspect.
    m_emptyGlyph = newLabel();
    m_emptyTitle = newLabel();
    m_emptyTitle->setText(QStringLiteral("Select an item to inspect"));
    m_emptyMessage = newLabel();
    m_emptyMessage->setText(QStringLiteral("Click any folder or file to view live preview, size analytics, safety "
                                           "status, and actions."));
    m_emptyMessage->setWordWrap(true);
    m_emptyMessage->setAlignment(Qt::AlignHCenter);
    m_empty = centredState(12, {m_emptyGlyph, m_emptyTitle, m_emptyMessage});
    m_empty->layout()->setContentsMargins(16, 40, 16, 40);
    page->addWidget(m_empty);

    m_body = new QWidget;
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    page->addWidget(m_body);

    // 1. Identity card.
    m_identity = newCard();
    auto* idColumn = new QVBoxLayout(m_identity);
    idColumn->setContentsMargins(12, 12, 12, 12);
    idColumn->setSpacing(10);
    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    m_icon = new QLabel;
    m_icon->setFixedSize(40, 40);
    first->addWidget(m_icon, 0, Qt::AlignTop);
    auto* nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(3);
    // A name wraps between words, and inside a word only where one word is wider than the panel.
    m_name = new FittedLabel(FittedLabel::Fit::wrap);
    m_name->setObjectName(QStringLiteral("inspectorName"));
    nameColumn->addWidget(m_name);
    m_kind = new Chip(8.5);
    // Left-aligned, so the chip's own width does not bound the name's column.
    nameColumn->addWidget(m_kind, 0, Qt::AlignLeft);
    first->addLayout(nameColumn, 1);
    idColumn->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(8);
    m_size = newLabel(QStringLiteral("inspectorSize"));
    m_size->setWordWrap(true);
    second->addWidget(m_size, 1);
    m_share = new Chip(8.5);
    m_share->label()->setObjectName(QStringLiteral("inspectorShare"));
    second->addWidget(m_share, 0, Qt::AlignVCenter);
    second->addStretch();
    idColumn->addLayout(second);
    m_logicalSize = newLabel(QStringLiteral("inspectorLogicalSize"));
    m_logicalSize->setWordWrap(true);
    idColumn->addWidget(m_logicalSize);
    column->addWidget(m_identity);

    // 2. Preview (files only). Double-clicking it opens the quick look window on the item it shows.
    m_preview = new LiveItemPreviewView(nullptr, [this] {
        if (m_context.onQuickLook && m_preview->node()) m_context.onQuickLook(m_preview->node());
    }, m_context.services.thumbnailCacheHome);
    column->addWidget(m_preview);

    // 3. Quick actions, each on the item inspected when clicked.
    auto* actions = new QHBoxLayout;
    actions->setSpacing(6);
    const RightPanelContext& c = m_context;
    m_actions << newQuickAction(QStringLiteral("Preview"), [c] {
        if (const auto node = c.inspected(); node && c.onQuickLook) c.onQuickLook(node);
    });
    m_actions << newQuickAction(QStringLiteral("Reveal"), [c] {
        if (const auto node = c.inspected()) c.services.tool.reveal(node->url);
    });
    m_actions << newQuickAction(QStringLiteral("Copy Path"), [c] {
        const auto node = c.inspected();
        if (!node) return;
        QApplication::clipboard()->setText(node->url);
        c.services.tool.toast(QStringLiteral("Path Copied"), PathText::visibleName(node->url), true);
    });
    m_actions << newQuickAction(QStringLiteral("Focus"), [c] {
        if (const auto node = c.inspected(); node && c.vm) c.vm->zoomInto(node);
    });
    for (QPushButton* action : m_actions) actions->addWidget(action);
    column->addLayout(actions);

    // 4. The guard's verdict.
    m_verdict = newCard();
    auto* badgeRow = new QHBoxLayout(m_verdict);
    badgeRow->setContentsMargins(10, 10, 10, 10);
    badgeRow->setSpacing(9);
    m_verdictGlyph = newLabel();
    badgeRow->addWidget(m_verdictGlyph, 0, Qt::AlignTop);
    auto* badgeTexts = new QVBoxLayout;
    badgeTexts->setSpacing(2);
    m_verdictTitle = new FittedLabel(FittedLabel::Fit::wrap);
    m_verdictTitle->setObjectName(QStringLiteral("safetyTitle"));
    badgeTexts->addWidget(m_verdictTitle);
    m_verdictSubtitle = new FittedLabel(FittedLabel::Fit::wrap);
    m_verdictSubtitle->setObjectName(QStringLiteral("safetySubtitle"));
    badgeTexts->addWidget(m_verdictSubtitle);
    badgeRow->addLayout(badgeTexts, 1);
    column->addWidget(m_verdict);

    // 5. Properties.
    m_properties = newCard();
    auto* propColumn = new QVBoxLayout(m_properties);
    propColumn->setContentsMargins(11, 11, 11, 11);
    propColumn->setSpacing(7);
    m_propertiesTitle = newLabel();
    m_propertiesTitle->setText(QStringLiteral("PROPERTIES"));
    propColumn->addWidget(m_propertiesTitle);
    m_path = addPropertyRow(propColumn, QStringLiteral("Path"), true, false);
    m_path.value->setObjectName(QStringLiteral("propertyPath"));
    m_type = addPropertyRow(propColumn, QStringLiteral("Type"), false, true);
    m_type.value->setObjectName(QStringLiteral("propertyType"));
    m_leadsTo = addPropertyRow(propColumn, QStringLiteral("Leads To"), true, true);
    m_leadsTo.value->setObjectName(QStringLiteral("propertyLeadsTo"));
    m_contents = addPropertyRow(propColumn, QStringLiteral("Contents"), false, true);
    m_modified = addPropertyRow(propColumn, QStringLiteral("Modified"), false, true);
    column->addWidget(m_properties);

    // 6. Largest inside: a fixed set of rows, each standing for the child shown in it.
    m_inside = newCard();
    auto* insideColumn = new QVBoxLayout(m_inside);
    insideColumn->setContentsMargins(11, 11, 11, 11);
    insideColumn->setSpacing(7);
    auto* header = new QHBoxLayout;
    m_insideTitle = newLabel();
    m_insideTitle->setText(QStringLiteral("LARGEST INSIDE"));
    header->addWidget(m_insideTitle);
    header->addStretch();
    m_insideCount = newLabel(QStringLiteral("insideCount"));
    header->addWidget(m_insideCount);
    insideColumn->addLayout(header);
    for (int i = 0; i < kLargestInsideRows; ++i) {
        InsideRow r{};
        r.button = new QPushButton;
        r.button->setFlat(true);
        r.button->setCursor(Qt::PointingHandCursor);
        r.button->setObjectName("insideRow");
        auto* line = new QHBoxLayout(r.button);
        line->setContentsMargins(8, 5, 8, 5);
        line->setSpacing(7);
        r.glyph = newLabel();
        line->addWidget(r.glyph);
        // A long name ends in an ellipsis, its whole text in the tooltip; the size beside it stays whole.
        r.name = new FittedLabel(FittedLabel::Fit::line);
        r.name->setObjectName(QStringLiteral("insideName"));
        line->addWidget(r.name, 1);
        r.size = newLabel(QStringLiteral("insideSize"));
        line->addWidget(r.size);
        r.chevron = newLabel();
        line->addWidget(r.chevron);
        r.button->setMinimumHeight(26);
        QObject::connect(r.button, &QPushButton::clicked, r.button, [this, i] {
            if (i >= m_insideNodes.size() || !m_context.vm) return;
            m_context.vm->zoomInto(m_insideNodes[i]);
            m_context.vm->play(Theme::SoundName::pop);
        });
        insideColumn->addWidget(r.button);
        m_insideRows << r;
    }
    column->addWidget(m_inside);
    inspect(nullptr);
}

LiveItemPreviewView* RightPanelInspector::preview() const { return m_preview->node() ? m_preview : nullptr; }

void RightPanelInspector::inspect(const DiskNode::Ptr& node) {
    m_empty->setVisible(!node);
    m_body->setVisible(bool(node));
    if (!node) {
        showEmpty();
        m_preview->setNode(nullptr);
        m_insideNodes.clear();
        return;
    }
    // A link is shown as a link, with where it leads: read once for this look at the item.
    const I::Seen seen = I::seen(*node, m_context.vm ? m_context.vm->homeDirectory() : QString());
    showIdentity(*node, seen);
    // The preview follows the item; it loads once per item, when it comes into view.
    if (node->isDirectory || seen.isLink()) m_preview->setNode(nullptr);
    else m_preview->setNode(node);
    m_preview->setVisible(m_preview->isPreviewable());
    showActions(*node);
    showVerdict(node);
    showProperties(*node, seen);
    showLargestInside(*node);
}

void RightPanelInspector::showEmpty() {
    setSymbol(m_emptyGlyph, "doc.viewfinder"_sym, 36, Color::withOpacity(secondaryText(), 0.7));
    setLook(m_emptyTitle, Typography::rounded(13, QFont::Bold), primaryText());
    setLook(m_emptyMessage, Typography::system(11), secondaryText());
}

void RightPanelInspector::showIdentity(const DiskNode& node, const I::Seen& seen) {
    const bool dark = isDark();
    styleCard(m_identity, 10, cardFill());
    if (m_iconPath != node.url) {
        m_iconPath = node.url;
        m_icon->setPixmap(platform::iconForName(node.name, node.isDirectory).pixmap(40, 40));
    }
    setLook(m_name, Typography::rounded(13.5, QFont::Bold), primaryText());
    setText(m_name, node.displayName());
    const I::KindChip kind = I::kindChip(node, seen);
    m_kind->set(kind.icon, kind.label, Typography::rounded(8.5, QFont::Black), kind.color,
                Color::withOpacity(kind.color, dark ? 0.25 : 0.15));
    setLook(m_size, Typography::rounded(24, QFont::ExtraBold), primaryText());
    setText(m_size, DiskLensScreenRules::sizeText(node));
    m_size->setToolTip(DiskLensScreenRules::partialSizeTooltip(node));
    // The figure above is the blocks the item takes; a file whose length reads otherwise says it.
    const QString note = I::sizeNote(node, seen);
    const QString logical =
        !note.isEmpty() ? note : DiskLensScreenRules::logicalSizeText(node.size, node.logicalSizeNow());
    setLook(m_logicalSize, Typography::system(10.5), secondaryText());
    setText(m_logicalSize, logical);
    m_logicalSize->setVisible(!logical.isEmpty());
    const bool share = I::showsShareChip(node);
    if (share) {
        const QColor amber = Color::hex(u"C47B2B");
        m_share->set("chart.pie.fill"_sym, I::shareText(node), Typography::rounded(10, QFont::Bold), amber,
                     Color::withOpacity(amber, dark ? 0.25 : 0.14));
    }
    m_share->setVisible(share);
}

void RightPanelInspector::showActions(const DiskNode& node) {
    const QString icons[] = {"eye.fill"_sym, "folder.fill"_sym, "doc.on.doc"_sym,
                             "arrow.down.forward.and.arrow.up.backward"_sym};
    for (int i = 0; i < m_actions.size(); ++i) styleQuickAction(m_actions[i], icons[i]);
    m_actions.back()->setVisible(node.isDirectory);  // Focus opens a folder
}

void RightPanelInspector::showVerdict(const DiskNode::Ptr& node) {
    const bool dark = isDark();
    // The badge is the item's one verdict, the one the dock and a clean follow.
    const I::SafetyBadge verdict =
        I::safetyBadge(m_context.vm ? m_context.vm->verdictFor(node).evaluation : SafetyEvaluation{});
    styleCard(m_verdict, 8, Color::withOpacity(verdict.color, dark ? 0.12 : 0.08),
              Color::withOpacity(verdict.color, dark ? 0.25 : 0.18));
    setSymbol(m_verdictGlyph, verdict.icon, 14, verdict.color);
    setLook(m_verdictTitle, Typography::system(11, QFont::Bold), verdict.color);
    setText(m_verdictTitle, verdict.title);
    setLook(m_verdictSubtitle, Typography::system(10), dark ? white(0.82) : black(0.72));
    setText(m_verdictSubtitle, verdict.subtitle);
}

void RightPanelInspector::showProperties(const DiskNode& node, const I::Seen& seen) {
    styleCard(m_properties, 10, cardFill());
    setLook(m_propertiesTitle, Typography::system(9.5, QFont::Bold), secondaryText());
    const QString modified = I::modifiedText(node);
    const struct {
        PropertyRow& row;
        QString icon;
        QString value;
        bool shown;
    } rows[] = {
        {m_path, "folder"_sym, PathText::visibleName(node.url), true},
        {m_type, "doc.badge.gearshape"_sym, I::typeText(node, seen), true},
        {m_leadsTo, "link"_sym, I::leadsToText(seen), seen.isLink()},
        {m_contents, "tray.2"_sym, node.isDirectory ? I::contentsText(node) : QString(), node.isDirectory},
        {m_modified, "clock"_sym, modified, !modified.isEmpty()},
    };
    for (const auto& r : rows) {
        const bool isPath = &r.row == &m_path || &r.row == &m_leadsTo;
        setSymbol(r.row.glyph, r.icon, 9.5, secondaryText());
        setLook(r.row.name, Typography::system(10), secondaryText());
        const QFont font = isPath ? Typography::monospaced(10, QFont::Medium) : Typography::system(10, QFont::Medium);
        setLook(r.row.value, font, primaryText());
        static_cast<DiskLensLook::ElidedLabel*>(r.row.value)->setFullText(r.value);
        r.row.row->setVisible(r.shown);
        if (r.row.line) {
            styleHair(r.row.line);
            r.row.line->setVisible(r.shown);
        }
    }
}

void RightPanelInspector::showLargestInside(const DiskNode& node) {
    const bool dark = isDark();
    m_insideNodes = I::largestInside(node);
    m_inside->setVisible(!m_insideNodes.isEmpty());
    if (m_insideNodes.isEmpty()) return;
    styleCard(m_inside, 10, cardFill());
    setLook(m_insideTitle, Typography::system(9.5, QFont::Bold), secondaryText());
    setLook(m_insideCount, Typography::system(9.5), secondaryText());
    setText(m_insideCount, I::childCountText(node));
    for (int i = 0; i < m_insideRows.size(); ++i) {
        const InsideRow& r = m_insideRows[i];
        r.button->setVisible(i < m_insideNodes.size());
        if (i >= m_insideNodes.size()) continue;
        const DiskNode& child = *m_insideNodes[i];
        setSheet(r.button, "QPushButton#insideRow{background:" + css(dark ? white(0.04) : black(0.03)) +
                               ";border:none;border-radius:6px;}");
        // A link among them is drawn as a link, as the item's own chip is.
        const I::KindChip kind = I::kindChip(child, I::seen(child, m_context.vm ? m_context.vm->homeDirectory() : QString()));
        setSymbol(r.glyph, kind.icon, 10, kind.color);
        setLook(r.name, Typography::system(11, QFont::Medium), primaryText());
        setText(r.name, child.displayName());
        setLook(r.size, Typography::monospaced(10, QFont::Bold), secondaryText());
        setText(r.size, child.formattedSize());
        setSymbol(r.chevron, "chevron.forward"_sym, 8, Color::withOpacity(secondaryText(), 0.6));
    }
}

// --- Dock -------------------------------------------------------------------------------------

RightPanelDock::RightPanelDock(RightPanelContext context) : m_context(std::move(context)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);
    // Each title wraps whole by the one fitting rule: a verdict's longest words fit the narrowest panel.
    m_notice = new WrappedButton;
    m_notice->setObjectName("removalNotice");
    m_notice->setCursor(Qt::ArrowCursor);
    column->addWidget(m_notice);

    // The question is worded when asked, from the guard's verdict and the deletion mode of that
    // moment, so it names the item and the size it has then.
    const RightPanelContext& c = m_context;
    m_remove = new WrappedButton;
    m_remove->setCursor(Qt::PointingHandCursor);
    connect(m_remove, &QPushButton::clicked, m_remove, [c] {
        const auto node = c.inspected();
        if (!node || !c.vm || !c.services.confirm) return;
        const DiskLensViewModel::Verdict verdict = c.vm->verdictFor(node);
        if (!verdict.removable) return;
        const SafetyEvaluation& evaluation = verdict.evaluation;
        const bool permanent = c.vm->deletionMode() == DeletionMode::permanentDelete;
        const I::Confirmation confirmation =
            I::confirmation(evaluation, permanent, *node, I::seen(*node, c.vm->homeDirectory()));
        if (!permanent) {
            if (c.services.confirm(c.dialogParent, confirmation) && c.vm) c.vm->quickCleanItem(node);
            return;
        }
        // For good: only through the irreversible gate, whose yes the deletion needs.
        QPointer<DiskLensViewModel> vm = c.vm;
        // The question names what goes with what it holds, as the staged clean's does.
        IrreversibleGate::ask(c.dialogParent,
                              {platform::IrreversibleAct::permanentDelete, confirmation.title,
                               confirmation.message + QStringLiteral("\n\n") +
                                   IrreversibleQuestions::entryLines({c.vm->questionEntry(node)}),
                               confirmation.destructiveButton},
                              [vm, node](const platform::Consent& yes, int) {
                                  if (vm) vm->quickCleanItem(node, yes);
                              });
    });
    m_remove->setObjectName("removeItem");
    column->addWidget(m_remove);

    m_stage = new WrappedButton;
    m_stage->setCursor(Qt::PointingHandCursor);
    connect(m_stage, &QPushButton::clicked, m_stage, [c] {
        const auto node = c.inspected();
        if (!node || !c.vm) return;
        if (c.vm->isStaged(node->id)) c.vm->unstageItem(node);
        else c.vm->stageItem(node);
        c.vm->play(Theme::SoundName::pop);
    });
    m_stage->setObjectName("stageToggle");
    column->addWidget(m_stage);
}

void RightPanelDock::inspect(const DiskNode::Ptr& node) {
    if (!node || !m_context.vm) return;
    const bool dark = isDark();
    // The dock offers what the item's one verdict allows, and says why not where it does not.
    const DiskLensViewModel::Verdict verdict = m_context.vm->verdictFor(node);
    const bool permanent = m_context.vm->deletionMode() == DeletionMode::permanentDelete;
    const I::RemovalAction removal = verdict.removable ? I::removalAction(verdict.evaluation.tier, permanent,
                                                                          DiskTreeEdits::freedSize(*node))
                                                       : I::keptNotice(verdict.keptBy);
    const bool notice = removal.kind == I::RemovalKind::notice;
    m_notice->setToolTip(verdict.whyKept);
    if (notice) {
        m_notice->setLook(removal.icon, removal.text, Typography::system(11, QFont::DemiBold), secondaryText(),
                          Color::withOpacity(QColor(142, 142, 147), dark ? 0.18 : 0.08), 7, 8, 8);
    } else {
        m_remove->setLook(removal.icon, removal.text, Typography::system(11.5, QFont::Bold), Qt::white,
                          removal.background, 7, 8, 8);
    }
    m_notice->setVisible(notice);
    m_remove->setVisible(!notice);

    const bool staged = m_context.vm->isStaged(node->id);
    const I::StageToggle toggle = I::stageToggle(staged);
    // The same verdict stages it: what may not be acted on now is not offered to the stage either
    // (what is staged can always be taken off it).
    const bool offered = staged || verdict.removable;
    m_stage->setEnabled(offered);
    m_stage->setToolTip(offered ? QString() : verdict.whyKept);
    const QColor green = Color::appGreen();
    // The staged toggle wears a green outline; one that offers nothing looks it (its fixed style
    // sheet would otherwise draw it as live as any other).
    m_stage->setLook(toggle.icon, toggle.text, Typography::system(11, QFont::DemiBold),
                     staged ? green : offered ? primaryText() : Color::withOpacity(secondaryText(), 0.6),
                     staged ? Color::withOpacity(green, dark ? 0.2 : 0.12) : (dark ? white(0.08) : black(0.05)), 7, 8, 7,
                     staged ? "1px solid " + css(Color::withOpacity(green, 0.4)) : QStringLiteral("none"));
}
