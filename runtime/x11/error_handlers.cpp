// Protocol errors are printed (or counted inside a trap); a lost display is
// printed once, and its display's exit handler decides what follows.
#include "runtime/x11/error_handlers.h"

#include <cstdio>

namespace kz::x11 {
namespace {

int g_trap_depth = 0;
int g_trapped_errors = 0;

int on_protocol_error(Display* display, XErrorEvent* error) {
    if (g_trap_depth > 0) {
        ++g_trapped_errors;
        return 0;
    }
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "kestrow-zorvik: X protocol error: %s (request %d.%d, resource 0x%lx); carrying on\n", text,
                 error->request_code, error->minor_code, error->resourceid);
    return 0;
}

int on_io_error(Display* display) {
    const char* name = display ? DisplayString(display) : "";
    std::fprintf(stderr, "kestrow-zorvik: the connection to the X display \"%s\" was lost; ending\n", name);
    std::fflush(stderr);
    return 0;  // the display's exit handler decides what follows
}

}  // namespace

void install_error_handlers() {
    XSetErrorHandler(on_protocol_error);
    XSetIOErrorHandler(on_io_error);
}

ErrorTrap::ErrorTrap(Display* display) : m_display(display), m_errors_before(g_trapped_errors) {
    XSync(m_display, False);  // errors of earlier requests are not ours
    ++g_trap_depth;
}

ErrorTrap::~ErrorTrap() {
    XSync(m_display, False);
    --g_trap_depth;
}

int ErrorTrap::sync_and_count() {
    XSync(m_display, False);
    return g_trapped_errors - m_errors_before;
}

}  // namespace kz::x11
