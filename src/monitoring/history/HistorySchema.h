// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history's tables as every version of this program makes them: what a new history is given,
// and the only schema an unmarked database may hold to be taken for an earlier version's history.

namespace metrics_history {

inline constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS system_telemetry (\n"
    "    id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "    timestamp REAL NOT NULL,\n"
    "    cpu_percent REAL,\n"
    "    ram_used INTEGER,\n"
    "    ram_total INTEGER,\n"
    "    disk_used INTEGER,\n"
    "    disk_read_bps INTEGER,\n"
    "    disk_write_bps INTEGER,\n"
    "    download_bps INTEGER,\n"
    "    upload_bps INTEGER,\n"
    "    gpu_percent REAL,\n"
    "    battery_watts REAL,\n"
    "    top_app_name TEXT,\n"
    "    top_app_cpu REAL,\n"
    "    top_app_ram INTEGER\n"
    ");\n"
    "CREATE INDEX IF NOT EXISTS idx_telemetry_timestamp ON system_telemetry(timestamp);";

}  // namespace metrics_history
