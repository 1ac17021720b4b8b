// SPDX-License-Identifier: GPL-3.0-or-later
// The memory purge on this machine, three times: what it did (the bytes it held for a moment, the
// figure its words give) beside how the machine's free memory moved meanwhile, which other
// programs change too and which the purge therefore never credits to itself or records.
//
//   scripts/bench purge [--runs N]

#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "monitoring/processes/MemoryPurge.h"
#include "monitoring/processes/ProcessEngine.h"
#include "style/Formatters.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--runs") runs = std::atoi(argv[i + 1]);
    for (int r = 0; r < runs; ++r) {
        const qint64 before = ProcessEngine::shared().fetchRAMDetails().freeBytes;
        const qint64 held = ProcessEngine::shared().purgeRAM().result();
        const qint64 after = ProcessEngine::shared().fetchRAMDetails().freeBytes;
        std::printf("run %d: says \"%s\"\n        free memory %s before, %s after (%+lld bytes, not credited)\n", r + 1,
                    qPrintable(memory_purge::sentence(held)), qPrintable(Formatters::formatBytes(before)),
                    qPrintable(Formatters::formatBytes(after)), static_cast<long long>(after - before));
    }
    return 0;
}
