// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <QCommandLineParser>

namespace CommandLine {

namespace {

// Qt's own options (QGuiApplication and QApplication read them): accepted and left to Qt, and
// not listed in the help, which names the program's own.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true}, {"display", true},
    {"name", true}, {"style", true}, {"stylesheet", true}, {"session", true}, {"geometry", true},
    {"reverse", false}, {"widgetcount", false}, {"nograb", false}, {"dograb", false}, {"sync", false},
};

constexpr auto kProgram = "harborstead";

}  // namespace

Request read(const QStringList& arguments, const QString& version) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Frees storage space and watches the health of this computer."));
    // "-platform xcb" is one of Qt's options, not the letters p, l, a...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption showVersion({QStringLiteral("v"), QStringLiteral("version")},
                                         QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(showVersion);
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue) option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    Request request;
    const QString tryHelp = QStringLiteral("Try '%1 --help' for more information.\n").arg(QLatin1String(kProgram));
    if (!parser.parse(arguments)) {
        request = {false, 2, QStringLiteral("%1: %2\n%3").arg(QLatin1String(kProgram), parser.errorText(), tryHelp), true};
    } else if (!parser.positionalArguments().isEmpty()) {
        request = {false, 2,
                   QStringLiteral("%1: unexpected argument '%2'\n%3")
                       .arg(QLatin1String(kProgram), parser.positionalArguments().constFirst(), tryHelp),
                   true};
    } else if (parser.isSet(help)) {
        // Parsed before the application exists, the help cannot know the program's name by itself.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QLatin1String(kProgram));
        request = {false, 0, text, false};
    } else if (parser.isSet(showVersion)) {
        request = {false, 0, QStringLiteral("%1 %2\n").arg(QLatin1String(kProgram), version), false};
    }
    return request;
}

}  // namespace CommandLine
