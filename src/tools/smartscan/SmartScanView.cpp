// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/smartscan/SmartScanView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>

#include "platform/Symbols.h"
#include "shell/AppState.h"
#include "shell/FadingPicture.h"
#include "shell/components/GlowingButton.h"
#include "style/Color.h"
#include "style/LiteralLabel.h"
#include "style/Typography.h"
#include "toolkit/IrreversibleGate.h"
#include "toolkit/PaintedWidgets.h"
#include "toolkit/SelectableList.h"
#include "toolkit/ShownNames.h"
#include "toolkit/ToolWidgets.h"
#include "tools/smartscan/HeroEmblem.h"
#include "tools/smartscan/SmartScanTexts.h"
#include "tools/smartscan/SmartScanViewModel.h"

namespace {

using namespace ToolWidgets;
namespace T = SmartScanTexts;

// cut shown by: moreItemsNote
constexpr int kRowsShown = 20;

// The colour of a ticked box and of a checked category's icon in categoryCard; everything unticked
// is drawn in secondaryText instead.
QColor accent() { return Color::hex(u"0A84FF"); }
// Used for both the hero title and the results header title, and read again on every refresh so
// that a restyle picks up the new appearance.
QColor titleColour() { return pick(Qt::white, Color::hex(u"1F2421")); }

// A flat button showing only a symbol.
QToolButton* symbolButton(const QString& name, qreal points, const QColor& colour, std::function<void()> action,
                          QWidget* parent = nullptr) {
    auto* button = new QToolButton(parent);
    // The icon is 1.3 times the point size, rounded to the nearest pixel: a 16-point checkbox gets
    // int(20.8 + 0.5) = 21 px, and an 11-point chevron gets int(14.3 + 0.5) = 14 px.
    const int size = int(points * 1.3 + 0.5);
    button->setIcon(platform::symbolIcon(name, size, colour));
    button->setIconSize(QSize(size, size));
    button->setProperty("symbol", name);  // what it shows (a checkbox's state), for the tests
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // Border, fill and padding are cleared so that only the symbol shows. The chevron in
    // categoryCard sets its own sheet afterwards to add 6px of padding.
    button->setStyleSheet("QToolButton { border: none; background: transparent; padding: 0px; }");
    // The action is moved into the slot, so the button holds its own copy. Using the button as the
    // context object ends the connection when the button goes.
    QObject::connect(button, &QToolButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

// The layout is installed directly on `owner`. The select-all bar, each card header and each item
// row are built on it.
QHBoxLayout* row(QWidget* owner, int spacing, const QMargins& margins) {
    auto* layout = new QHBoxLayout(owner);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

}  // namespace

// Only the hero is built here, at index 0. The results face joins later at index 1 through
// ensureResultsFace. Until then m_headerTitle and m_list stay null, and refreshHeader and
// rebuildCategoryList check for that.
SmartScanView::SmartScanView(SmartScanViewModel* viewModel, AppState& appState, QWidget* parent)
    : QWidget(parent), m_vm(viewModel), m_appState(appState) {
    // The results face is built the first time there are results to show: the hero is what the
    // application opens on, and the results page costs more than the rest of the window.
    m_faces = new QStackedLayout(this);
    // showsResults, refreshFaces and restyle all rely on this order: hero at index 0, results at
    // index 1.
    m_faces->addWidget(buildHero());

    // A scan starting or finishing, or a clean starting or ending, can change the face, the hero
    // texts, the progress and the clean button; refreshFaces covers all of them by ending in
    // refreshHeader.
    connect(m_vm, &SmartScanViewModel::scanStateChanged, this, &SmartScanView::refreshFaces);
    connect(m_vm, &SmartScanViewModel::isCleaningChanged, this, &SmartScanView::refreshFaces);
    // New results change the header totals and every card, but not which face shows.
    connect(m_vm, &SmartScanViewModel::categoryResultsChanged, this, [this] {
        refreshHeader();
        rebuildCategoryList();
    });
    // A change of deletion mode alters only the clean button's icon and the mode button's text and
    // icon.
    connect(&m_appState, &AppState::defaultDeletionModeChanged, this, &SmartScanView::refreshHeader);
    // The keyboard's clean asks through the view model; the answer is the button's own alert.
    connect(m_vm, &SmartScanViewModel::confirmationRequested, this, &SmartScanView::showPermanentDeleteAlert);
    // Records the appearance the widgets were styled in. restyle compares against it and does
    // nothing when the appearance has not flipped.
    m_styledDark = isDark();
    // The application announces a new appearance to itself; this screen may sit under a window
    // that keeps a palette of its own and then hears nothing of it otherwise.
    QCoreApplication::instance()->installEventFilter(this);
    // If the view model already holds a completed scan, refreshFaces builds the results face at
    // once. Otherwise rebuildCategoryList returns early because m_list is still null.
    refreshFaces();
    rebuildCategoryList();
}

bool SmartScanView::eventFilter(QObject* watched, QEvent* event) {
    // Only the application's ApplicationPaletteChange leads to a restyle. Every event is still
    // passed on and none is swallowed.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) restyle();
    return QWidget::eventFilter(watched, event);
}

// Index 1 is the results face, so this is false until a completed scan has shown it.
bool SmartScanView::showsResults() const { return m_faces->currentIndex() == 1; }

void SmartScanView::setExpandedCategory(std::optional<ScanCategoryID> category) {
    // Only one category can be open at a time, because m_expanded holds a single category or none.
    // Every card is rebuilt so the old one closes and the new one opens.
    m_expanded = category;
    rebuildCategoryList();
}

void SmartScanView::paintEvent(QPaintEvent*) {
    // The whole view is filled with the screen background first; both faces are drawn on top of
    // it.
    QPainter(this).fillRect(rect(), screenBackground());
}

bool SmartScanView::event(QEvent* event) {
    // The base handler runs first. A palette change can reach the view both here and through
    // eventFilter, and the guard in restyle turns the second call into a no-op.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) restyle();
    return handled;
}

void SmartScanView::restyle() {
    // Returns when m_faces does not exist yet, for events that come before it is built in the
    // constructor, and when the appearance has not changed since the last styling.
    if (!m_faces || m_styledDark == isDark()) return;
    m_styledDark = isDark();
    // The results page takes its fills when it is built: build it again in the new appearance.
    if (m_faces->count() > 1) {
        QWidget* old = m_faces->widget(1);
        const bool showingResults = m_faces->currentIndex() == 1;
        m_faces->removeWidget(old);
        // The old page is deleted later, from the event loop, instead of at once.
        old->deleteLater();
        // buildResults assigns m_headerTitle, m_cleanButton, m_modeButton and m_list to the new
        // page's widgets, so later refreshes write to the new page.
        m_faces->addWidget(buildResults());
        if (showingResults) m_faces->setCurrentIndex(1);
    }
    // The hero's colours are set in refreshFaces and the cards' colours in rebuildCategoryList, so
    // both run again in the new appearance.
    refreshFaces();
    rebuildCategoryList();
}

void SmartScanView::ensureResultsFace() {
    // The results face is built at most once here. restyle is the only other place that replaces
    // it.
    if (m_faces->count() > 1) return;
    m_faces->addWidget(buildResults());
    rebuildCategoryList();
}

// The hero stacks the emblem, title, subtitle, scan button and progress area between two
// stretches. refreshFaces swaps the scan button and the progress area by visibility.
QWidget* SmartScanView::buildHero() {
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(32, 32, 32, 32);
    outer->setSpacing(24);
    outer->addStretch(1);

    m_emblem = new HeroEmblem(96, 40, true, page);
    outer->addWidget(m_emblem, 0, Qt::AlignHCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    m_heroTitle = new QLabel(page);
    m_heroTitle->setFont(Typography::rounded(26, QFont::Bold));
    m_heroTitle->setAlignment(Qt::AlignHCenter);
    m_heroSubtitle = new QLabel(page);
    m_heroSubtitle->setFont(Typography::system(13));
    m_heroSubtitle->setAlignment(Qt::AlignHCenter);
    m_heroSubtitle->setWordWrap(true);
    // The fixed width gives refreshFaces a known width for heightForWidth, so a long status
    // message wraps to a stable height.
    m_heroSubtitle->setFixedWidth(440);
    texts->addWidget(m_heroTitle, 0, Qt::AlignHCenter);
    texts->addWidget(m_heroSubtitle, 0, Qt::AlignHCenter);
    outer->addLayout(texts);
    outer->addSpacing(8);

    // Starts the same scan as the results face's Rescan button.
    m_scanButton = new GlowingButton("Scan Computer", "wand.and.stars"_sym, std::nullopt, [this] { m_vm->startSmartScan(); }, page);
    m_scanButton->playSoundsThrough(m_vm);
    outer->addWidget(m_scanButton, 0, Qt::AlignHCenter);

    m_progressArea = new QWidget(page);
    auto* progress = new QVBoxLayout(m_progressArea);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(12);
    m_progress = new QProgressBar(m_progressArea);
    // The range 0 to 1000 keeps tenths of a percent. refreshFaces sets the value to progress ×
    // 1000, so 0.4567 becomes 456.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(260, 6);
    m_percent = new QLabel(m_progressArea);
    m_percent->setFont(Typography::monospaced(11, QFont::Bold));
    m_percent->setAlignment(Qt::AlignHCenter);
    progress->addWidget(m_progress, 0, Qt::AlignHCenter);
    progress->addWidget(m_percent, 0, Qt::AlignHCenter);
    outer->addWidget(m_progressArea, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    return page;
}

// Returns a scroll area, not the centre widget itself. The centre widget stays between 480 and 640
// px wide and is centred by the stretches around it.
QWidget* SmartScanView::buildResults() {
    QVBoxLayout* column = nullptr;
    // scrollColumn hands back, through `column`, the layout that the centring row is added to at
    // the end.
    QScrollArea* scroll = scrollColumn(QMargins(0, 28, 0, 28), 24, &column);
    auto* centre = new QWidget;
    centre->setMaximumWidth(640);
    centre->setMinimumWidth(480);
    auto* stack = new QVBoxLayout(centre);
    stack->setContentsMargins(32, 0, 32, 0);
    stack->setSpacing(24);

    auto* header = new QVBoxLayout;
    header->setSpacing(14);
    auto* emblem = new HeroEmblem(68, 32, false, centre);
    emblem->setTintedDisc(true);
    emblem->setSymbol("wand.and.stars"_sym);
    header->addWidget(emblem, 0, Qt::AlignHCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_headerTitle = new QLabel(centre);
    m_headerTitle->setFont(Typography::rounded(22, QFont::Bold));
    m_headerTitle->setAlignment(Qt::AlignHCenter);
    m_headerTitle->setObjectName("headerTitle");
    texts->addWidget(m_headerTitle, 0, Qt::AlignHCenter);
    // This placeholder is replaced by refreshHeader, which finds the label by its object name,
    // headerTagline.
    auto* subtitle = new QLabel("Ready to tidy up and optimize your computer?", centre);
    subtitle->setObjectName("headerTagline");
    subtitle->setFont(Typography::system(12));
    subtitle->setAlignment(Qt::AlignHCenter);
    texts->addWidget(subtitle, 0, Qt::AlignHCenter);
    header->addLayout(texts);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    actions->addStretch(1);
    // The title is empty until refreshHeader sets it from the selected size.
    m_cleanButton = new GlowingButton(QString(), "wand.and.stars"_sym, std::nullopt, [this] { pressClean(); }, centre);
    m_cleanButton->playSoundsThrough(m_vm);
    actions->addWidget(m_cleanButton);

    m_modeButton = new QToolButton(centre);
    // With InstantPopup the menu opens at once on a click. A choice only changes AppState; its
    // defaultDeletionModeChanged signal then redraws the header.
    m_modeButton->setPopupMode(QToolButton::InstantPopup);
    m_modeButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_modeButton->setFont(Typography::system(11, QFont::DemiBold));
    m_modeButton->setLayoutDirection(Qt::LeftToRight);
    auto* menu = new QMenu(m_modeButton);
    menu->addAction(literalLabel("Move to Trash (Safe & Reversible)"),
                    [this] { m_appState.setDefaultDeletionMode(DeletionMode::moveToTrash); });
    menu->addAction("Delete Permanently (Instant Space)",
                    [this] { m_appState.setDefaultDeletionMode(DeletionMode::permanentDelete); });
    m_modeButton->setMenu(menu);
    actions->addWidget(m_modeButton);

    auto* rescan = plainButton("arrow.clockwise"_sym, "Rescan", Typography::system(11, QFont::DemiBold), primaryText(),
                               controlGrey(), 8, 12, 8, [this] { m_vm->startSmartScan(); }, centre);
    rescan->setObjectName("rescanButton");
    actions->addWidget(rescan);
    actions->addStretch(1);
    header->addSpacing(4);
    header->addLayout(actions);
    stack->addLayout(header);

    // rebuildCategoryList fills this layout. The stretch added after it keeps the cards at the top
    // of the page.
    m_list = new QVBoxLayout;
    m_list->setSpacing(12);
    stack->addSpacing(8);
    stack->addLayout(m_list);
    stack->addStretch(1);

    auto* centring = new QHBoxLayout;
    centring->addStretch(1);
    // A stretch factor of 10 against 1 on each side gives the centre nearly all the spare width,
    // up to its maximum width.
    centring->addWidget(centre, 10);
    centring->addStretch(1);
    column->addLayout(centring);
    return scroll;
}

void SmartScanView::refreshFaces() {
    const bool scanning = m_vm->isScanning();
    const bool cleaning = m_vm->isCleaning();
    // The results face shows as soon as a completed scan exists, even while a new scan or a clean
    // is running; before that the hero shows.
    const int face = m_vm->hasCompletedScan() ? 1 : 0;
    if (face == 1) ensureResultsFace();
    if (face != m_faces->currentIndex()) showFace(face);

    // The hero is refreshed even while the results face is showing, so its texts and colours are
    // current whenever it comes back.
    m_emblem->setSymbol(T::heroIconName(scanning));
    m_emblem->setGlowing(scanning);
    m_heroTitle->setText(T::heroTitle(cleaning, scanning));
    m_heroTitle->setStyleSheet("color: " + css(titleColour()) + ";");
    m_heroSubtitle->setText(T::heroSubtitle(cleaning, scanning, m_vm->currentStatusMessage()));
    m_heroSubtitle->setStyleSheet("color: " + css(secondaryText()) + ";");
    // The minimum height follows the wrapped height at the fixed 440 px width, so a status message
    // that needs more lines is not clipped.
    m_heroSubtitle->setMinimumHeight(m_heroSubtitle->heightForWidth(m_heroSubtitle->width()));
    m_scanButton->setVisible(!scanning);
    m_progressArea->setVisible(scanning);
    // The value is truncated, not rounded: progress 0.4567 gives 456 on the bar and "45%" from
    // percentText.
    m_progress->setValue(int(m_vm->scanProgress() * 1000));
    m_progress->setStyleSheet(QString("QProgressBar { border: none; border-radius: 3px; background: %1; }"
                                      "QProgressBar::chunk { border-radius: 3px; background: #0A84FF; }")
                                  .arg(css(pick(white(0.1), black(0.08)))));
    m_percent->setText(T::percentText(m_vm->scanProgress()));
    m_percent->setStyleSheet("color: #0A84FF;");
    // Keeps the clean button in step with isCleaning, which refreshFaces is also connected to.
    refreshHeader();
}

void SmartScanView::showFace(int face) {
    // The face that goes leaves its last picture over the one that comes, fading away over the
    // spring's duration; the face that comes is live and drawn whole beneath it at once.
    QWidget* leaving = m_faces->currentWidget();
    // A picture is grabbed only while the view is visible. Otherwise the pixmap stays null and the
    // face changes without a fade.
    const QPixmap last = leaving && isVisible() ? leaving->grab() : QPixmap();
    // Removing any picture still fading before the next one starts keeps at most one overlay over
    // the view.
    delete m_leaving;  // a picture still fading from an earlier change
    m_faces->setCurrentIndex(face);
    // The overlay fades away over 450 ms with an OutCubic curve while the new face already sits
    // live beneath it.
    if (!last.isNull()) m_leaving = FadingPicture::fadeAway(last, this, {450, QEasingCurve(QEasingCurve::OutCubic)});
}

void SmartScanView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The fading overlay is kept the size of the view so it still covers the face underneath.
    if (m_leaving) m_leaving->setGeometry(rect());
}

void SmartScanView::refreshHeader() {
    if (!m_headerTitle) return;  // the results face is not built yet
    // Three different figures are read below. The title shows scannedFreedSize. The tagline
    // compares the selected cleanable size with the total scanned size. The button's title shows
    // selectedFreedSize, but whether it is enabled follows the cleanable selection.
    const qint64 selected = m_vm->totalSelectedCleanableSize();
    const DeletionMode mode = m_appState.defaultDeletionMode();
    const qint64 scanned = m_vm->totalScannedSize();
    m_headerTitle->setText(T::headerTitle(m_vm->scannedFreedSize()));
    m_headerTitle->setStyleSheet("color: " + css(titleColour()) + ";");
    if (auto* tagline = findChild<QLabel*>("headerTagline")) {
        tagline->setText(T::headerSubtitle(selected, scanned, m_vm->heldBack(), m_vm->listsMovedToTrash()));
        tagline->setStyleSheet("color: " + css(secondaryText()) + ";");
    }
    m_cleanButton->setTitle(T::cleanButtonTitle(m_vm->isCleaning(), m_vm->selectedFreedSize()));
    m_cleanButton->setIcon(T::cleanButtonIcon(mode));
    m_cleanButton->setEnabled(T::cleanButtonEnabled(m_vm->isCleaning(), selected));

    // The down-pointing triangle stands in for the menu arrow that the style sheet below hides.
    m_modeButton->setText(DeletionModes::shortTitle(mode) + "  \u25BE");
    m_modeButton->setIcon(platform::symbolIcon(DeletionModes::iconName(mode), 14, primaryText()));
    m_modeButton->setStyleSheet(QString("QToolButton { color: %1; background: %2; border: none; border-radius: 8px;"
                                        " padding: 8px 12px; } QToolButton::menu-indicator { image: none; width: 0; }")
                                    .arg(css(primaryText()), css(controlGrey())));
}

void SmartScanView::pressClean() {
    // The same rule that enables the button is checked again, so a press during a clean, or with
    // nothing selected, does nothing.
    if (!T::cleanButtonEnabled(m_vm->isCleaning(), m_vm->totalSelectedCleanableSize())) return;
    const DeletionMode mode = m_appState.defaultDeletionMode();
    // A permanent clean, and Trash items in either mode, cannot be undone: ask first.
    if (m_vm->cleanNeedsConfirmation(mode)) {
        showPermanentDeleteAlert();
        return;
    }
    m_vm->performSafeClean(mode);
}

void SmartScanView::showPermanentDeleteAlert() {
    // Only one alert is open at a time. The clean button and the view model's
    // confirmationRequested both come here, and m_alert is cleared only when the alert is
    // destroyed.
    if (m_alert) return;
    const DeletionMode mode = m_appState.defaultDeletionMode();
    // Held as a QPointer so that an answer arriving after the view model is gone does nothing.
    QPointer<SmartScanViewModel> vm = m_vm;
    m_alert = IrreversibleGate::ask(
        this,
        {m_vm->confirmationAct(), T::permanentAlertTitle(),
         m_vm->confirmationMessage(mode),
         QStringLiteral("Delete Permanently")},
        [vm, mode](const platform::Consent& yes, int) {
            // The mode captured when the alert opened is the one used, even if the default mode
            // changes while the alert is open.
            if (vm) vm->performSafeClean(mode, yes);
        });
    connect(m_alert, &QObject::destroyed, this, [this] { m_alert = nullptr; });
}

void SmartScanView::rebuildCategoryList() {
    if (!m_list) return;  // the results face is not built yet
    // The whole list is rebuilt each time; no card is updated in place.
    clearLayout(m_list);
    // With no completed scan and no results, the list stays empty and has no select-all bar
    // either.
    if (!m_vm->hasCompletedScan() && m_vm->categoryResults().isEmpty()) return;
    m_list->addWidget(selectAllBar());
    // Cards follow the order of ScanCategories::allCases, not the order of the results map.
    // Categories missing from the results get no card.
    for (ScanCategoryID category : ScanCategories::allCases())
        if (m_vm->categoryResults().contains(category)) m_list->addWidget(categoryCard(category));
    showAll(m_list);
}

QWidget* SmartScanView::selectAllBar() {
    auto* bar = new QWidget;
    auto* layout = row(bar, 8, QMargins(4, 0, 4, 2));
    // Both totals are captured when the bar is built. The toggle acts on these captured values
    // until the bar is rebuilt.
    const qint64 selected = m_vm->totalSelectedCleanableSize();
    const qint64 scanned = m_vm->totalScannedSize();
    auto* toggle = plainButton(T::selectAllIcon(selected, scanned), T::selectAllTitle(selected, scanned),
                               Typography::system(11, QFont::Bold), primaryText(),
                               pick(QColor::fromRgbF(0.16, 0.16, 0.16), QColor::fromRgbF(0.93, 0.93, 0.93)), 6, 10, 5,
                               [this, selected, scanned] { m_vm->selectAllGlobal(!T::allSelected(selected, scanned)); });
    toggle->setObjectName("selectAllButton");
    layout->addWidget(toggle);
    layout->addStretch(1);
    auto* count = text(T::selectionCountText(m_vm->totalSelectedCount(), selected), Typography::system(11, QFont::Medium),
                       secondaryText());
    count->setObjectName("selectionCount");
    layout->addWidget(count);
    return bar;
}

QWidget* SmartScanView::categoryCard(ScanCategoryID category) {
    const CategoryScanResult& result = m_vm->categoryResults()[category];
    const qint64 selectedBytes = result.selectedSize();
    // The checked state drives the accent colour of the box and of the icon; it is true as soon as
    // anything with a size in the category is selected.
    const bool checked = T::categoryChecked(selectedBytes);
    const bool open = m_expanded == category;

    QFrame* card = ToolWidgets::card(pick(QColor::fromRgbF(0.12, 0.12, 0.12), Qt::white),
                                        pick(white(0.1), black(0.08)), 10);
    card->setObjectName("card-" + ScanCategories::rawValue(category));
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* header = new QWidget(card);
    header->setObjectName("categoryHeader");
    auto* h = row(header, 12, QMargins(14, 14, 14, 14));
    auto* box = symbolButton(T::categoryCheckboxIcon(selectedBytes, result.totalSize()), 16,
                             checked ? accent() : secondaryText(),
                             [this, category, selectedBytes] { m_vm->toggleCategoryAll(category, selectedBytes == 0); });
    box->setObjectName("categoryCheckbox");
    h->addWidget(box);
    auto* icon = symbol(ScanCategories::iconName(category), 15, checked ? accent() : primaryText());
    icon->setFixedWidth(22);
    icon->setAlignment(Qt::AlignCenter);
    h->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(text(ScanCategories::title(category), Typography::system(13, QFont::Bold), primaryText()));
    const SafetyLevel level = T::cardSafety(result);
    QColor badgeFill = SafetyLevels::badgeColor(level);
    // The badge's fill is its own colour at 18% opacity, behind text drawn in the full colour.
    badgeFill.setAlphaF(0.18);
    titleRow->addWidget(capsule(SafetyLevels::badgeTitle(level), Typography::system(9, QFont::Bold),
                                SafetyLevels::badgeColor(level), badgeFill, 5, 2));
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    auto* guarantee = text(T::cardGuarantee(result), Typography::system(11), secondaryText());
    guarantee->setObjectName("categoryGuarantee");
    guarantee->setWordWrap(true);
    texts->addWidget(guarantee);
    // The note row exists only when categoryNote says something, and it is drawn in the caution
    // badge colour.
    if (const QString said = T::categoryNote(result); !said.isEmpty()) {
        auto* note = text(said, Typography::system(11), SafetyLevels::badgeColor(SafetyLevel::caution));
        note->setObjectName("categoryNote");
        note->setWordWrap(true);
        texts->addWidget(note);
    }
    h->addLayout(texts, 1);

    // The card shows what cleaning would free, which can be less than the total its items hold.
    auto* size = text(result.formattedFreedSize(), Typography::monospaced(13, QFont::Bold), primaryText());
    size->setObjectName("categorySize");
    h->addWidget(size);
    auto* chevron = symbolButton(open ? "chevron.up"_sym : "chevron.down"_sym, 11, secondaryText(), [this, category] {
        // Clicking an open card closes it. Clicking a closed one opens it, and since m_expanded
        // holds a single category, the card that was open before closes.
        setExpandedCategory(m_expanded == category ? std::nullopt : std::optional(category));
    });
    chevron->setObjectName("openButton");
    chevron->setStyleSheet("QToolButton { border: none; background: transparent; padding: 6px; }");
    h->addWidget(chevron);
    stack->addWidget(header);

    // A closed card ends at its header, so item rows are built only for the one open card.
    if (!open) return card;
    stack->addWidget(divider(pick(white(0.1), black(0.08))));
    auto* list = new QWidget(card);
    list->setObjectName("itemList");
    list->setAutoFillBackground(true);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Window, pick(QColor::fromRgbF(0.1, 0.1, 0.1), QColor::fromRgbF(0.98, 0.98, 0.98)));
    list->setPalette(palette);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // At most kRowsShown rows are drawn: with 35 items, 20 rows appear and the note below accounts
    // for the other 15.
    const qsizetype shown = std::min<qsizetype>(result.items.size(), kRowsShown);
    for (qsizetype i = 0; i < shown; ++i) {
        const ScannedItem& item = result.items[i];
        auto* line = new QWidget(list);
        line->setObjectName("itemRow");
        auto* r = row(line, 10, QMargins(14, 6, 14, 6));
        // The item's id is captured by value, because the card and its rows are rebuilt after each
        // selection change.
        const QString id = item.id;
        QWidget* tick = symbolButton(T::checkboxIcon(item.isSelected), 14, item.isSelected ? accent() : secondaryText(),
                                     [this, category, id] { m_vm->toggleItemSelection(category, id); });
        tick->setObjectName("itemTick");
        // A row its clean keeps has no box (one drawn would look live and do nothing); its place
        // stays, so the names line up.
        if (!selection::tickable(item)) {
            QSizePolicy keepsPlace = tick->sizePolicy();
            keepsPlace.setRetainSizeWhenHidden(true);
            tick->setSizePolicy(keepsPlace);
            tick->hide();
        }
        r->addWidget(tick);
        auto* names = new QVBoxLayout;
        names->setSpacing(1);
        // Names and reasons fit by the one rule: a name ends in an ellipsis (its path the tooltip),
        // a reason (why a row is kept) wraps whole however narrow the window.
        auto* name = fitted(ShownNames::name(item), Typography::system(11, QFont::Medium), primaryText());
        name->setToolTip(ShownNames::path(item));
        names->addWidget(name);
        // What the folder holds, by kind, before anyone ticks it.
        if (!item.contents.isEmpty()) {
            auto* holds = fittedLines(item.contents, Typography::system(9), secondaryText());
            holds->setObjectName("itemContents");
            names->addWidget(holds);
        }
        if (const QString note = T::itemNote(item); !note.isEmpty()) {
            auto* reason = fittedLines(note, Typography::system(9), secondaryText());
            reason->setObjectName("itemNote");
            names->addWidget(reason);
        }
        r->addLayout(names, 1);
        r->addWidget(text(item.formattedSize(), Typography::monospaced(10), secondaryText()));
        rows->addWidget(line);
        // Dividers go only between drawn rows, never after the last one; the note below adds its
        // own divider.
        if (i + 1 < shown) rows->addWidget(divider(pick(white(0.05), black(0.04))));
    }
    if (result.items.size() > shown) {
        // Only the largest rows are drawn; the rest are said, never silently left out.
        qint64 hiddenBytes = 0;
        // The hidden size adds up freedBytes of the undrawn rows, so the note states what cleaning
        // them would free. With 25 items, rows 20 to 24 are summed.
        for (qsizetype i = shown; i < result.items.size(); ++i) hiddenBytes += result.items[i].freedBytes();
        rows->addWidget(divider(pick(white(0.05), black(0.04))));
        auto* more = text(T::moreItemsNote(result.items.size() - shown, hiddenBytes), Typography::system(10), secondaryText());
        more->setObjectName("moreItemsNote");
        more->setWordWrap(true);
        more->setContentsMargins(14, 6, 14, 6);
        rows->addWidget(more);
    }
    stack->addWidget(list);
    return card;
}
