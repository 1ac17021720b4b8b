#include "menubar/MenuBarCompanionView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "core/TrashEngine.h"
#include "monitoring/SystemMonitorService.h"
#include "platform/Symbols.h"
#include "shell/AppState.h"
#include "style/Color.h"
#include "style/Typography.h"
#include "tools/vitals/DADIvideViewModel.h"
#include "tools/vitals/ProcessListSection.h"
#include "tools/vitals/VitalsCharts.h"
#include "tools/vitals/VitalsWidgets.h"

using namespace vitals_ui;
using companion::ItemRow;
using companion::RowAction;

namespace {

QColor panelFill() { return isDark() ? hex("121214") : QColor::fromRgbF(0.98f, 0.98f, 0.98f); }
QColor surfaceFill() { return isDark() ? hex("18181A") : QColor::fromRgbF(0.95f, 0.95f, 0.95f); }
QColor outline() { return whiteOrBlack(0.08, 0.06); }

QWidget* surface(QBoxLayout::Direction direction, const QMargins& margins, int spacing) {
    auto* box = new RoundedBox(surfaceFill(), outline(), 12);
    auto* layout = new QBoxLayout(direction, box);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return box;
}

QWidget* heroCard(const companion::Hero& hero) {
    QWidget* box = surface(QBoxLayout::LeftToRight, QMargins(10, 8, 10, 8), 10);
    QBoxLayout* row = boxLayout(box);
    row->addWidget(symbolTile(hero.icon, 13, hex(hero.tintHex), hex(hero.tintHex, 0.18), 30, 15));
    auto* words = new QVBoxLayout;
    words->setSpacing(1);
    for (auto [value, font, colour] : {std::tuple{hero.title, Typography::system(12.5, QFont::Bold), primaryText()},
                                       std::tuple{hero.subtitle, Typography::system(10), softText()}}) {
        QLabel* label = text(value, font, colour);
        label->setMinimumWidth(0);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        words->addWidget(label);
    }
    row->addLayout(words, 1);
    return box;
}

QWidget* metricLine(const companion::MetricLine& line) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto* top = new QHBoxLayout;
    top->addWidget(symbol(line.icon, 9.5, hex(line.colorHex)));
    top->addWidget(text(line.label, Typography::system(10.5, QFont::Medium), softText()));
    top->addStretch(1);
    top->addWidget(text(line.value, Typography::rounded(10.5, QFont::Bold), primaryText()));
    column->addLayout(top);
    if (line.ratio) {
        const double ratio = *line.ratio;
        auto* bar = new ProportionBar([ratio](double w) { return companion::metricBarWidth(ratio, w); }, hex(line.colorHex),
                                      whiteOrBlack(0.08, 0.06));
        bar->setFixedHeight(4);
        column->addWidget(bar);
    } else if (line.statusSubtitle) {
        auto* status = new QHBoxLayout;
        status->setSpacing(4);
        auto* dot = new RoundedBox(hex(line.colorHex), Qt::transparent, 3);
        dot->setFixedSize(5, 5);
        status->addWidget(dot);
        status->addWidget(text(*line.statusSubtitle, Typography::system(9), softText()));
        status->addStretch(1);
        column->addLayout(status);
    }
    return block;
}

// A row whose action symbol turns red while the pointer is over the row.
class HoverRow : public QWidget {
public:
    QLabel* actionGlyph = nullptr;
    QString actionIcon;

protected:
    void enterEvent(QEnterEvent*) override { tint(hex("FF3B30")); }
    void leaveEvent(QEvent*) override {
        const QColor soft = softText();
        tint(Color::withOpacity(soft, soft.alphaF() * 0.4));
    }

private:
    void tint(const QColor& colour) {
        if (actionGlyph) actionGlyph->setPixmap(platform::symbolPixmap(actionIcon, actionGlyph->width(), colour, 2.0));
    }
};

}  // namespace

MenuBarCompanionView::Environment MenuBarCompanionView::Environment::standard() {
    Environment env;
    env.triggerPortsScan = [] { SystemMonitorService::shared().triggerBackgroundPortsScan(); };
    env.triggerTrashScan = [](bool force) { SystemMonitorService::shared().triggerBackgroundTrashScan(force); };
    env.emptyTrash = [] { TrashEngine::shared().emptyAllTrashBins(); };
    env.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    env.openMainWindow = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* main = qobject_cast<QMainWindow*>(w)) {
                if (main->isMinimized()) main->showNormal();
                main->show();
                main->raise();
                main->activateWindow();
                return;
            }
        }
    };
    env.quitApplication = [] { QApplication::quit(); };
    env.playSound = [](Theme::SoundName sound) { Theme::playHaptic(sound); };
    return env;
}

