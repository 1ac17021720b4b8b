// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bounded way to put the machine's memory under brief pressure: zero-filled buffers that are
// really taken from the system, and handing freed memory back.

#include <QByteArray>

namespace platform::machine {

// Reads `bytes` bytes from the zero device into a fresh buffer, so that every page of it is
// really taken from the system. An empty buffer when the device cannot be read.
QByteArray readZeroedMemory(qint64 bytes);

// Hands memory this program freed back to the system.
void returnFreedMemory();

}  // namespace platform::machine
