// The program under test on its own Xvfb of 1920 × 1080, with the recording
// address handler, and what the tests read of it: its windows, their pixels
// and its exit status. Window coordinates below are the main window's own;
// the helpers add the window's place on the screen.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "e2e/support/child_process.h"
#include "e2e/support/url_recorder.h"
#include "e2e/support/x_client.h"
#include "e2e/support/xvfb_server.h"

namespace kz::e2e {

// Places in the main window (its own coordinates).
namespace main_window {
constexpr int kWidth = 880, kHeight = 720;
constexpr Box kBanner1{13, 59, 854, 168};  // tab control (11, 56) + box (2, 3), clipped at the control's edge
constexpr Box kBanner2{13, 260, 854, 168};
constexpr Box kBanner3{13, 462, 854, 168};
constexpr Box kNoticeText{127, 165, 624, 386};
constexpr Box kSiteLink{263, 624, 352, 24};
struct Point {
    int x, y;
};
constexpr Point kNext{591, 680};
constexpr Point kPrevious{484, 680};
constexpr Point kHeroTab{158, 680};
constexpr Point kSkinTab{269, 680};
constexpr Point kOtherTab{376, 680};
constexpr Point kRecordsTab{702, 680};
constexpr Point kContact{707, 15};
constexpr Point kMinimize{782, 15};
constexpr Point kClose{846, 15};
constexpr Point kHeroButton1{42 + 53, 232 + 11};
constexpr Point kBareBottomBar{50, 680};   // a bottom-bar cell with no label: the window itself
constexpr Point kTabControlEdge{12, 300};  // the tab control's frame column, covered by no unit
}  // namespace main_window

// One server of each kind per test program, started when a test first asks.
class SharedServers {
public:
    static SharedServers& get();
    XvfbServer& bare();
    XvfbServer& managed(WindowManager wm);

private:
    XvfbServer m_bare;
    XvfbServer m_openbox;
    XvfbServer m_icewm;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual XvfbServer& server() { return SharedServers::get().bare(); }

    // Starts the program and waits for its main window's first frame.
    void start_program();
    Box window_box();
    Capture capture_main();
    // A capture once two in a row agree, so no repaint is half done.
    Capture settled_capture();
    bool click(main_window::Point p);
    // Waits until the box of the main window differs from `before` in at least a tenth of its pixels.
    bool wait_for_change(const Capture& before, const Box& box, int timeout_ms = 3000);
    // Lets pending input settle, then tells whether the box is as `before`.
    bool unchanged_after_settling(const Capture& before, const Box& box);
    Window notice_window();
    // Clicks a hero button and waits for the notice window.
    Window open_notice();

    std::unique_ptr<XClient> m_client;
    UrlRecorder m_recorder;
    std::map<std::string, std::string> m_extra_environment;  // over the recorder's, for the program
    ChildProcess m_program;
    Window m_main = 0;
    std::string m_log;
};

// The program under each window manager in turn (TEST_P with a WindowManager).
class ManagedProgramTest : public ProgramTest, public ::testing::WithParamInterface<WindowManager> {
protected:
    XvfbServer& server() override { return SharedServers::get().managed(GetParam()); }
};

inline std::string window_manager_param_name(const ::testing::TestParamInfo<WindowManager>& info) {
    return window_manager_name(info.param);
}

}  // namespace kz::e2e