MenuBarCompanionView::MenuBarCompanionView(AppState* state, DADIvideViewModel* vm, Environment environment,
                                           QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_vm(vm),
      m_env(std::move(environment)),
      m_panel(m_env.playSound),
      m_containers(m_env.containers) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(324);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* panel = new RoundedBox(panelFill(), outline(), 16);
    panel->setObjectName("companionPanel");
    root->addWidget(panel);
    m_column = new QVBoxLayout(panel);
    m_column->setContentsMargins(12, 12, 12, 12);
    m_column->setSpacing(10);
    m_column->setSizeConstraint(QLayout::SetMinimumSize);

    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(0);
    connect(&m_rebuild, &QTimer::timeout, this, &MenuBarCompanionView::rebuildNow);
    connect(&m_panel, &CompanionState::changed, this, &MenuBarCompanionView::scheduleRebuild);
    connect(&m_containers, &ContainerMonitor::changed, this, &MenuBarCompanionView::scheduleRebuild);
    if (m_vm) connect(m_vm, &DADIvideViewModel::aggregatedAppsChanged, this, &MenuBarCompanionView::scheduleRebuild);
    if (m_state) connect(m_state, &AppState::systemMetricsChanged, this, &MenuBarCompanionView::scheduleRebuild);
    rebuildNow();
}

void MenuBarCompanionView::play(Theme::SoundName sound) {
    if (m_env.playSound) m_env.playSound(sound);
}

void MenuBarCompanionView::scheduleRebuild() {
    if (!m_rebuild.isActive()) m_rebuild.start();
}

void MenuBarCompanionView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_env.triggerPortsScan) m_env.triggerPortsScan();
    if (m_env.triggerTrashScan) m_env.triggerTrashScan(true);
    m_containers.refresh();
}

void MenuBarCompanionView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) scheduleRebuild();
}

void MenuBarCompanionView::selectTab(MenuBarTab tab) {
    m_panel.setSelectedTab(tab);
    play(Theme::SoundName::pop);
    if (tab == MenuBarTab::disk && m_env.triggerTrashScan) m_env.triggerTrashScan(true);
    if (tab == MenuBarTab::developer) {
        if (m_env.triggerPortsScan) m_env.triggerPortsScan();
        m_containers.refresh();
    }
}

void MenuBarCompanionView::pressPrimary() {
    if (m_env.openMainWindow) m_env.openMainWindow();
    const MenuBarTab tab = m_panel.selectedTab();
    if (const auto section = menubar_tabs::primarySection(tab)) {
        if (m_state) m_state->navigateTo(*section);
    } else if (m_vm) {
        m_panel.startPurge(*m_vm);
    }
}

void MenuBarCompanionView::runRowAction(const ItemRow& row) {
    const SystemMetrics metrics = m_state ? m_state->systemMetrics() : SystemMetrics{};
    switch (row.action) {
        case RowAction::none: return;
        case RowAction::quitApp:
            if (m_vm)
                for (const auto& app : m_vm->aggregatedApps())
                    if (QString::number(app.id) == row.id) {
                        m_vm->quitApp(app, false);
                        break;
                    }
            break;
        case RowAction::stopServer:
            for (const DevProjectServerInfo& s : metrics.devProjects)
                if (s.id == row.id && m_vm) m_vm->stopDevProject(s, false);
            if (m_env.triggerPortsScan) m_env.triggerPortsScan();
            break;
        case RowAction::killPortProcess:
            for (const ListeningPortInfo& p : metrics.listeningPorts)
                if (p.id == row.id && m_vm) m_vm->freePort(p);
            if (m_env.triggerPortsScan) m_env.triggerPortsScan();
            break;
        case RowAction::emptyTrash: {
            QPointer<AppState> state(m_state);
            const auto empty = m_env.emptyTrash;
            auto* watcher = new QFutureWatcher<void>(this);
            connect(watcher, &QFutureWatcher<void>::finished, this, [watcher, state] {
                watcher->deleteLater();
                if (state) state->refreshMetrics();
            });
            watcher->setFuture(QtConcurrent::run([empty] {
                if (empty) empty();
            }));
            break;
        }
        case RowAction::stopContainer:
            m_containers.stop(row.id.mid(QStringLiteral("container_").size()));
            break;
    }
    play(Theme::SoundName::pop);
}

