// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts the files and folders this test program opens (open and openat in all their forms), on
// every thread: what a walk costs is checked in opens, which do not depend on the machine's speed.
// Linking this in puts the counting functions in front of the C library's for the whole program.

namespace opencount {

// How many opens were asked for since the program started (those that failed included).
long long opened();

// The opens asked for while it lives.
class Counting {
public:
    Counting() : m_from(opened()) {}
    long long opens() const { return opened() - m_from; }

private:
    long long m_from;
};

}  // namespace opencount
