// A program the tests start and end: spawned directly (no shell) with extra
// environment variables, its standard output and error kept in files.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kz::e2e {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0] (a path, or a name looked up in PATH). `output` names the
    // file that takes standard output and error; empty discards them.
    bool start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
               const std::string& output = {});
    bool running();
    // The exit status (or 128 + signal), waiting at most `timeout_ms`.
    std::optional<int> wait(int timeout_ms);
    // Whether the process that ended was killed by a signal rather than exiting.
    bool killed_by_signal() const { return m_killed; }
    // Sends `number` to the process itself (not its group).
    bool send_signal(int number);
    // Ends the process (SIGTERM, then SIGKILL) and reaps it.
    void stop();
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
    bool m_killed = false;
};

// Reads a whole file; empty when it does not exist.
std::string read_file(const std::string& path);

// Polls `done` every few milliseconds until it holds or `timeout_ms` passes.
template <class Predicate>
bool wait_until(Predicate done, int timeout_ms);

// Sleeps for `ms` milliseconds.
void pause_ms(int ms);

// Milliseconds on a monotonic clock.
double now_ms();

template <class Predicate>
bool wait_until(Predicate done, int timeout_ms) {
    double end = now_ms() + timeout_ms;
    for (;;) {
        if (done()) return true;
        if (now_ms() > end) return false;
        pause_ms(5);
    }
}

}  // namespace kz::e2e