QWidget* MenuBarCompanionView::tabBar() {
    auto* well = new RoundedBox(isDark() ? hex("1A1A1D") : QColor::fromRgbF(0.91f, 0.91f, 0.91f), outline(), 10);
    auto* row = new QHBoxLayout(well);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(3);
    for (MenuBarTab tab : menubar_tabs::allCases()) {
        const bool selected = tab == m_panel.selectedTab();
        QPushButton* b = plainButton(menubar_tabs::icon(tab), QString(), Typography::system(13, selected ? QFont::Bold : QFont::Medium),
                                     selected ? QColor(Qt::white) : softText(),
                                     selected ? hex(menubar_tabs::tintHex(tab)) : QColor(Qt::transparent), 8, 0, 0,
                                     [this, tab] { selectTab(tab); });
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setFixedHeight(32);
        b->setAccessibleName(menubar_tabs::rawValue(tab));
        if (!selected) b->setProperty("hoverFill", whiteOrBlack(0.08, 0.06));
        qobject_cast<QBoxLayout*>(b->layout())->setAlignment(Qt::AlignCenter);
        row->addWidget(b, 1);
    }
    return well;
}

QWidget* MenuBarCompanionView::itemRowWidget(const ItemRow& row) {
    auto* widget = new HoverRow;
    auto* line = new QHBoxLayout(widget);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(8);
    if (row.bundleId) {
        line->addWidget(process_list::appIcon(row.bundleId, 19, row.tintHex));
    } else {
        auto* icon = symbol(row.systemIcon, 12.5, hex(row.tintHex));
        line->addWidget(icon);
    }
    auto* words = new QVBoxLayout;
    words->setSpacing(1);
    for (auto [value, font, colour] : {std::tuple{row.title, Typography::system(11.5, QFont::DemiBold), primaryText()},
                                       std::tuple{row.subtitle, Typography::system(9), softText()}}) {
        QLabel* label = text(value, font, colour);
        label->setMinimumWidth(0);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        words->addWidget(label);
    }
    line->addLayout(words, 1);
    line->addSpacing(4);
    const double progress = row.progress;
    auto* bar = new ProportionBar([progress](double) { return companion::itemBarWidth(progress); }, hex(row.tintHex),
                                  whiteOrBlack(0.10, 0.08));
    bar->setFixedSize(36, 4);
    line->addWidget(bar);
    QLabel* metric = text(row.metric, Typography::rounded(10.5, QFont::Bold), primaryText());
    metric->setMinimumWidth(42);
    metric->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(metric);
    if (row.browserPort) {
        const QUrl url(companion::loopbackAddress(*row.browserPort));
        QPushButton* open = plainButton("arrow.up.forward.app.fill", QString(), Typography::system(10.5, QFont::DemiBold),
                                        hex("10B981"), Qt::transparent, 0, 2, 2, [this, url] {
                                            if (url.isValid() && m_env.openUrl) m_env.openUrl(url);
                                            play(Theme::SoundName::pop);
                                        });
        open->setToolTip(QStringLiteral("Visit in browser (http://localhost)"));
        open->setAccessibleName(QStringLiteral("Visit ") + row.title);
        line->addWidget(open);
    }
    if (row.action != RowAction::none) {
        const QString icon = row.action == RowAction::emptyTrash ? QStringLiteral("trash.circle.fill")
                                                                  : QStringLiteral("xmark.circle.fill");
        const QColor soft = softText();
        QPushButton* act = plainButton(icon, QString(), Typography::system(10.5), Color::withOpacity(soft, soft.alphaF() * 0.4),
                                       Qt::transparent, 0, 2, 2, [this, row] { runRowAction(row); });
        act->setToolTip(QStringLiteral("Close process / Stop server"));
        act->setAccessibleName(QStringLiteral("Act on ") + row.title);
        widget->actionGlyph = act->findChild<QLabel*>();
        widget->actionIcon = icon;
        line->addWidget(act);
    }
    return widget;
}

QWidget* MenuBarCompanionView::rowList(const QList<ItemRow>& rows) {
    QWidget* box = surface(QBoxLayout::TopToBottom, QMargins(10, 5, 10, 5), 0);
    QBoxLayout* column = boxLayout(box);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        column->addWidget(itemRowWidget(rows[i]));
        if (i + 1 < rows.size()) {
            auto* indent = new QHBoxLayout;
            indent->setContentsMargins(34, 0, 0, 0);
            indent->addWidget(divider(outline()));
            column->addLayout(indent);
        }
    }
    if (rows.isEmpty()) box->setMinimumHeight(12);
    return box;
}

