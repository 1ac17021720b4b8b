// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/PackageNames.h"

#include "platform/WholeTextGrammar.h"

namespace platform::apps {

bool isValidDebianPackageName(const QString& name) {
    // The pattern wants one character from [a-z0-9], then at least one more from [a-z0-9+.-], so a
    // one-letter name such as "a" fails.
    static const WholeTextGrammar grammar(QStringLiteral("[a-z0-9][a-z0-9+.-]+"));
    return grammar.matches(name);
}

bool isValidFlatpakId(const QString& id) {
    if (id.isEmpty() || id.size() > 255) return false;
    const QStringList elements = id.split('.');
    if (elements.size() < 3) return false;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QString& element = elements[i];
        if (element.isEmpty() || element[0].isDigit()) return false;
        const bool last = i == elements.size() - 1;
        for (const QChar c : element) {
            const bool ascii = c.unicode() < 128;
            // Non-ASCII letters are refused even though isLetterOrNumber accepts them;
            // "org.example.my-app" passes, while "org.my-example.App" fails on its hyphen.
            if (!ascii || !(c.isLetterOrNumber() || c == '_' || (c == '-' && last))) return false;
        }
    }
    return !id.startsWith('-');
}

bool isValidSnapName(const QString& name) {
    static const WholeTextGrammar grammar(QStringLiteral("(?:[a-z0-9]+-?)*[a-z](?:-?[a-z0-9])*"));
    // The length test runs first; the pattern then rejects "-ab" and "ab-" and needs at least one
    // letter, so "42" fails.
    return name.size() >= 2 && name.size() <= 40 && grammar.matches(name);
}

}  // namespace platform::apps
