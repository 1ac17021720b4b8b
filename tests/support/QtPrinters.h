// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readable failure messages for Qt strings and byte arrays: GoogleTest finds these by the argument's
// namespace, so they sit in the global one beside Qt's own types.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << '[' << list.join(", ").toStdString() << ']'; }
