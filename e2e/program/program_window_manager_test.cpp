// The program under a window manager, each test under openbox and under
// icewm: it keeps its place without decorations; minimizing and restoring
// bring back the same page, banners and region; the modal notice window
// stays on top and keeps the keyboard whatever the user clicks on the main
// window; a quick click on the bar moves nothing; a hovered link box takes no
// clicks meant for a window over it; windows destroyed by another program.
#include "e2e/program/program_fixture.h"

// Xlib after gtest: its macros (None, Bool) clash with gtest's names.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <signal.h>

namespace kz::e2e {
namespace {

namespace mw = main_window;

long region_area(Display* d, Window w) {
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(d, w, ShapeBounding, &count, &ordering);
    long area = 0;
    for (int i = 0; i < count; ++i) area += static_cast<long>(rects[i].width) * rects[i].height;
    if (rects) XFree(rects);
    return area;
}

TEST_P(ManagedProgramTest, MinimizeAndRestoreKeepPageBannersAndRegion) {
    Box w = window_box();
    EXPECT_EQ(w.x, 520);
    EXPECT_EQ(w.y, 180);
    Capture hero_one = settled_capture();
    ASSERT_TRUE(click(mw::kSkinTab));
    ASSERT_TRUE(wait_for_change(hero_one, mw::kBanner1));
    Capture skin_one = settled_capture();
    ASSERT_TRUE(click(mw::kNext));
    ASSERT_TRUE(wait_for_change(skin_one, mw::kBanner1));
    Capture before = settled_capture();
    long area = region_area(m_client->display(), m_main);
    EXPECT_EQ(area, 880L * 720);

    ASSERT_TRUE(click(mw::kMinimize));
    ASSERT_TRUE(wait_until([&] { return !m_client->viewable(m_main); }, 3000)) << "not minimized";
    ASSERT_TRUE(m_client->xdotool({"windowactivate", std::to_string(m_main)}));
    ASSERT_TRUE(wait_until([&] { return m_client->viewable(m_main); }, 3000)) << "not restored";
    ASSERT_TRUE(wait_until(
        [&] {
            return capture_main().count_different(before, {0, 0, 880, 720}) == 0;
        },
        3000))
        << capture_main().count_different(before, {0, 0, 880, 720}) << " pixels differ after restoring";
    EXPECT_EQ(region_area(m_client->display(), m_main), area);
    EXPECT_EQ(window_box().x, 520);
    EXPECT_EQ(window_box().y, 180);
}

TEST_P(ManagedProgramTest, NoticeStaysOnTopWithTheKeyboardWhateverIsClickedOnTheMainWindow) {
    Capture before = settled_capture();
    Window notice = open_notice();
    ASSERT_NE(notice, 0u);
    auto on_top_with_focus = [&] {
        return m_client->stacked_above(notice, m_main) && m_client->input_focus() == notice;
    };
    ASSERT_TRUE(wait_until(on_top_with_focus, 3000)) << "the notice window opened without the focus";
    constexpr mw::Point kBannerMiddle{mw::kBanner1.x + mw::kBanner1.w / 2, mw::kBanner1.y + mw::kBanner1.h / 2};
    for (mw::Point p : {mw::kBareBottomBar, mw::kNext, kBannerMiddle, mw::kClose}) {
        ASSERT_TRUE(click(p));
        pause_ms(150);
        EXPECT_TRUE(wait_until(on_top_with_focus, 2000)) << "after a click at " << p.x << "," << p.y;
        EXPECT_TRUE(m_program.running());
    }
    EXPECT_TRUE(unchanged_after_settling(before, mw::kBanner1));
    ASSERT_TRUE(m_client->key("Escape"));
    ASSERT_TRUE(wait_until([&] { return notice_window() == 0; }, 3000)) << "Esc did not close the notice window";
    ASSERT_TRUE(click(mw::kNext));
    EXPECT_TRUE(wait_for_change(before, mw::kBanner1));
}

TEST_P(ManagedProgramTest, QuickClickOnTheBarMovesNothingAndTheNextClickActs) {
    Box start = window_box();
    Capture before = settled_capture();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(m_client->move_pointer(start.x + mw::kBareBottomBar.x, start.y + mw::kBareBottomBar.y));
        ASSERT_TRUE(m_client->xdotool({"click", "1"}));  // press and release back to back
        pause_ms(100);
        ASSERT_TRUE(m_client->move_pointer(start.x + 300, start.y + 400));
        pause_ms(150);
        EXPECT_EQ(window_box().x, start.x) << "click " << i;
        EXPECT_EQ(window_box().y, start.y) << "click " << i;
    }
    ASSERT_TRUE(click(mw::kNext));
    EXPECT_TRUE(wait_for_change(before, mw::kBanner1, 1500)) << "the first click on a label after the bar was spent";
}

TEST_P(ManagedProgramTest, ClickOnAWindowOverAHoveredLinkBoxOpensNothing) {
    Box w = window_box();
    constexpr mw::Point kTopSiteLink{477, 18};
    Box link{w.x + kTopSiteLink.x - 40, w.y + kTopSiteLink.y - 6, 80, 12};
    ASSERT_TRUE(m_client->move_pointer(w.x + kTopSiteLink.x - 2, w.y + kTopSiteLink.y));
    ASSERT_TRUE(m_client->move_pointer(w.x + kTopSiteLink.x, w.y + kTopSiteLink.y));
    // Hovered: the caption turns from orange to red.
    ASSERT_TRUE(wait_until(
        [&] {
            return m_client->capture(link).count_near({0, 0, 80, 12}, {255, 0, 0}, 40) > 10;
        },
        3000));
    Window cover = m_client->map_cover({link.x - 60, link.y - 10, 200, 40});
    pause_ms(200);
    ASSERT_TRUE(m_client->xdotool({"click", "1"}));
    EXPECT_TRUE(m_recorder.wait_for_lines(1, 600).empty()) << "the click on the covering window opened the site";
    m_client->destroy_window(cover);
    // Without the cover the same click reaches the link box.
    ASSERT_TRUE(m_client->move_pointer(w.x + kTopSiteLink.x + 1, w.y + kTopSiteLink.y));
    ASSERT_TRUE(m_client->xdotool({"click", "1"}));
    EXPECT_EQ(m_recorder.wait_for_lines(1).size(), 1u);
}

TEST_P(ManagedProgramTest, MainWindowDestroyedByAnotherProgramEndsTheRunWithZero) {
    m_client->destroy_window(m_main);
    auto status = m_program.wait(5000);
    ASSERT_TRUE(status) << "still running without its window";
    EXPECT_EQ(*status, 0);
    EXPECT_FALSE(m_program.killed_by_signal());
}

TEST_P(ManagedProgramTest, NoticeDestroyedByAnotherProgramGivesTheMainWindowBack) {
    Capture before = settled_capture();
    Window notice = open_notice();
    ASSERT_NE(notice, 0u);
    m_client->destroy_window(notice);
    ASSERT_TRUE(wait_until([&] { return notice_window() == 0; }, 3000));
    ASSERT_TRUE(click(mw::kNext));
    EXPECT_TRUE(wait_for_change(before, mw::kBanner1)) << "the main window stayed disabled";
    EXPECT_TRUE(m_program.running());
}

// SIGTERM ends the run through the program's own release, from the main loop
// and from the notice window's loop alike: the process exits (it is not
// killed) with the status a shell expects, 128 + 15.
TEST_P(ManagedProgramTest, SigtermEndsTheRunThroughItsReleaseWith143) {
    for (bool notice_open : {false, true}) {
        if (notice_open) {
            start_program();
            ASSERT_NE(open_notice(), 0u);
        }
        ASSERT_TRUE(m_program.send_signal(SIGTERM));
        auto status = m_program.wait(5000);
        ASSERT_TRUE(status) << "still running, notice open: " << notice_open;
        EXPECT_EQ(*status, 143) << notice_open;
        EXPECT_FALSE(m_program.killed_by_signal()) << notice_open;
        EXPECT_TRUE(wait_until([&] { return m_client->find_windows("kestrow-zorvik").empty(); }, 3000));
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ManagedProgramTest,
                         ::testing::Values(WindowManager::Openbox, WindowManager::IceWM), window_manager_param_name);

}  // namespace
}  // namespace kz::e2e
