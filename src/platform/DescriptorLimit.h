// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The number of files this process may hold open: raised at start toward what the system allows,
// and the one line said when even that is too few to start.

#include <QByteArray>
#include <QtGlobal>

namespace platform {

// Fewer descriptors than this and the start itself fails: the toolkit's event loop, the display
// connection, the fonts and the session bus take them before any window shows, and GLib aborts
// when it finds none left.
constexpr quint64 kDescriptorsToStart = 256;

// Raises this process's soft limit of open descriptors to its hard limit, once (a session started
// with a low `ulimit -n`; a walk of a wide tree holds many folders open). Returns the soft limit in
// force afterwards (a very large number when unlimited).
quint64 raiseDescriptorLimit();

// The line said on standard error when `limit` is too few to start, naming it and what is needed;
// empty when it is enough.
QByteArray descriptorShortageLine(quint64 limit);

}  // namespace platform
