// Input on a bare X server: buttons and keys with their modifiers, the close
// protocol, the pointer grab, the backend's own window move; and the runtime's
// error box presented by the backend, also under each window manager.
#include <string>
#include <thread>
#include <tuple>

#include "e2e/support/child_process.h"
#include "e2e/x11/backend_fixture.h"
#include "runtime/core/message_box.h"
#include "runtime/x11/xlib.h"

namespace kz::e2e {
namespace {

using Kind = PlatformEvent::Kind;

// Each button is clicked at offset (100, 50) in a window placed at (520, 180), so the press must
// carry x = 100, y = 50 for the window and 520 + 100 = 620, 180 + 50 = 230 for the screen. The two
// pairs differ, so swapping them would show.
TEST_F(BackendTest, ButtonsArriveWithWindowAndScreenCoordinates) {
    NativeWindow w = show_window(520, 180, 400, 300);
    struct Case {
        int button;
        PlatformEvent::Button expected;
    };
    // X numbers the middle button 2 and the right button 3, so a backend that took the numbers in
    // the order left, right, middle would fail here.
    for (Case c : {Case{1, PlatformEvent::Button::Left}, Case{3, PlatformEvent::Button::Right},
                   Case{2, PlatformEvent::Button::Middle}}) {
        ASSERT_TRUE(m_client->click(520 + 100, 180 + 50, c.button));
        auto press = wait_event([](const PlatformEvent& e) { return e.kind == Kind::ButtonPress; });
        auto release = wait_event([](const PlatformEvent& e) { return e.kind == Kind::ButtonRelease; });
        // Both results are optional and are dereferenced below, so the test stops here if either
        // event is missing.
        ASSERT_TRUE(press && release) << "button " << c.button;
        EXPECT_EQ(press->window, w);
        EXPECT_EQ(press->button, c.expected);
        EXPECT_EQ(release->button, c.expected);
        EXPECT_EQ(press->x, 100);
        EXPECT_EQ(press->y, 50);
        EXPECT_EQ(press->root_x, 620);
        EXPECT_EQ(press->root_y, 230);
        // Press and release may fall in the same millisecond, hence not strictly greater.
        EXPECT_GE(release->time_ms, press->time_ms);
    }
    // The wheel is no button press.
    ASSERT_TRUE(m_client->xdotool({"click", "4"}));
    // X delivers a wheel step as button 4 with its own press and release, which a backend could
    // easily pass on as a ButtonPress.
    auto events = drain(50);
    EXPECT_TRUE(
        std::none_of(events.begin(), events.end(), [](const PlatformEvent& e) { return e.kind == Kind::ButtonPress; }));
}

TEST_F(BackendTest, PointerMotionIsReported) {
    NativeWindow w = show_window(100, 100, 300, 300);
    ASSERT_TRUE(m_client->move_pointer(100 + 10, 100 + 10));
    drain(20);
    ASSERT_TRUE(m_client->move_pointer(100 + 123, 100 + 45));
    // Asking for x == 123 skips any motion left over from the first move, which ended at x = 10.
    auto move = wait_event([](const PlatformEvent& e) { return e.kind == Kind::MouseMove && e.x == 123; });
    ASSERT_TRUE(move);
    EXPECT_EQ(move->window, w);
    EXPECT_EQ(move->y, 45);
    // Leaving the window with no button held is a leave, not a motion.
    ASSERT_TRUE(m_client->move_pointer(1000, 900));
    // The window covers 100 to 399 both ways, so (1000, 900) is well outside. The event still
    // names the window that was left, with the pointer's new place on the screen.
    auto left = wait_event([](const PlatformEvent& e) { return e.kind == Kind::Leave; });
    ASSERT_TRUE(left);
    EXPECT_EQ(left->window, w);
    EXPECT_EQ(left->root_x, 1000);
    EXPECT_EQ(left->root_y, 900);
}

// With a button held the window keeps the pointer, so leaving it is only
// the pointer's new place outside.
TEST_F(BackendTest, LeavingWithAButtonHeldIsAMotionOutside) {
    NativeWindow w = show_window(100, 100, 300, 300);
    ASSERT_TRUE(m_client->move_pointer(100 + 10, 100 + 10));
    ASSERT_TRUE(m_client->button_down());
    ASSERT_TRUE(wait_event([](const PlatformEvent& e) { return e.kind == Kind::ButtonPress; }));
    ASSERT_TRUE(m_client->move_pointer(1000, 900));
    bool left = false;
    // The predicate also notes any Leave it is shown while waiting for the motion, so one that
    // comes before it is not lost.
    auto outside = wait_event([&](const PlatformEvent& e) {
        left = left || e.kind == Kind::Leave;
        // x is relative to the window, which is 300 wide. The pointer at 1000 gives 1000 - 100 =
        // 900, while motions inside stay below 300.
        return e.kind == Kind::MouseMove && e.x > 300;
    });
    // The button goes up before the next ASSERT, which would otherwise return from the test with
    // it still held down.
    ASSERT_TRUE(m_client->button_up());
    auto rest = drain(50);
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->window, w);
    EXPECT_EQ(outside->root_x, 1000);
    EXPECT_FALSE(left);
    EXPECT_TRUE(std::none_of(rest.begin(), rest.end(), [](const PlatformEvent& e) { return e.kind == Kind::Leave; }));
}

// The modifiers are a bit mask: ctrl is 1, shift is 2 and alt is 4, so ctrl+shift gives 3. The
// keypad's Enter must count as the same key as Return.
TEST_F(BackendTest, KeysGoToTheActivatedWindowWithTheirModifiers) {
    NativeWindow w = show_window(100, 100, 300, 200);
    struct Case {
        const char* keys;
        PlatformEvent::Key key;
        int32_t modifiers;
    };
    for (Case c :
         {Case{"Escape", PlatformEvent::Key::Escape, 0}, Case{"shift+Escape", PlatformEvent::Key::Escape, 2},
          Case{"ctrl+Escape", PlatformEvent::Key::Escape, 1}, Case{"alt+Escape", PlatformEvent::Key::Escape, 4},
          Case{"Return", PlatformEvent::Key::Enter, 0}, Case{"ctrl+shift+Return", PlatformEvent::Key::Enter, 3},
          Case{"KP_Enter", PlatformEvent::Key::Enter, 0}, Case{"a", PlatformEvent::Key::Other, 0}}) {
        ASSERT_TRUE(m_client->key(c.keys));
        // The modifier keys themselves arrive as other keys first.
        auto key = wait_event([&](const PlatformEvent& e) { return e.kind == Kind::KeyPress && e.key == c.key; });
        ASSERT_TRUE(key) << c.keys;
        EXPECT_EQ(key->window, w);
        EXPECT_EQ(key->modifiers, c.modifiers) << c.keys;
        // What is left of this key stroke is dropped. The last case waits for Key::Other, which a
        // stale press of a modifier key would match too.
        drain(10);
    }
}

// The second client plays the window manager here: it sends the WM_DELETE_WINDOW message that a
// click on a title bar's close button would cause.
TEST_F(BackendTest, WindowManagerCloseBecomesACloseRequest) {
    NativeWindow w = show_window(10, 10, 100, 100);
    Display* d = m_client->display();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    // With format 32 Xlib takes the data as longs: the protocol's atom goes in l[0] and the
    // timestamp in l[1].
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which is the backend.
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    auto close = wait_event([](const PlatformEvent& e) { return e.kind == Kind::CloseRequest; });
    ASSERT_TRUE(close);
    EXPECT_EQ(close->window, w);
}

// The click at (450, 480) lies left of and above the window at (500, 500). With the capture set it
// must still arrive there, at 450 - 500 = -50 and 480 - 500 = -20.
TEST_F(BackendTest, CaptureSendsClicksOutsideTheWindowToIt) {
    NativeWindow w = show_window(500, 500, 100, 100);
    m_backend->set_capture(w);
    ASSERT_TRUE(m_client->click(450, 480));
    auto press = wait_event([](const PlatformEvent& e) { return e.kind == Kind::ButtonPress; });
    ASSERT_TRUE(press);
    EXPECT_EQ(press->window, w);
    EXPECT_EQ(press->x, -50);
    EXPECT_EQ(press->y, -20);
    m_backend->set_capture(0);
    // Events still under way from the first click are dropped, so that the check below sees only
    // what the second click causes.
    drain(20);
    ASSERT_TRUE(m_client->click(450, 480));
    auto events = drain(60);
    EXPECT_TRUE(
        std::none_of(events.begin(), events.end(), [](const PlatformEvent& e) { return e.kind == Kind::ButtonPress; }));
}

// Without a window manager the backend moves the window itself, and the
// core hears of nothing but the place where it ends.
TEST_F(BackendTest, OwnMoveFollowsThePointerUntilTheRelease) {
    // The pointer takes hold at (420, 310) and is released at (520, 360), a way of +100, +50. The
    // window must therefore end at (400 + 100, 300 + 50) = (500, 350).
    NativeWindow w = show_window(400, 300, 200, 100);
    ASSERT_TRUE(press_and_begin_move(w, 400 + 20, 300 + 10));
    ASSERT_TRUE(m_client->move_pointer(400 + 70, 300 + 40));
    ASSERT_TRUE(m_client->move_pointer(400 + 120, 300 + 60));
    ASSERT_TRUE(m_client->button_up());
    auto events = drain(100);
    std::vector<PlatformEvent> moved;
    for (const PlatformEvent& e : events) {
        // The move keeps the motions and the final release to itself; either one reaching the core
        // would look like input to the window.
        EXPECT_NE(e.kind, Kind::ButtonRelease);
        EXPECT_NE(e.kind, Kind::MouseMove);
        if (e.kind == Kind::Moved) moved.push_back(e);
    }
    // Two pointer moves must still give a single Moved event. The ASSERT also guards the access to
    // moved[0].
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].root_x, 500);
    EXPECT_EQ(moved[0].root_y, 350);
    // The place is also read back from the server by the other client, so a correct event with a
    // window left elsewhere would fail.
    EXPECT_EQ(m_client->geometry(w)->x, 500);
    EXPECT_EQ(m_client->geometry(w)->y, 350);
    // The pointer is free again: a click reaches the window as usual.
    ASSERT_TRUE(m_client->click(550, 400));
    // The point (550, 400) is inside the window only at its new place, which spans y 350 to 449;
    // the old one ended at y = 399.
    EXPECT_TRUE(wait_event([](const PlatformEvent& e) { return e.kind == Kind::ButtonRelease; }));
}

