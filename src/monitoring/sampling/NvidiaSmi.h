// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Utilisation and memory of NVIDIA graphics cards, whose drivers report none in the kernel's
// files, from the vendor's `nvidia-smi` tool when it is installed.

#include <QList>
#include <QString>

namespace NvidiaSmi {

struct Reading {
    QString name;
    double utilizationPercent = 0;
    quint64 memoryTotalBytes = 0;
    bool operator==(const Reading&) const = default;
};

constexpr const char* kProgram = "/usr/bin/nvidia-smi";
// The arguments that make it print one "name, utilisation %, memory MiB" line per card.
QStringList queryArguments();

// Lines of `nvidia-smi --query-gpu=name,utilization.gpu,memory.total --format=csv,noheader,nounits`;
// a line whose figures are not numbers ("[N/A]", "[Not Supported]") is left out.
QList<Reading> parseCsv(const QString& output);

// Runs the tool through the command runner; empty when it is missing, fails or times out.
QList<Reading> query();

}  // namespace NvidiaSmi
