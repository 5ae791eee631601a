/*
 * Runs the program on a virtual X server and lets tests click it and compare captures of its
 * window. The servers start on first use and are shared across tests, while SetUp makes a fresh
 * client and program process and TearDown stops that process. The capture and click helpers depend
 * on m_main, which start_program sets once the window appears.
 */
#include "e2e/program/program_fixture.h"

#include <unistd.h>

#include <cstdlib>

namespace kz::e2e {

SharedServers& SharedServers::get() {
    static SharedServers* servers = [] {
        auto* s = new SharedServers;  // lives until the process ends; the servers stop at exit
        std::atexit([] {
            get().m_openbox.stop();
            get().m_icewm.stop();
            get().m_bare.stop();
        });
        return s;
    }();
    return *servers;
}

XvfbServer& SharedServers::bare() {
    if (m_bare.display().empty() && !m_bare.start(1920, 1080)) std::fprintf(stderr, "cannot start Xvfb\n");
    return m_bare;
}

XvfbServer& SharedServers::managed(WindowManager wm) {
    XvfbServer& server = wm == WindowManager::IceWM ? m_icewm : m_openbox;
    if (server.display().empty() && (!server.start(1920, 1080) || !server.start_window_manager(wm)))
        std::fprintf(stderr, "cannot start Xvfb with %s\n", window_manager_name(wm));
    return server;
}

void ProgramTest::SetUp() {
    m_client = std::make_unique<XClient>(server().display());
    ASSERT_TRUE(m_client->ok());
    m_log = m_recorder.root() + "/program.log";
    start_program();
}

void ProgramTest::TearDown() {
    m_program.stop();
    if (HasFailure() && !m_log.empty()) std::fprintf(stderr, "program output:\n%s\n", read_file(m_log).c_str());
}

void ProgramTest::start_program() {
    auto env = m_recorder.environment();
    env["DISPLAY"] = server().display();
    // Applied last, so a test's own variables override the recorder's and even DISPLAY.
    for (const auto& [name, value] : m_extra_environment) env[name] = value;
    ASSERT_TRUE(m_program.start({KZ_PROGRAM}, env, m_log));
    ASSERT_TRUE(
        wait_until([&] { return (m_main = m_client->find_window("kestrow-zorvik", "Z o r v i k")) != 0; }, 10000))
        << "no main window";
    // The first frame: the grey frame and the black outline of the top bar are painted.
    ASSERT_TRUE(wait_until(
        [&] {
            // Thresholds leave room for other colours: over 800 of the top row's 880 pixels must
            // be near grey, and over 450 of 500 in the row below near black.
            Capture c = capture_main();
            return c.count_near({0, 0, 880, 1}, {91, 90, 88}, 16) > 800 &&
                   c.count_near({100, 1, 500, 1}, {0, 0, 0}, 24) > 450;
        },
        10000))
        << "the main window shows no background";
}

Box ProgramTest::window_box() {
    auto g = m_client->geometry(m_main);
    return g ? *g : Box{};
}

Capture ProgramTest::capture_main() { return m_client->capture_window(m_main); }

// Two equal captures 20 ms apart count as settled; after 100 tries the latest capture is returned
// even if still changing.
Capture ProgramTest::settled_capture() {
    Capture last = capture_main();
    for (int i = 0; i < 100; ++i) {
        pause_ms(20);
        Capture next = capture_main();
        if (next.pixels == last.pixels) return next;
        last = std::move(next);
    }
    return last;
}

bool ProgramTest::click(main_window::Point p) {
    Box w = window_box();
    return m_client->click(w.x + p.x, w.y + p.y);
}

// More than a tenth of the box must differ: for 100 x 50, at least 501 pixels.
bool ProgramTest::wait_for_change(const Capture& before, const Box& box, int timeout_ms) {
    return wait_until([&] { return capture_main().count_different(before, box) > box.w * box.h / 10; }, timeout_ms);
}

bool ProgramTest::unchanged_after_settling(const Capture& before, const Box& box) {
    pause_ms(300);
    return capture_main().count_different(before, box) == 0;
}

// Returns 0 when the click fails or no second window appears within 5 s.
Window ProgramTest::open_notice() {
    Window notice = 0;
    if (!click(main_window::kHeroButton1)) return 0;
    wait_until([&] { return (notice = notice_window()) != 0; }, 5000);
    return notice;
}

// Any window of this instance other than m_main counts as the notice, so m_main must already be
// set.
Window ProgramTest::notice_window() {
    for (Window w : m_client->find_windows("kestrow-zorvik"))
        if (w != m_main) return w;
    return 0;
}

}  // namespace kz::e2e
