// Fixtures for the backend tests: a shared Xvfb without a window manager, a
// second one with openbox, the backend opened on one of them, and helpers to
// pump its events.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "e2e/support/url_recorder.h"
#include "e2e/support/x_client.h"
#include "e2e/support/xvfb_server.h"
#include "runtime/x11/x11_backend.h"

namespace kz::e2e {

// The servers and the recording handler live for the whole test program, so
// GIO sees one configuration from its first use. Each server starts when a
// test first asks for it.
class SharedDesktops {
public:
    static SharedDesktops& get();
    XvfbServer& bare();
    XvfbServer& managed(WindowManager wm);
    UrlRecorder recorder;

private:
    XvfbServer m_bare;
    XvfbServer m_openbox;
    XvfbServer m_icewm;
};

class BackendTest : public ::testing::Test {
protected:
    void open_on(XvfbServer& server, x11::X11Options options = {});
    void SetUp() override;
    void TearDown() override;

    // A window of `w` × `h` at (x, y), shown and activated, painted `argb`.
    NativeWindow show_window(int x, int y, int w, int h, uint32_t argb = 0xff336699);
    void paint(NativeWindow w, uint32_t argb, Rect area);
    // Takes events until one satisfies `wanted` (returned) or the time is up.
    std::optional<PlatformEvent> wait_event(const std::function<bool(const PlatformEvent&)>& wanted,
                                            int timeout_ms = 3000);
    // Every event that arrives within `ms` milliseconds.
    std::vector<PlatformEvent> drain(int ms);
    void repaint(const PlatformEvent& e);
    // Presses the left button at (root_x, root_y) and, once the press has
    // arrived, asks the backend to move `w` from where it was made; false
    // when any step fails.
    bool press_and_begin_move(NativeWindow w, int root_x, int root_y);

    std::unique_ptr<XClient> m_client;
    std::unique_ptr<x11::X11Backend> m_backend;
    std::vector<uint32_t> m_surface;
    int m_surface_width = 0;
    NativeWindow m_surface_window = 0;
};

// The backend under each window manager in turn (TEST_P with a WindowManager).
class ManagedBackendTest : public BackendTest, public ::testing::WithParamInterface<WindowManager> {
protected:
    void SetUp() override;
};

inline std::string window_manager_param_name(const ::testing::TestParamInfo<WindowManager>& info) {
    return window_manager_name(info.param);
}

}  // namespace kz::e2e
