// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// dpkg's log of what it did, with the older logs that logrotate keeps beside it: a program removed
// before the month's rotation is still found there.

#include <QByteArray>
#include <QString>

namespace platform::apps {

// How many rotated logs are read besides the current one: Debian rotates dpkg's log monthly and
// keeps twelve.
constexpr int kOlderPackageLogs = 12;  // not a cut: logrotate keeps no more of them
// How many bytes all the logs may hold together once unpacked; older logs past it are left unread.
constexpr qint64 kPackageLogBytesLimit = 64 << 20;  // not a cut: a year of a desktop's logs is a few megabytes

// The log at `currentLog` (`/var/log/dpkg.log`) and the rotated ones beside it (`dpkg.log.1`, then
// `dpkg.log.2.gz` and on, compressed or not), oldest first, as one text whose lines are in the
// order dpkg wrote them. Each is read through the bounded reader; a missing, unreadable or damaged
// one is passed over.
QByteArray readPackageLogs(const QString& currentLog);

}  // namespace platform::apps
