// A private X server for one test program: Xvfb on the first free display
// (it names the display itself through -displayfd), and optionally openbox
// as its window manager.
#pragma once

#include <sys/types.h>

#include <string>

#include "e2e/support/child_process.h"

namespace kz::e2e {

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts the server with one screen of `width` × `height` × 24. The extra
    // arguments go to Xvfb as they stand (for example "-extension", "MIT-SHM").
    bool start(int width = 1920, int height = 1080, const std::vector<std::string>& extra = {});
    // Starts openbox and waits until it manages the screen.
    bool start_window_manager();
    void stop_window_manager();
    void stop();

    const std::string& display() const { return m_display; }  // ":N"
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    std::string m_display;
    ChildProcess m_window_manager;
};

// Whether a window manager has announced itself on the root of `display`.
bool window_manager_running(const std::string& display);

}  // namespace kz::e2e
