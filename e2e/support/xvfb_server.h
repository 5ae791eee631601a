// A private X server for one test program: Xvfb on the first free display
// (it names the display itself through -displayfd), and optionally a window
// manager: openbox, or icewm as a second stacking window manager that runs
// on a bare server.
#pragma once

#include <sys/types.h>

#include <string>

#include "e2e/support/child_process.h"

namespace kz::e2e {

enum class WindowManager { Openbox, IceWM };

// "openbox" or "icewm", for test names.
const char* window_manager_name(WindowManager wm);

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server with one screen of `width` × `height` × `depth`. The
    // extra arguments go to Xvfb as they stand (for example "-extension", "MIT-SHM").
    bool start(int width = 1920, int height = 1080, const std::vector<std::string>& extra = {}, int depth = 24);
    // Starts the window manager and waits until it manages the screen.
    bool start_window_manager(WindowManager wm = WindowManager::Openbox);
    void stop_window_manager();
    void stop();

    const std::string& display() const { return m_display; }  // ":N"
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    std::string m_display;
    ChildProcess m_window_manager;
    std::string m_wm_home;  // icewm's own settings folder, empty
};

// Whether a window manager has announced itself on the root of `display`.
bool window_manager_running(const std::string& display);

}  // namespace kz::e2e
