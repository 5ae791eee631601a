/*
 * Forks an Xvfb process, learns from a pipe which display number it took, and can run a window
 * manager on that display. start() has to succeed first, because start_window_manager() connects
 * to the display name it stores. Readiness is judged in two stages: a property on the root window,
 * then a probe window that becomes viewable. stop() ends the window manager before the server it
 * is connected to.
 */
#include "e2e/support/xvfb_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace kz::e2e {
namespace {

// Reads one byte at a time and returns the digits only once the newline has come, so "12\n" gives
// "12". End of file, a read error or the timeout gives an empty string, even after some digits.
// The 50 ms polls let the deadline be checked while the server is silent.
std::string read_display_number(int fd, int timeout_ms) {
    std::string number;
    double end = now_ms() + timeout_ms;
    while (now_ms() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char c = 0;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return number;
        number += c;
    }
    return {};
}

}  // namespace

XvfbServer::~XvfbServer() { stop(); }

const char* window_manager_name(WindowManager wm) { return wm == WindowManager::IceWM ? "icewm" : "openbox"; }

bool XvfbServer::start(int width, int height, const std::vector<std::string>& extra, int depth) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return false;
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    std::string fd_text = std::to_string(pipe_fds[1]);
    std::vector<std::string> argv{"Xvfb", "-displayfd", fd_text, "-screen", "0",
                                  screen, "-nolisten",  "tcp",   "-noreset"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    m_pid = fork();
    if (m_pid == 0) {
        close(pipe_fds[0]);
        // In a process group of its own, the server is not hit by a Ctrl+C typed at the test
        // program's terminal.
        setpgid(0, 0);
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        dup2(null_fd, 2);
        execvp("Xvfb", args.data());
        // _exit skips the exit handlers and buffered output the child has copied from the test
        // program.
        _exit(127);
    }
    // With the parent's copy of the write end closed, an Xvfb that dies early shows as end of file
    // at once instead of using up the 10 seconds.
    close(pipe_fds[1]);
    std::string number = m_pid > 0 ? read_display_number(pipe_fds[0], 10000) : "";
    close(pipe_fds[0]);
    if (number.empty()) {
        stop();
        return false;
    }
    m_display = ":" + number;
    return true;
}

// A window manager announces itself before it manages windows, and a window
// mapped while it is still starting may be passed over. A throwaway window,
// mapped again until it becomes viewable, shows that it is ready. icewm reads
// its settings from an empty folder of its own, so the user's do not count.
bool XvfbServer::start_window_manager(WindowManager wm) {
    bool started = false;
    if (wm == WindowManager::Openbox) {
        started = m_window_manager.start({"openbox", "--sm-disable"}, {{"DISPLAY", m_display}});
    } else {
        char pattern[] = "/tmp/kz-icewm-XXXXXX";
        // mkdtemp fills in the X's in place, so pattern then holds the real folder name. The
        // "/tmp" fallback is told apart in stop_window_manager() and is not deleted.
        m_wm_home = mkdtemp(pattern) ? pattern : "/tmp";
        started = m_window_manager.start({"icewm"}, {{"DISPLAY", m_display}, {"ICEWM_PRIVCFG", m_wm_home}});
    }
    if (!started) return false;
    if (!wait_until([&] { return window_manager_running(m_display); }, 10000)) return false;
    Display* d = XOpenDisplay(m_display.c_str());
    if (!d) return false;
    Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    double next_map = 0;
    bool managed = wait_until(
        [&] {
            XWindowAttributes a{};
            if (XGetWindowAttributes(d, probe, &a) && a.map_state == IsViewable) return true;
            // next_map starts at 0, so the first pass maps at once and later ones at least 250 ms
            // apart. Mapping a window that is already mapped does nothing, hence the unmap before
            // it.
            if (now_ms() >= next_map) {
                XUnmapWindow(d, probe);
                XMapWindow(d, probe);
                XSync(d, False);
                next_map = now_ms() + 250;
            }
            return false;
        },
        15000);
    XDestroyWindow(d, probe);
    XCloseDisplay(d);
    return managed;
}

void XvfbServer::stop_window_manager() {
    m_window_manager.stop();
    if (!m_wm_home.empty() && m_wm_home != "/tmp") {
        std::error_code ignored;
        std::filesystem::remove_all(m_wm_home, ignored);
    }
    m_wm_home.clear();
}

void XvfbServer::stop() {
    stop_window_manager();
    // A pid of -1 must not reach kill(), which would take it as every process it may signal. This
    // also makes a second stop() harmless.
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    // Allows about 2 seconds (400 × 5 ms) for SIGTERM to work. If the loop has reaped the child,
    // the waitpid below returns -1 rather than 0, so no SIGKILL goes to a pid that is no longer
    // ours.
    for (int i = 0; i < 400 && waitpid(m_pid, &status, WNOHANG) == 0; ++i) pause_ms(5);
    if (waitpid(m_pid, &status, WNOHANG) == 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
    }
    m_pid = -1;
}

bool window_manager_running(const std::string& display) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Reading a property that does not exist also returns Success, with no items, so the item
    // count decides.
    bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                                    &after, &data) == Success &&
                 items == 1;
    if (data) XFree(data);
    XCloseDisplay(d);
    return found;
}

}  // namespace kz::e2e
