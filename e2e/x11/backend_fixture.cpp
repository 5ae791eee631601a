/*
 * Keeps up to three X servers for the whole test program and gives each test a fresh client and
 * backend on one of them. open_on() makes both connections, and show_window() creates a window and
 * paints it from m_surface. wait_event() and drain() pump the backend's events and answer
 * exposures from that same surface. There is one surface, so only the window shown last is
 * repainted.
 */
#include "e2e/x11/backend_fixture.h"

#include <cstdlib>

#include "e2e/support/child_process.h"

namespace kz::e2e {

SharedDesktops& SharedDesktops::get() {
    static SharedDesktops* desktops = [] {
        auto* d = new SharedDesktops;  // lives until the process ends; the servers stop at exit
        for (const auto& [name, value] : d->recorder.environment()) setenv(name.c_str(), value.c_str(), 1);
        std::atexit([] {
            get().m_openbox.stop();
            get().m_icewm.stop();
            get().m_bare.stop();
        });
        return d;
    }();
    return *desktops;
}

// An empty display name means the server is not running yet. start() sets the name only on
// success, so after a failure the next caller tries again.
XvfbServer& SharedDesktops::bare() {
    if (m_bare.display().empty() && !m_bare.start()) std::fprintf(stderr, "cannot start Xvfb\n");
    return m_bare;
}

// The window managers read their own configuration from the usual places,
// not the recorder's XDG folders.
XvfbServer& SharedDesktops::managed(WindowManager wm) {
    XvfbServer& server = wm == WindowManager::IceWM ? m_icewm : m_openbox;
    if (server.display().empty()) {
        // Child processes inherit the environment as it is when they are forked, so the variables
        // are taken out before the start and put back after it.
        for (const auto& [name, value] : recorder.environment()) unsetenv(name.c_str());
        if (!server.start() || !server.start_window_manager(wm))
            std::fprintf(stderr, "cannot start Xvfb with %s\n", window_manager_name(wm));
        for (const auto& [name, value] : recorder.environment()) setenv(name.c_str(), value.c_str(), 1);
    }
    return server;
}

void BackendTest::open_on(XvfbServer& server, x11::X11Options options) {
    m_backend.reset();
    setenv("DISPLAY", server.display().c_str(), 1);
    m_client = std::make_unique<XClient>(server.display());
    std::string error;
    m_backend = x11::X11Backend::open(options, &error);  // after the client, so its error handlers win
    // A fatal failure returns from this function only, but as SetUp() calls it, gtest then skips
    // the test body.
    ASSERT_TRUE(m_backend) << error;
}

void BackendTest::SetUp() { open_on(SharedDesktops::get().bare()); }

void ManagedBackendTest::SetUp() { open_on(SharedDesktops::get().managed(GetParam())); }

void BackendTest::TearDown() {
    m_backend.reset();
    m_client.reset();
}

// Fills the area in m_surface, then presents it. In a surface 400 wide, pixel (3, 2) is at index 2
// × 400 + 3 = 803, and a row takes 1600 bytes. Nothing clips the area, so it must lie inside the
// surface that show_window() sized.
void BackendTest::paint(NativeWindow w, uint32_t argb, Rect area) {
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) m_surface[static_cast<size_t>(y) * m_surface_width + x] = argb;
    m_backend->present(w, area, reinterpret_cast<const uint8_t*>(m_surface.data()), m_surface_width * 4);
}

NativeWindow BackendTest::show_window(int x, int y, int w, int h, uint32_t argb) {
    TopLevelParams params{x, y, w, h, "test window"};
    NativeWindow window = m_backend->create_window(params);
    // The surface is ready before the window is mapped, because wait_event() below already
    // repaints from it.
    m_surface.assign(static_cast<size_t>(w) * h, argb);
    m_surface_width = w;
    m_surface_window = window;
    m_backend->show_window(window, true);
    wait_until([&] { return m_client->viewable(window); }, 3000);
    // The first paint after the map: the server has exposed the window by now.
    wait_event([&](const PlatformEvent& e) { return e.kind == PlatformEvent::Kind::Expose; }, 1000);
    paint(window, argb, {0, 0, w, h});
    drain(20);
    // Tests read the screen through another connection, so the server must have handled the
    // backend's drawing before this returns.
    XSync(m_backend->display(), False);
    return window;
}

// As the core does: an exposed area is presented again from the surface.
void BackendTest::repaint(const PlatformEvent& e) {
    if (e.kind == PlatformEvent::Kind::Expose && e.window == m_surface_window)
        m_backend->present(e.window, e.area, reinterpret_cast<const uint8_t*>(m_surface.data()), m_surface_width * 4);
}

// Events that do not match are repainted if need be and then dropped, so waits must follow the
// order in which events arrive. Those behind the match stay queued for the next call.
std::optional<PlatformEvent> BackendTest::wait_event(const std::function<bool(const PlatformEvent&)>& wanted,
                                                     int timeout_ms) {
    std::optional<PlatformEvent> found;
    wait_until(
        [&] {
            PlatformEvent e;
            while (m_backend->next_event(e, false))
                if (repaint(e), wanted(e)) {
                    found = e;
                    return true;
                }
            return false;
        },
        timeout_ms);
    return found;
}

std::vector<PlatformEvent> BackendTest::drain(int ms) {
    std::vector<PlatformEvent> events;
    double end = now_ms() + ms;
    // The queue is emptied at least once, even when ms is 0.
    do {
        PlatformEvent e;
        while (m_backend->next_event(e, false)) {
            repaint(e);
            events.push_back(e);
        }
        pause_ms(2);
    } while (now_ms() < end);
    return events;
}

// The button is still down on return, so the caller has to release it. The move starts from the
// coordinates in the press event, not from the arguments.
bool BackendTest::press_and_begin_move(NativeWindow w, int root_x, int root_y) {
    if (!m_client->move_pointer(root_x, root_y) || !m_client->button_down()) return false;
    auto press = wait_event([](const PlatformEvent& e) { return e.kind == PlatformEvent::Kind::ButtonPress; });
    if (!press) return false;
    m_backend->begin_move(w, press->root_x, press->root_y);
    return true;
}

}  // namespace kz::e2e
