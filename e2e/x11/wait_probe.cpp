// A minimal program on the X11 backend: one 200 × 100 window at (40, 40),
// painted grey, that waits for events until it is asked to close. It prints
// "ready" once the window is shown. The tests use it to see how the backend
// ends when the display goes away: the message once, DisplayLost, status 1.
#include <cstdio>
#include <vector>

#include "runtime/x11/x11_platform.h"

int main() {
    std::string error;
    auto platform = kz::open_x11_platform(&error);
    if (!platform) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    kz::TopLevelParams params{40, 40, 200, 100, "probe"};
    kz::NativeWindow w = platform->create_window(params);
    std::vector<uint32_t> pixels(200 * 100, 0xff808080);
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
    platform->show_window(w, true);
    platform->present(w, {0, 0, 200, 100}, bytes, 800);
    std::printf("ready\n");
    std::fflush(stdout);
    kz::PlatformEvent event;
    while (platform->next_event(event, true)) {
        if (event.kind == kz::PlatformEvent::Kind::Expose) platform->present(w, event.area, bytes, 800);
        if (event.kind == kz::PlatformEvent::Kind::CloseRequest) return 0;
        if (event.kind == kz::PlatformEvent::Kind::DisplayLost) return 1;
    }
    return 0;
}
