#include "tools/vitals/ProcessListSection.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include "style/Color.h"
#include "style/Formatters.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "tools/vitals/DADIvideViewModel.h"
#include "tools/vitals/VitalsCharts.h"
#include "tools/vitals/VitalsScreenRules.h"
#include "tools/vitals/VitalsWidgets.h"

using namespace vitals_ui;

namespace process_list {

QWidget* appIcon(const std::optional<QString>& bundleId, int size, const QString& tint) {
    AggregatedAppProcessInfo probe;
    probe.bundleId = bundleId;
    const QIcon icon = probe.appIcon();
    if (!icon.isNull()) {
        auto* label = new QLabel;
        label->setPixmap(icon.pixmap(size, size));
        label->setFixedSize(size, size);
        return label;
    }
    return symbolTile(QStringLiteral("app.fill"), size * 13.0 / 28.0, hex(tint), hex(tint, 0.15), size, 6);
}

QWidget* topAppCard(DADIvideViewModel& vm, const std::optional<AggregatedAppProcessInfo>& app,
                    const QString& valueFormatted, const QString& tintHex) {
    const bool selected = vitals_rules::topAppSelected(app, vm.searchQuery());
    QPointer<DADIvideViewModel> model(&vm);
    auto* tap = new TapArea([model, app] {
        if (!model || !app) return;
        if (model->searchQuery() == app->name) {
            model->setSearchQuery(QString());
        } else {
            model->setSearchQuery(app->name);
            if (!model->expandedAppPids().contains(app->id)) model->toggleAppExpansion(app->id);
        }
        Theme::playHaptic(Theme::SoundName::pop);
    });
    tap->setAccessibleName(QStringLiteral("Top App"));
    auto* outer = new QVBoxLayout(tap);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new RoundedBox(cardFill(), selected ? hex(tintHex, 0.6) : hairline(), 12);
    box->setStrokeWidth(selected ? 1.5 : 1.0);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(box);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);
    const QColor tint = hex(tintHex);

    auto* first = new QHBoxLayout;
    first->setSpacing(5);
    first->addWidget(symbol(selected ? "line.3.horizontal.decrease.circle.fill" : "app.badge.fill", 10, tint));
    first->addWidget(text(selected ? "Filter Active" : "Top App", Typography::system(11, QFont::Medium),
                          selected ? tint : softText()));
    if (selected) first->addWidget(capsule("Reset", Typography::system(9, QFont::Black), tint, hex(tintHex, 0.15), 5, 1.5));
    first->addStretch(1);
    layout->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(6);
    second->addWidget(appIcon(app ? app->bundleId : std::nullopt, 18, tintHex));
    QLabel* name = text(app ? app->name : QStringLiteral("None"), Typography::system(13, QFont::Bold), primaryText());
    name->setMinimumWidth(0);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    second->addWidget(name, 1);
    layout->addLayout(second);

    auto* third = new QHBoxLayout;
    third->addWidget(text(valueFormatted, Typography::monospaced(11, QFont::Bold), tint));
    third->addStretch(1);
    third->addWidget(symbol(selected ? "xmark.circle.fill" : "chevron.right", 9,
                            selected ? tint : Color::withOpacity(softText(), softText().alphaF() * 0.6)));
    layout->addLayout(third);
    return tap;
}

namespace {

QWidget* childLine(const ChildProcessInfo& child) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(16 + 32, 3, 16, 3);
    row->setSpacing(8);
    const QColor soft = softText();
    row->addWidget(symbol(QStringLiteral("arrow.turn.down.right"), 8, Color::withOpacity(soft, soft.alphaF() * 0.5)));
    QLabel* name = text(child.name, Typography::system(10), soft);
    name->setMinimumWidth(0);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(name, 1);
    row->addWidget(text(QStringLiteral("PID %1").arg(child.id), Typography::monospaced(9),
                        Color::withOpacity(soft, soft.alphaF() * 0.6)));
    QLabel* cpu = text(vitals_rules::percentText(child.cpuPercent), Typography::monospaced(9.5), soft);
    cpu->setFixedWidth(50);
    cpu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(cpu);
    QLabel* mem = text(Formatters::formatBytes(child.memoryBytes), Typography::monospaced(9.5), soft);
    mem->setFixedWidth(65);
    mem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(mem);
    return line;
}

