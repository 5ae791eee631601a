// The backend under a window manager (openbox and icewm): the program's position and
// no decorations are kept, a move goes to the window manager, iconify and
// restore are reported and keep the shape; and finding other programs'
// windows by title.
#include "e2e/support/child_process.h"
#include "e2e/x11/backend_fixture.h"
#include "runtime/x11/xlib.h"

namespace kz::e2e {
namespace {

using Kind = PlatformEvent::Kind;

TEST_P(ManagedBackendTest, WindowManagerKeepsThePositionAndAddsNoFrame) {
    NativeWindow w = show_window(520, 180, 880, 720);
    ASSERT_TRUE(wait_until([&] { return m_client->geometry(w)->x == 520; }, 2000));
    EXPECT_EQ(m_client->geometry(w)->y, 180);
    // Borderless: the pixel just above and left of the window is not a frame's.
    Capture c = m_client->capture({519, 179, 3, 3});
    EXPECT_EQ(c.at(1, 1), (Rgb{0x33, 0x66, 0x99}));
    EXPECT_NE(c.at(0, 0), (Rgb{0x33, 0x66, 0x99}));
}

TEST_P(ManagedBackendTest, MoveIsHandedToTheWindowManager) {
    NativeWindow w = show_window(300, 200, 400, 300);
    ASSERT_TRUE(press_and_begin_move(w, 300 + 50, 200 + 20));
    // The first motion with the button held hands the move over; the window
    // manager has taken over once the window follows the pointer.
    int step = 0;
    ASSERT_TRUE(wait_until(
        [&] {
            m_client->move_pointer(300 + 50 + 10 + (++step % 2), 200 + 20);
            drain(5);
            return m_client->geometry(w)->x != 300;
        },
        3000));
    ASSERT_TRUE(m_client->move_pointer(300 + 80, 200 + 60));
    ASSERT_TRUE(m_client->move_pointer(300 + 150, 200 + 120));
    ASSERT_TRUE(m_client->button_up());
    auto moved = wait_event([](const PlatformEvent& e) { return e.kind == Kind::Moved && e.root_x == 400; });
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->root_y, 300);
    EXPECT_EQ(m_client->geometry(w)->x, 400);
}

TEST_P(ManagedBackendTest, IconifyAndRestoreAreReportedAndKeepTheShape) {
    NativeWindow w = show_window(200, 150, 300, 200, 0xff00aa00);
    std::vector<Rect> region{{0, 0, 300, 100}, {0, 100, 150, 100}};
    m_backend->set_region(w, &region);
    auto placed = m_client->geometry(w);
    ASSERT_TRUE(placed);
    m_backend->iconify(w);
    ASSERT_TRUE(wait_event([](const PlatformEvent& e) { return e.kind == Kind::Iconified; }));
    EXPECT_FALSE(m_client->viewable(w));
    ASSERT_TRUE(m_client->xdotool({"windowactivate", std::to_string(w)}));
    ASSERT_TRUE(wait_event([](const PlatformEvent& e) { return e.kind == Kind::Restored; }));
    EXPECT_TRUE(m_client->viewable(w));
    EXPECT_EQ(m_client->geometry(w)->x, placed->x);
    EXPECT_EQ(m_client->geometry(w)->y, placed->y);
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(m_client->display(), w, ShapeBounding, &count, &ordering);
    int area = 0;
    for (int i = 0; i < count; ++i) area += rects[i].width * rects[i].height;
    if (rects) XFree(rects);
    EXPECT_EQ(area, 300 * 100 + 150 * 100);
}

// A press and release with no motion between them is a click: nothing is
// handed to the window manager, and the window stays where it is.
TEST_P(ManagedBackendTest, MoveAskedForOnAClickMovesNothing) {
    NativeWindow w = show_window(300, 200, 400, 300);
    ASSERT_TRUE(press_and_begin_move(w, 300 + 50, 200 + 20));
    ASSERT_TRUE(m_client->button_up());
    EXPECT_TRUE(wait_event([](const PlatformEvent& e) { return e.kind == Kind::ButtonRelease; }));
    ASSERT_TRUE(m_client->move_pointer(300 + 200, 200 + 150));
    drain(200);
    EXPECT_EQ(m_client->geometry(w)->x, 300);
    EXPECT_EQ(m_client->geometry(w)->y, 200);
}

TEST_P(ManagedBackendTest, ActivatedWindowGetsTheFocus) {
    NativeWindow w = show_window(100, 100, 200, 200);
    Window focus = 0;
    int revert = 0;
    ASSERT_TRUE(wait_until([&] { return XGetInputFocus(m_client->display(), &focus, &revert), focus == w; }, 2000));
    ASSERT_TRUE(m_client->key("Escape"));
    EXPECT_TRUE(wait_event([](const PlatformEvent& e) { return e.key == PlatformEvent::Key::Escape; }));
}

TEST_F(BackendTest, FindsAnotherProgramsWindowByItsTitle) {
    Display* d = m_client->display();
    Window other = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    XStoreName(d, other, "Microsoft Internet Explorer");
    XSync(d, False);
    EXPECT_EQ(m_backend->find_window_by_title("Microsoft Internet Explorer"), other);
    EXPECT_EQ(m_backend->find_window_by_title("Microsoft Internet"), 0u);
    XDestroyWindow(d, other);
    XSync(d, False);
    EXPECT_EQ(m_backend->find_window_by_title("Microsoft Internet Explorer"), 0u);
}

TEST_P(ManagedBackendTest, FindsATitleInsideAWindowManagerFrame) {
    Display* d = m_client->display();
    Window other = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 50, 50, 0, 0, 0);
    XStoreName(d, other, "Microsoft Internet Explorer");
    XMapWindow(d, other);
    XSync(d, False);
    ASSERT_TRUE(wait_until([&] { return m_client->viewable(other); }, 3000));
    EXPECT_EQ(m_backend->find_window_by_title("Microsoft Internet Explorer"), other);
    XDestroyWindow(d, other);
    XSync(d, False);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ManagedBackendTest,
                         ::testing::Values(WindowManager::Openbox, WindowManager::IceWM), window_manager_param_name);

}  // namespace
}  // namespace kz::e2e