QWidget* MenuBarCompanionView::tabContent() {
    const SystemMetrics m = m_state ? m_state->systemMetrics() : SystemMetrics::placeholder();
    const QList<AggregatedAppProcessInfo> apps = m_vm ? m_vm->aggregatedApps() : QList<AggregatedAppProcessInfo>{};
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    switch (m_panel.selectedTab()) {
        case MenuBarTab::overview: {
            column->addWidget(heroCard(companion::overviewHero(m)));
            QWidget* card = surface(QBoxLayout::TopToBottom, QMargins(11, 11, 11, 11), 8);
            const auto lines = companion::overviewLines(m);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0) boxLayout(card)->addWidget(divider(outline()));
                boxLayout(card)->addWidget(metricLine(lines[i]));
            }
            column->addWidget(card);
            break;
        }
        case MenuBarTab::cpu:
            column->addWidget(heroCard(companion::cpuHero(m)));
            column->addWidget(rowList(companion::cpuRows(apps)));
            break;
        case MenuBarTab::memory:
            column->addWidget(heroCard(companion::memoryHero(m)));
            column->addWidget(rowList(companion::memoryRows(apps)));
            break;
        case MenuBarTab::disk:
            column->addWidget(heroCard(companion::storageHero(m)));
            column->addWidget(rowList(companion::storageRows(m)));
            break;
        case MenuBarTab::developer: {
            const auto& containers = m_containers.listing().containers;
            column->addWidget(heroCard(companion::developerHero(m, containers.size())));
            const QList<ItemRow> servers = companion::serverOrPortRows(m);
            if (!servers.isEmpty()) column->addWidget(rowList(servers));
            if (!containers.isEmpty()) column->addWidget(rowList(companion::containerRows(containers)));
            if (servers.isEmpty() && containers.isEmpty()) {
                QWidget* empty = surface(QBoxLayout::TopToBottom, QMargins(12, 12, 12, 12), 10);
                auto* title = new QHBoxLayout;
                title->setSpacing(8);
                title->addStretch(1);
                title->addWidget(symbol("checkmark.circle.fill", 14, hex("10B981")));
                title->addWidget(text("Ports Clear \u00B7 Zero Hanging Daemons", Typography::system(12, QFont::DemiBold),
                                      primaryText()));
                title->addStretch(1);
                boxLayout(empty)->addLayout(title);
                QLabel* hint = text("When you run Next.js, Vite, Node, Docker or Python servers, they will appear here "
                                    "with 1-click browser launch and port killing.",
                                    Typography::system(10.5), softText());
                hint->setWordWrap(true);
                hint->setAlignment(Qt::AlignCenter);
                // The panel sizes itself from its content's hints: give the wrapped text the
                // height it needs at the card's inner width.
                hint->setMinimumHeight(hint->heightForWidth(width() - 2 * 12 - 2 * 12));
                boxLayout(empty)->addWidget(hint);
                column->addWidget(empty);
            }
            break;
        }
    }
    return content;
}

QWidget* MenuBarCompanionView::bottomBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const QColor fill = isDark() ? hex("202024") : QColor::fromRgbF(0.90f, 0.90f, 0.90f);
    const MenuBarTab tab = m_panel.selectedTab();
    QPushButton* primary = plainButton(menubar_tabs::primaryIcon(tab),
                                       companion::primaryButtonTitle(tab, m_panel.purgeToast(), m_panel.isPurging()),
                                       Typography::system(11, QFont::Bold), primaryText(), fill, 7, 10, 0,
                                       [this] { pressPrimary(); });
    primary->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    primary->setFixedHeight(30);
    qobject_cast<QBoxLayout*>(primary->layout())->setAlignment(Qt::AlignCenter);
    primary->setAccessibleName(QStringLiteral("Primary"));
    row->addWidget(primary, 1);
    QPushButton* settings = plainButton("gearshape.fill", QString(), Typography::system(11), softText(), fill, 7, 8, 0, [this] {
        if (m_env.openMainWindow) m_env.openMainWindow();
        if (m_state) m_state->setShowingSettings(true);
    });
    settings->setFixedSize(30, 30);
    settings->setToolTip(QStringLiteral("Open Settings (Ctrl+,)"));
    settings->setAccessibleName(QStringLiteral("Settings"));
    row->addWidget(settings);
    QPushButton* quit = plainButton("power", "Quit", Typography::system(10.5, QFont::DemiBold), softText(), fill, 7, 7, 0, [this] {
        if (m_env.quitApplication) m_env.quitApplication();
    });
    quit->setFixedHeight(30);
    quit->setToolTip(QStringLiteral("Quit Harborstead"));
    row->addWidget(quit);
    return bar;
}

void MenuBarCompanionView::rebuildNow() {
    m_rebuild.stop();
    if (auto* panel = findChild<RoundedBox*>("companionPanel")) panel->setColors(panelFill(), outline());
    clearLayout(m_column);
    m_column->addWidget(tabBar());
    QLabel* title = text(menubar_tabs::sectionTitle(m_panel.selectedTab()), Typography::tracked(Typography::system(9.5, QFont::Black), 0.8),
                         softText());
    title->setContentsMargins(4, 0, 4, 0);
    m_column->addWidget(title);
    m_column->addWidget(tabContent());
    m_column->addWidget(bottomBar());
    // The panel is as tall as its content: shrink it at once when a shorter tab replaces a taller one.
    m_column->activate();
    layout()->activate();
    resize(width(), sizeHint().height());
}
