// The self-pipe behind SignalWake.
#include "runtime/core/signal_wake.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

namespace kz::core {
namespace {

// Turns three signals into bytes on a pipe. The constructor makes the pipe, publishes its writing
// end in g_write_fd and only then installs on_signal; the destructor goes the other way round.
// g_previous runs parallel to kSignals, entry for entry.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t g_write_fd = -1;
struct sigaction g_previous[std::size(kSignals)];

void on_signal(int number) {
    // The write may change errno, which the interrupted code could be about to read.
    int saved = errno;
    unsigned char byte = static_cast<unsigned char>(number);
    if (g_write_fd >= 0) {
        ssize_t ignored = write(g_write_fd, &byte, 1);
        (void)ignored;
    }
    errno = saved;
}

}  // namespace

SignalWake::SignalWake() {
    int fds[2];
    // Non-blocking matters at both ends: the handler cannot hang on a full pipe, and take()
    // returns 0 on an empty one.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    m_read = fds[0];
    m_write = fds[1];
    g_write_fd = m_write;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &g_previous[i]);
}

SignalWake::~SignalWake() {
    if (m_read < 0) return;
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
    g_write_fd = -1;
    close(m_read);
    close(m_write);
}

int SignalWake::take() {
    unsigned char byte = 0;
    if (m_read < 0 || read(m_read, &byte, 1) != 1) return 0;
    return byte;
}

}  // namespace kz::core
