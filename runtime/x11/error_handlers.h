// What the backend does when the X server reports a problem.
//
// Xlib has one process-wide handler for protocol errors and one for a lost
// connection. A protocol error is printed on standard error and the program
// carries on; inside an ErrorTrap (a request that may fail by design, such as
// giving the focus to a window that is not yet viewable) it is only counted.
// A lost connection is printed once on standard error; then the display's
// exit handler runs (libX11 1.8's XSetIOErrorExitHandler): the backend's
// marks the desktop as gone and returns, so that the runtime ends through its
// own path; a display without one ends the process with status 1, as Xlib's
// default does.
#pragma once

#include "runtime/x11/xlib.h"

namespace kz::x11 {

// Installs both handlers; safe to call more than once.
void install_error_handlers();

// Counts the protocol errors of the requests made while it lives. Call
// `sync_and_count` to flush the requests and read the count.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    int sync_and_count();

private:
    Display* m_display = nullptr;
    int m_errors_before = 0;
};

}  // namespace kz::x11