QWidget* appRow(DADIvideViewModel& vm, const AggregatedAppProcessInfo& app, const QString& accent, bool cpu,
                const vitals_rules::Scales& scales, bool last, const AskQuit& askQuit) {
    auto* rowWidget = new QWidget;
    auto* column = new QVBoxLayout(rowWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QPointer<DADIvideViewModel> model(&vm);
    const qint32 pid = app.id;
    auto* main = new TapArea([model, pid] {
        if (model) model->toggleAppExpansion(pid);
    });
    main->setAccessibleName(app.name);
    auto* line = new QHBoxLayout(main);
    line->setContentsMargins(16, 9, 16, 9);
    line->setSpacing(12);
    line->addWidget(appIcon(app.bundleId, 28, accent));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(text(app.name, Typography::system(12.5, QFont::Bold), primaryText()));
    names->addWidget(text(vitals_rules::processCountText(app.childProcesses.size()), Typography::system(10), softText()));
    line->addLayout(names);
    line->addStretch(1);
    const double fraction = vitals_rules::metricFraction(app, cpu, scales);
    auto* bar = new ProportionBar([fraction](double) { return vitals_rules::metricFillWidth(fraction); }, hex(accent),
                                  whiteOrBlack(0.06, 0.05));
    bar->setFixedSize(120, 5);
    line->addWidget(bar);
    QLabel* value = text(vitals_rules::metricText(app, cpu), Typography::monospaced(12, QFont::Bold), primaryText());
    value->setFixedWidth(75);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(value);
    const QColor soft = softText();
    QPushButton* close = plainButton(QStringLiteral("xmark.circle"), QString(), Typography::system(13),
                                     Color::withOpacity(soft, soft.alphaF() * 0.6), Qt::transparent, 0, 2, 0,
                                     [askQuit, app] {
                                         Theme::playHaptic(Theme::SoundName::pop);
                                         if (askQuit) askQuit(app);
                                     });
    close->setFixedWidth(20);
    close->setToolTip(QStringLiteral("Close ") + app.name);
    close->setAccessibleName(QStringLiteral("Close ") + app.name);
    close->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(close, &QWidget::customContextMenuRequested, close, [close, model, app](const QPoint& at) {
        QMenu menu(close);
        menu.addAction(QStringLiteral("Quit Gracefully"), [model, app] {
            if (model) model->quitApp(app, false);
        });
        menu.addAction(QStringLiteral("Force Terminate"), [model, app] {
            if (model) model->quitApp(app, true);
        });
        menu.exec(close->mapToGlobal(at));
    });
    line->addWidget(close);
    column->addWidget(main);

    if (vm.expandedAppPids().contains(app.id) && !app.childProcesses.isEmpty()) {
        auto* helpers = new RoundedBox(whiteOrBlack(0.02, 0.015), Qt::transparent, 0);
        auto* list = new QVBoxLayout(helpers);
        list->setContentsMargins(0, 4, 0, 4);
        list->setSpacing(2);
        for (const ChildProcessInfo& child : app.childProcesses) list->addWidget(childLine(child));
        column->addWidget(helpers);
    }
    if (!last) {
        auto* indent = new QHBoxLayout;
        indent->setContentsMargins(50, 0, 0, 0);
        indent->addWidget(divider(whiteOrBlack(0.04, 0.03)));
        column->addLayout(indent);
    }
    return rowWidget;
}

}  // namespace

QWidget* section(DADIvideViewModel& vm, const QString& accent, const QString& columnTitle, AskQuit askQuit) {
    RoundedBox* box = card(QBoxLayout::TopToBottom, 0, 0);
    QBoxLayout* layout = boxLayout(box);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 10, 16, 10);
    header->setSpacing(8);
    header->addWidget(text(QStringLiteral("Application"), Typography::system(11.5, QFont::Bold), softText()));
    if (!vm.searchQuery().isEmpty()) {
        header->addWidget(text(QStringLiteral("Filtered: \"") + vm.searchQuery() + QLatin1Char('"'),
                               Typography::system(10.5, QFont::DemiBold), hex(accent)));
        QPointer<DADIvideViewModel> model(&vm);
        header->addWidget(plainButton(QStringLiteral("xmark.circle.fill"), QStringLiteral("Show All"),
                                      Typography::system(10, QFont::Bold), Qt::white, hex(accent), 999, 7, 2.5, [model] {
                                          if (model) model->setSearchQuery(QString());
                                          Theme::playHaptic(Theme::SoundName::pop);
                                      }));
    }
    header->addStretch(1);
    header->addWidget(text(columnTitle, Typography::system(11.5, QFont::Bold), softText()));
    layout->addLayout(header);
    layout->addWidget(divider(hairline()));

    const QList<AggregatedAppProcessInfo> apps = vm.filteredAggregatedApps();
    const vitals_rules::Scales scales = vitals_rules::listScales(apps);
    const bool cpu = vitals_rules::showsCpu(columnTitle);
    const qsizetype shown = std::min<qsizetype>(apps.size(), vitals_rules::kMaxRows);
    for (qsizetype i = 0; i < shown; ++i)
        layout->addWidget(appRow(vm, apps[i], accent, cpu, scales, i == shown - 1, askQuit));
    return box;
}

}  // namespace process_list
