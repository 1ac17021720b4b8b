// SPDX-License-Identifier: GPL-3.0-or-later
// Every grammar that admits a name to a command or a path, in the one binary that links every
// library: a name holding a control character (a trailing line break above all, which `$` lets
// through) is refused by each of them, while the plain name is admitted.

#include <gtest/gtest.h>

#include <functional>

#include "menubar/ContainerEngine.h"
#include "platform/WholeTextGrammar.h"
#include "platform/apps/PackageNames.h"
#include "tools/system/StartupRules.h"
#include "tools/uninstaller/LeftoverRules.h"

namespace {

struct Grammar {
    const char* what;
    QString plain;  // a well-formed name
    std::function<bool(const QString&)> admits;
};

TEST(NameGrammars, RefuseEveryNameHoldingAControlCharacter) {
    const QList<Grammar> grammars{
        {"Debian package", "vim-gtk3", platform::apps::isValidDebianPackageName},
        {"snap", "evil-app", platform::apps::isValidSnapName},
        {"Flatpak id", "org.gnome.Maps", platform::apps::isValidFlatpakId},
        {"systemd unit", "evil.service", StartupRules::isValidUnitName},
        {"container id", "0123456789abcdef", container_engine::isContainerId},
        {"reverse-domain leftover", "com.example.Editor", isReverseDomainName},
        {"whole-text grammar", "abc", [](const QString& text) {
             return platform::WholeTextGrammar(QStringLiteral("[a-z]+")).matches(text);
         }},
    };
    const QList<std::pair<const char*, std::function<QString(const QString&)>>> spoilers{
        {"trailing line feed", [](const QString& n) { return n + '\n'; }},
        {"trailing carriage return", [](const QString& n) { return n + '\r'; }},
        {"trailing line break pair", [](const QString& n) { return n + QStringLiteral("\r\n"); }},
        {"line feed inside", [](const QString& n) { return n.left(2) + '\n' + n.mid(2); }},
        {"tab inside", [](const QString& n) { return n.left(1) + '\t' + n.mid(1); }},
        {"NUL at the end", [](const QString& n) { return n + QChar(0); }},
        {"NUL inside", [](const QString& n) { return n.left(2) + QChar(0) + n.mid(2); }},
        {"leading line feed", [](const QString& n) { return '\n' + n; }},
        {"trailing vertical tab", [](const QString& n) { return n + QChar(0x0B); }},
        {"trailing next line", [](const QString& n) { return n + QChar(0x85); }},
        {"trailing line separator", [](const QString& n) { return n + QChar(0x2028); }},
    };
    for (const Grammar& grammar : grammars) {
        EXPECT_TRUE(grammar.admits(grammar.plain)) << grammar.what;
        for (const auto& [how, spoil] : spoilers)
            EXPECT_FALSE(grammar.admits(spoil(grammar.plain))) << grammar.what << ": " << how;
    }
}

}  // namespace
