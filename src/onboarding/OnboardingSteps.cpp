// SPDX-License-Identifier: GPL-3.0-or-later
#include "onboarding/OnboardingSteps.h"

#include "core/ProtectedFamilies.h"
#include "platform/Symbols.h"
#include "shell/ToolRegistry.h"
#include "shell/hub/ToolCatalogue.h"
#include "style/Color.h"

namespace OnboardingSteps {

// Step 0's rows. The list is a function-local static, so it is built on the first call and every
// caller gets a reference to that same list.
const QList<Feature>& welcomeRows() {
    static const QList<Feature> rows{
        {"lock.shield.fill"_sym, Color::appGreen(), QStringLiteral("100% Private & Reversible"),
         QStringLiteral("Zero external network connections. Cleared files safely move to the Trash.")},
        {"internaldrive.fill"_sym, Color::hex(u"0A84FF"), QStringLiteral("Physical Block Precision"),
         QStringLiteral("Calculates real disk block allocations, unmasking hidden caches and build folders.")},
        {"bolt.fill"_sym, Color::appOrange(), QStringLiteral("Sub-Second Performance"),
         QStringLiteral("Instantaneous parallel deletions, RAM cache purging, and zero background lag.")},
    };
    return rows;
}

// Step 2's rows. Being static, the third row's text is taken from SafetyRules::safeguardSentence()
// once, on the first call, and is not read again later.
const QList<Feature>& privacyRows() {
    static const QList<Feature> rows{
        {"lock.slash.fill"_sym, Color::hex(u"FF453A"), QStringLiteral("Cryptographic File Shredder"),
         QStringLiteral("Overwrites sensitive files three times, then removes them.")},
        {"bolt.fill"_sym, Color::appGreen(), QStringLiteral("RAM Turbo Accelerator"),
         QStringLiteral("Holds memory for a moment so the system drops inactive caches before heavy builds.")},
        {"checkmark.seal.fill"_sym, Color::appBlue(), QStringLiteral("Developer Whitelist Shield"),
         SafetyRules::safeguardSentence()},
    };
    return rows;
}

// Step 1's four cells, which the view lays out as two rows of two. Unlike the row lists, these are
// rebuilt on each call, so the registry's promises are read every time a step is built.
QList<Feature> toolPills() {
    // The browser and developer pills say what their tools promise on this system (their hub cards'
    // words, drawn from the rows that have a place here).
    const auto promised = [](NavigationSection section, const QString& otherwise) {
        // When the registry has no promise for the section, the empty optional falls back to the
        // fixed text given for that pill.
        return ToolRegistry::shared().promise(section, 2).value_or(otherwise);
    };
    return {
        {"globe"_sym, Color::appBlue(), QStringLiteral("Browser Caches"),
         promised(NavigationSection::privacy, QStringLiteral("Web browsers' caches"))},
        {"shippingbox.fill"_sym, Color::appOrange(), QStringLiteral("Smart App Uninstaller"),
         QStringLiteral("Debian packages, Flatpaks, AppImages & leftovers")},
        {"hammer.fill"_sym, Color::appGreen(), QStringLiteral("Developer Ecosystem"),
         promised(NavigationSection::developer, QStringLiteral("Package manager, toolchain & editor caches"))},
        {"folder.fill"_sym, Color::hex(u"38BDF8"), QStringLiteral("Disk Lens & Top Sizes"),
         QStringLiteral("Visual interactive file distribution map")},
    };
}

// Any step outside 0 to 3 gets an empty title and subtitle. For step 1 the subtitle starts with
// the size of the tool catalogue, so 12 tools read "12 specialized native instruments…".
TitleBlock titleBlock(int step, bool fullDiskAccess) {
    switch (step) {
        case 0:
            return {QStringLiteral("Welcome to Harborstead"),
                    QStringLiteral("The pro-grade storage optimizer & developer engine for your Linux desktop")};
        case 1:
            return {QStringLiteral("Complete Linux Utility Suite"),
                    QString::number(ToolCatalogue::tools().size()) +
                        QStringLiteral(" specialized native instruments tailored for developers and power users")};
        case 2:
            return {QStringLiteral("Safety Guardrails & Turbo Power"),
                    QStringLiteral("Built-in safeguards ensure active codebases and system files are never touched")};
        case 3:
            if (fullDiskAccess)
                return {QStringLiteral("System Permissions Ready"),
                        QStringLiteral("Linux asks no extra permission: Harborstead reads what your user account can "
                                       "read. Notifications are optional.")};
            return {QStringLiteral("Set Up App Permissions"),
                    QStringLiteral("Grant permissions below so Harborstead can inspect system caches and manage processes.")};
        default: return {};
    }
}

// Steps 0 and anything outside 1 to 3 get a default Disc: size 0 and an empty symbol. The
// permissions step uses a smaller disc (52 against 68) and switches its symbol and accent with
// Full Disk Access.
Disc disc(int step, bool fullDiskAccess) {
    switch (step) {
        case 1: return {68, "square.grid.2x2.fill"_sym, 28, Color::hex(u"38BDF8")};
        case 2: return {68, "shield.checkered"_sym, 28, Color::hex(u"FF453A")};
        case 3:
            return fullDiskAccess ? Disc{52, "checkmark.shield.fill"_sym, 24, Color::appGreen()}
                                  : Disc{52, "key.fill"_sym, 24, Color::hex(u"0A84FF")};
        default: return {};
    }
}

QString primaryTitle(int step) {
    // With totalSteps at 4, steps 0 to 2 (and negative steps) read "Continue"; step 3 and anything
    // above it read the closing title.
    return step < totalSteps - 1 ? QStringLiteral("Continue") : QStringLiteral("Start Using Harborstead");
}

// Uses the same split as primaryTitle, so the button's title and icon always change together.
QString primaryIcon(int step) { return step < totalSteps - 1 ? "chevron.right"_sym : "sparkles"_sym; }

// Only the first step hides Back; pressBack also refuses to go below step 0.
bool showsBack(int step) { return step >= 1; }

// One capsule per step. The current step's capsule is 20 wide and blue, and the others are 6 wide
// and translucent. Step 1 gives widths 6, 20, 6, 6; a step outside 0 to 3 leaves every capsule
// narrow.
QList<Capsule> progress(int step, bool dark) {
    QList<Capsule> capsules;
    for (int i = 0; i < totalSteps; ++i) {
        if (i == step)
            capsules.append({20, Color::hex(u"0A84FF")});
        else
            capsules.append({6, dark ? Color::withOpacity(Qt::white, 0.18) : Color::withOpacity(Qt::black, 0.12)});
    }
    return capsules;
}

QColor primaryText(bool dark) { return dark ? QColor(Qt::white) : Color::hex(u"1F2421"); }
QColor secondaryText(bool dark) {
    return dark ? Color::withOpacity(Qt::white, 0.65) : Color::withOpacity(Qt::black, 0.55);
}
// The dark card fill is an opaque grey, not white at some opacity, so cards hide the glow behind
// them.
QColor cardFill(bool dark) { return dark ? QColor::fromRgbF(0.12f, 0.12f, 0.12f) : QColor(Qt::white); }
QColor cardBorder(bool dark) {
    return dark ? Color::withOpacity(Qt::white, 0.10) : Color::withOpacity(Qt::black, 0.08);
}
// Uses the same blue as the current progress capsule, at half the opacity in light mode (0.05)
// that it has in dark mode (0.10).
QColor glow(bool dark) { return Color::withOpacity(Color::hex(u"0A84FF"), dark ? 0.10 : 0.05); }

QString footerNote() {
    return QStringLiteral("You can change these permissions anytime in Settings \u2192 Permissions.");
}

}  // namespace OnboardingSteps