// No button is down when the move is asked for, so no release would ever end it. A move begun
// anyway would swallow the release of the click that follows.
TEST_F(BackendTest, MoveWithTheButtonAlreadyUpDoesNothing) {
    NativeWindow w = show_window(400, 300, 200, 100);
    m_backend->begin_move(w, 420, 310);
    ASSERT_TRUE(m_client->click(420, 310));
    EXPECT_TRUE(wait_event([](const PlatformEvent& e) { return e.kind == Kind::ButtonRelease; }));
    EXPECT_EQ(m_client->geometry(w)->x, 400);
}

// The runtime's error box on the real desktop: shown centred with its stop
// icon, owned by no window and so with a taskbar entry of its own, dismissed
// by Enter, Esc or a click on OK, its text on standard error as well; on a
// bare server and under each window manager, which must hand the box the
// keyboard.
class MessageBoxFixture : public BackendTest {
protected:
    // how is either the word "click" or a key name handed to XClient::key.
    void shows_and_ends_on(const std::string& how);
};

// box.run holds this thread until the box is answered, so a second thread plays the user over its
// own X connection: it finds the box, measures it and then answers it. Its findings are checked
// once the box has ended.
void MessageBoxFixture::shows_and_ends_on(const std::string& how) {
    NativeWindow main_window = show_window(0, 0, 100, 100);
    std::string display = m_client->name();
    // transient and skips_taskbar start with the values that fail the test, so they pass only if
    // the thread really looked.
    bool saw_box = false, transient = true, skips_taskbar = true;
    int red_pixels = 0;
    std::optional<Box> placed;
    std::thread user([&] {
        XClient client(display);
        Window box = 0;
        wait_until([&] { return (box = client.find_window("kestrow-zorvik", std::string("错误"))) != 0; }, 5000);
        if (!box) return;
        saw_box = true;
        pause_ms(50);  // its first frame
        Capture c = client.capture_window(box);
        red_pixels = c.count_near({0, 0, c.width, c.height}, {217, 25, 25}, 30);
        Window owner = 0;
        transient = XGetTransientForHint(client.display(), box, &owner) && owner != 0;
        auto state = client.atom_names(box, "_NET_WM_STATE");
        skips_taskbar = std::find(state.begin(), state.end(), "_NET_WM_STATE_SKIP_TASKBAR") != state.end();
        // The geometry is taken before the answer, since the box's window may be gone right after
        // it.
        placed = client.geometry(box);
        if (how == "click") {
            // The click goes to the middle of the box's width, 16 + 14 = 30 pixels above its lower
            // edge.
            client.click(placed->x + placed->w / 2, placed->y + placed->h - 16 - 14);
        } else {
            client.key(how);
        }
    });
    // An event for another window that comes meanwhile is handed on.
    Display* d = m_client->display();
    // The close message is sent before the box runs, so the box's own loop is the one that meets
    // it and has to pass it to the callback.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = main_window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    XSendEvent(d, main_window, False, NoEventMask, &e);
    XSync(d, False);
    std::vector<PlatformEvent> others;
    testing::internal::CaptureStderr();
    {
        core::MessageBox box(*m_backend, "错误", "运行时出错!\r\n\r\n错误信息：载入窗口模板数据段出错!\r\n");
        box.run([&](const PlatformEvent& other) { others.push_back(other); });
        // The join comes first: it makes the thread's plain variables readable here, and an ASSERT
        // that returned with the thread still joinable would end the whole process.
        user.join();
        ASSERT_TRUE(placed);
        // The box is still alive in this block, so its own size gives the expected centre of the
        // 1920 x 1080 screen.
        EXPECT_EQ(placed->x, (1920 - box.width()) / 2);
        EXPECT_EQ(placed->y, (1080 - box.height()) / 2);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(saw_box);
    EXPECT_GT(red_pixels, 200);
    EXPECT_FALSE(transient);
    EXPECT_FALSE(skips_taskbar);
    EXPECT_NE(err.find("载入窗口模板数据段出错!"), std::string::npos);
    EXPECT_TRUE(std::any_of(others.begin(), others.end(), [&](const PlatformEvent& o) {
        return o.kind == Kind::CloseRequest && o.window == main_window;
    }));
    // The box object was destroyed at the end of the block above, and its window must have gone
    // with it.
    EXPECT_EQ(m_client->find_window("kestrow-zorvik", std::string("错误")), 0u);
}

class MessageBoxTest : public MessageBoxFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(MessageBoxTest, ShowsAndEndsOnTheUsersAnswer) { shows_and_ends_on(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Answers, MessageBoxTest, ::testing::Values("Return", "Escape", "click"));

class ManagedMessageBoxTest : public MessageBoxFixture,
                              public ::testing::WithParamInterface<std::tuple<WindowManager, std::string>> {
protected:
    // This takes the place of the base set-up, so that the backend opens on the desktop run by the
    // window manager named in the parameter.
    void SetUp() override { open_on(SharedDesktops::get().managed(std::get<0>(GetParam()))); }
};

TEST_P(ManagedMessageBoxTest, ShowsAndEndsOnTheUsersAnswer) { shows_and_ends_on(std::get<1>(GetParam())); }

// Two window managers with three answers each give six tests.
INSTANTIATE_TEST_SUITE_P(WindowManagers, ManagedMessageBoxTest,
                         ::testing::Combine(::testing::Values(WindowManager::Openbox, WindowManager::IceWM),
                                            ::testing::Values("Return", "Escape", "click")),
                         [](const auto& info) {
                             // The name joins manager and answer with an underscore, because
                             // googletest accepts only letters, digits and underscores in it.
                             return std::string(window_manager_name(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param);
                         });

}  // namespace
}  // namespace kz::e2e
