/*
 * Forks and executes a program in a process group of its own and learns of its end by polling.
 * wait() is the one place that reaps the child and stores its status; the other methods go through
 * it or check that status, so a reaped child is not waited for again.
 */
#include "e2e/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace kz::e2e {

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                         const std::string& output) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    m_status.reset();
    m_killed = false;
    m_pid = fork();
    if (m_pid < 0) return false;
    if (m_pid == 0) {
        setpgid(0, 0);  // its own group, so stop() ends what it started too
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        int fd = open(output.empty() ? "/dev/null" : output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        execvp(args[0], args.data());
        // Reached only when the exec fails: start() has returned true all the same, and wait()
        // then reports 127.
        _exit(127);
    }
    // Set from both sides of the fork, so the group exists before stop() can signal it, whichever
    // process runs first.
    setpgid(m_pid, m_pid);
    return true;
}

bool ChildProcess::running() { return m_pid > 0 && !wait(0); }

std::optional<int> ChildProcess::wait(int timeout_ms) {
    if (m_status) return m_status;
    if (m_pid <= 0) return std::nullopt;
    double end = now_ms() + timeout_ms;
    for (;;) {
        int status = 0;
        pid_t r = waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) {
            m_killed = !WIFEXITED(status);
            // SIGKILL (9) gives 137; m_killed tells a death by SIGTERM from a plain exit with 143.
            m_status = m_killed ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
            return m_status;
        }
        if (r < 0 || now_ms() >= end) return std::nullopt;
        pause_ms(2);
    }
}

// After reaping, the pid may belong to another process, so a stored status blocks the signal.
bool ChildProcess::send_signal(int number) { return m_pid > 0 && !m_status && kill(m_pid, number) == 0; }

void ChildProcess::stop() {
    if (m_pid <= 0) return;
    if (!wait(0)) {
        kill(-m_pid, SIGTERM);
        if (!wait(2000)) {
            kill(-m_pid, SIGKILL);
            wait(2000);
        }
    }
    kill(-m_pid, SIGKILL);  // anything the process left in its group
    // m_status stays, so wait() still answers after stop().
    m_pid = -1;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

double now_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace kz::e2e
