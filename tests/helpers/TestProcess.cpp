// SPDX-License-Identifier: GPL-3.0-or-later
// A test helper: a process of its own that the vitals' tests find, group, quit and stop through the
// real engine. It holds MB megabytes of memory of its own, with --listen listens on a loopback port
// the kernel picks, and notes each termination signal in FILE ("TERM" on a line): it then ends, or
// with --ignore-term runs on (a server that does not stop when asked). It prints "ready PORT PID"
// once set up (PORT 0 without --listen).
// Usage: hsaudit FILE MB [--listen] [--ignore-term]

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* g_file = nullptr;
volatile sig_atomic_t g_ignoreTerm = 0;
char* volatile g_held = nullptr;  // kept where the compiler cannot drop it

void onTerm(int) {
    const int fd = ::open(g_file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const char line[] = "TERM\n";
        (void)!::write(fd, line, sizeof line - 1);
        ::close(fd);
    }
    if (!g_ignoreTerm) ::_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    g_file = argv[1];
    const long megabytes = std::strtol(argv[2], nullptr, 10);
    bool listen = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--listen") == 0) listen = true;
        if (std::strcmp(argv[i], "--ignore-term") == 0) g_ignoreTerm = 1;
    }
    struct sigaction action {};
    action.sa_handler = onTerm;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);

    // Memory of its own, touched so that it is resident.
    const size_t bytes = size_t(megabytes > 0 ? megabytes : 0) * 1000 * 1000;
    g_held = static_cast<char*>(std::malloc(bytes ? bytes : 1));
    if (!g_held) return 3;
    std::memset(g_held, 0x5a, bytes);

    int port = 0;
    if (listen) {
        const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (sock < 0 || ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(sock, 4) != 0)
            return 4;
        socklen_t length = sizeof address;
        ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    std::printf("ready %d %d\n", port, int(::getpid()));
    std::fflush(stdout);
    for (;;) ::pause();
}
