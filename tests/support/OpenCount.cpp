// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/OpenCount.h"

#include <atomic>
#include <cstdarg>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// One count for every thread; relaxed order is enough because only the total is read, never its
// order against other memory.
std::atomic<long long> g_opened{0};

// The open itself, as the C library makes it.
int openedAt(int folder, const char* path, int flags, mode_t mode) {
    g_opened.fetch_add(1, std::memory_order_relaxed);
    // Goes straight to the openat system call: calling open or openat here would land back in the
    // functions below and count forever.
    return int(::syscall(SYS_openat, folder, path, flags, mode));
}

// O_TMPFILE contains the O_DIRECTORY bits, so its whole mask is compared; a plain O_DIRECTORY open
// would otherwise be read as carrying a mode.
bool takesMode(int flags) { return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; }

}  // namespace

namespace opencount {

long long opened() { return g_opened.load(std::memory_order_relaxed); }

}  // namespace opencount

// The C library's entry points, taken in front of it for this program.
extern "C" {

// For open(path, O_CREAT | O_WRONLY, 0644) the mode 0644 is read as the third argument; without
// O_CREAT or O_TMPFILE there is none to read and mode stays 0.
int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (takesMode(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        // A mode_t passed through "..." arrives promoted to int, so it is read back as int.
        mode = mode_t(va_arg(arguments, int));
        va_end(arguments);
    }
    return openedAt(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (takesMode(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = mode_t(va_arg(arguments, int));
        va_end(arguments);
    }
    return openedAt(AT_FDCWD, path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (takesMode(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = mode_t(va_arg(arguments, int));
        va_end(arguments);
    }
    return openedAt(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (takesMode(flags)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = mode_t(va_arg(arguments, int));
        va_end(arguments);
    }
    return openedAt(folder, path, flags, mode);
}

// These forms take no mode argument, so 0 is passed on.
int __open_2(const char* path, int flags) { return openedAt(AT_FDCWD, path, flags, 0); }
int __open64_2(const char* path, int flags) { return openedAt(AT_FDCWD, path, flags, 0); }
int __openat_2(int folder, const char* path, int flags) { return openedAt(folder, path, flags, 0); }
int __openat64_2(int folder, const char* path, int flags) { return openedAt(folder, path, flags, 0); }

}  // extern "C"
