// Top-level windows on a bare X server: their properties before mapping,
// dialogs, presenting dirty rectangles (shared memory and plain), resizing, shapes,
// expose, the primary monitor, and how protocol errors and a lost display end.
#include <unistd.h>

#include "e2e/support/child_process.h"
#include "e2e/x11/backend_fixture.h"
#include "runtime/x11/xlib.h"

namespace kz::e2e {
namespace {

using Kind = PlatformEvent::Kind;

TEST_F(BackendTest, PrimaryMonitorOfABareServerIsTheWholeScreen) {
    EXPECT_EQ(m_backend->primary_monitor(), (Rect{0, 0, 1920, 1080}));
}

// The window is created but never shown: a window manager reads these properties when the window
// is mapped, so they must all be there before that.
TEST_F(BackendTest, MainWindowCarriesItsHintsBeforeMapping) {
    std::vector<IconImage> icons{{2, {0xff0000ff, 0x80ff0000, 0x00000000, 0xffffffff}}, {1, {0xff123456}}};
    TopLevelParams params{520, 180, 880, 720, "Z o r v i k", true, false, &icons};
    Window w = m_backend->create_window(params);
    ASSERT_NE(w, 0u);
    Display* d = m_client->display();
    // The backend's requests travel on its own connection. Without this round trip the other
    // client could read the properties before the server has set them.
    XSync(m_backend->display(), False);

    // The first value, 2, marks the decorations field as valid, and that field, the third, is 0:
    // the window asks for no frame.
    EXPECT_EQ(m_client->cardinals(w, "_MOTIF_WM_HINTS"), (std::vector<long>{2, 0, 0, 0, 0}));
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(d, w, &hints, &supplied));
    // Both position flags are wanted, so that a window manager keeps the given place instead of
    // choosing one.
    EXPECT_TRUE(hints.flags & USPosition);
    EXPECT_TRUE(hints.flags & PPosition);
    EXPECT_EQ(hints.min_width, 880);
    EXPECT_EQ(hints.max_height, 720);
    EXPECT_EQ(m_client->title(w), "Z o r v i k");
    XClassHint class_hint{};
    ASSERT_TRUE(XGetClassHint(d, w, &class_hint));
    EXPECT_STREQ(class_hint.res_name, "kestrow-zorvik");
    EXPECT_STREQ(class_hint.res_class, "Kestrow-Zorvik");
    // XGetClassHint allocates both strings, and the caller has to free them.
    XFree(class_hint.res_name);
    XFree(class_hint.res_class);
    // The backend runs inside the test's process, so the process id must be the test's own.
    EXPECT_EQ(m_client->cardinals(w, "_NET_WM_PID"), (std::vector<long>{getpid()}));
    std::vector<uint32_t> icon_data;
    // Xlib hands 32-bit property values over as longs, which may be wider and sign-extended. The
    // cast brings back the plain 32-bit pixel.
    for (long v : m_client->cardinals(w, "_NET_WM_ICON")) icon_data.push_back(static_cast<uint32_t>(v));
    // Each icon is stored as width, height and then its pixels: 2, 2 and four pixels, followed by
    // 1, 1 and one pixel, nine values in all.
    EXPECT_EQ(icon_data, (std::vector<uint32_t>{2, 2, 0xff0000ff, 0x80ff0000, 0, 0xffffffff, 1, 1, 0xff123456}));
    EXPECT_EQ(m_client->atom_names(w, "WM_PROTOCOLS"), (std::vector<std::string>{"WM_DELETE_WINDOW"}));
    Window owner = 0;
    // With no owner and no state set, nothing keeps the main window off the taskbar.
    EXPECT_FALSE(XGetTransientForHint(d, w, &owner));
    EXPECT_TRUE(m_client->atom_names(w, "_NET_WM_STATE").empty());
}

TEST_F(BackendTest, NonAsciiCaptionIsUtf8) {
    TopLevelParams params{0, 0, 10, 10, "错误"};
    Window w = m_backend->create_window(params);
    XSync(m_backend->display(), False);
    EXPECT_EQ(m_client->title(w), "错误");
}

// The dialog differs from the main window in the last two flags of its parameters. It must be
// transient for the backend's leader window, which itself is never visible.
TEST_F(BackendTest, DialogIsOwnedByTheHiddenLeaderAndSkipsTheTaskbar) {
    TopLevelParams params{764, 440, 392, 199, "", false, true};
    Window w = m_backend->create_window(params);
    m_backend->show_window(w, true);
    ASSERT_TRUE(wait_until([&] { return m_client->viewable(w); }, 3000));
    Window owner = 0;
    ASSERT_TRUE(XGetTransientForHint(m_client->display(), w, &owner));
    EXPECT_EQ(owner, m_backend->leader());
    EXPECT_FALSE(m_client->viewable(owner));
    auto state = m_client->atom_names(w, "_NET_WM_STATE");
    EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_SKIP_TASKBAR"), state.end());
    EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_MODAL"), state.end());
    EXPECT_EQ(m_client->geometry(w)->x, 764);
    EXPECT_EQ(m_client->geometry(w)->y, 440);
}

// The runtime names the window a dialog belongs to once it has disabled it:
// the dialog becomes transient for it, and the disabled window asks the
// window manager for no focus until it is enabled again.
TEST_F(BackendTest, DialogBelongsToItsOwnerWhichTakesNoFocusWhileDisabled) {
    NativeWindow main = show_window(100, 100, 300, 200);
    TopLevelParams params{764, 440, 392, 199, "", false, true};
    NativeWindow dialog = m_backend->create_window(params);
    m_backend->show_window(dialog, true);
    m_backend->set_owner(dialog, main);
    m_backend->set_enabled(main, false);
    XSync(m_backend->display(), False);
    Window owner = 0;
    ASSERT_TRUE(XGetTransientForHint(m_client->display(), dialog, &owner));
    EXPECT_EQ(owner, main);
    // The hints are read anew on each call. A missing hint counts as no focus, so the check after
    // enabling passes only if the input hint is really set to true.
    auto takes_focus = [&] {
        XWMHints* hints = XGetWMHints(m_client->display(), main);
        bool input = hints && (hints->flags & InputHint) && hints->input;
        if (hints) XFree(hints);
        return input;
    };
    EXPECT_FALSE(takes_focus());
    m_backend->set_enabled(main, true);
    XSync(m_backend->display(), False);
    EXPECT_TRUE(takes_focus());
}

// On a 16-bit screen each channel is rounded to its nearest value, so colours
// a few units apart, like the top bar's grey and the link boxes' grey, stay
// one colour; the extremes stay exact.
TEST(BackendDepth16, ChannelsAreRoundedToTheNearestValue) {
    // The test needs a 16-bit screen, so it starts a server of its own and opens the backend by
    // hand; DISPLAY tells the backend which server to use.
    XvfbServer server;
    ASSERT_TRUE(server.start(640, 480, {}, 16));
    setenv("DISPLAY", server.display().c_str(), 1);
    XClient client(server.display());
    std::string error;
    auto backend = x11::X11Backend::open({}, &error);
    ASSERT_TRUE(backend) << error;
    TopLevelParams params{0, 0, 4, 1, "depth 16"};
    NativeWindow w = backend->create_window(params);
    backend->show_window(w, true);
    ASSERT_TRUE(wait_until([&] { return client.viewable(w); }, 3000));
    // With 5 bits a channel v becomes v x 31 / 255: 91 gives 11.06, 90 gives 10.94 and 88 gives
    // 10.70, which all round to 11. Dropping the fraction would give 11 and 10 and split the
    // greys. Green has 6 bits, and 90 gives 22 in both.
    uint32_t pixels[4] = {0xff5b5a58, 0xff5a5a5a, 0xffffffff, 0xff000000};  // (91,90,88) (90,90,90) white black
    // The row length is in bytes: 4 pixels of 4 bytes make 16.
    backend->present(w, {0, 0, 4, 1}, reinterpret_cast<const uint8_t*>(pixels), 16);
    XSync(backend->display(), False);
    Capture c = client.capture({0, 0, 4, 1});
    ASSERT_EQ(c.pixels.size(), 4u);
    EXPECT_EQ(c.pixels[0], c.pixels[1]) << "the two greys fell apart";
    EXPECT_EQ(c.pixels[2], 0xffffu);  // raw 5-6-5 pixels
    EXPECT_EQ(c.pixels[3], 0u);
    // The backend is closed while its server still runs, since losing the display is treated as a
    // fatal error.
    backend.reset();
}

// The parameter says whether the backend may use shared memory; the same checks run for both ways.
class PresentTest : public BackendTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { open_on(SharedDesktops::get().bare(), {.use_shm = GetParam()}); }
};

// Only the dirty rectangle reaches the screen, whichever way it travels.
TEST_P(PresentTest, OnlyTheDirtyRectangleIsShown) {
    NativeWindow w = show_window(100, 100, 300, 200, 0xffff0000);
    // The whole surface turns blue while only a part is declared dirty, so any pixel copied beyond
    // that part shows up against the red first frame.
    std::fill(m_surface.begin(), m_surface.end(), 0xff0000ff);
    m_backend->present(w, {10, 20, 30, 40}, reinterpret_cast<const uint8_t*>(m_surface.data()), 300 * 4);
    EXPECT_EQ(m_backend->presents_with_shm(w), GetParam());  // from the second present on
    XSync(m_backend->display(), False);                      // the server has drawn it before the client reads
    Capture c = m_client->capture({100, 100, 300, 200});
    // The count must be exact, 30 x 40 = 1200 with no tolerance: fewer means a part was missed,
    // more cannot occur inside this rectangle.
    EXPECT_EQ(c.count_near({10, 20, 30, 40}, {0, 0, 255}, 0), 30 * 40);
    // The rectangle covers x 10 to 39 and y 20 to 59. These three points lie just left of it,
    // right of it and below it, and must still be red.
    EXPECT_EQ(c.at(9, 20), (Rgb{255, 0, 0}));
    EXPECT_EQ(c.at(40, 59), (Rgb{255, 0, 0}));
    EXPECT_EQ(c.at(39, 60), (Rgb{255, 0, 0}));
    // A rectangle reaching past the window is clipped to it.
    m_backend->present(w, {250, 150, 500, 500}, reinterpret_cast<const uint8_t*>(m_surface.data()), 300 * 4);
    XSync(m_backend->display(), False);
    c = m_client->capture({100, 100, 300, 200});
    // From (250, 150) only 50 x 50 pixels of the 500 x 500 lie in the 300 x 200 window. The
    // window's last pixel must be blue, and the one just left of the rectangle still red.
    EXPECT_EQ(c.at(299, 199), (Rgb{0, 0, 255}));
    EXPECT_EQ(c.at(249, 199), (Rgb{255, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryAndPlain, PresentTest, ::testing::Values(true, false));

// A resized window takes the new size, its fixed-size hints follow, and a
// frame of the new size is presented whole.
TEST_F(BackendTest, ResizeTakesTheNewSizeHintsAndFrame) {
    NativeWindow w = show_window(100, 100, 120, 80, 0xffff0000);
    m_backend->resize_window(w, 300, 200);
    // The frame is a new buffer of 300 x 200 pixels, since the first one had only 120 x 80.
    std::vector<uint32_t> frame(300 * 200, 0xff0000ff);
    m_backend->present(w, {0, 0, 300, 200}, reinterpret_cast<const uint8_t*>(frame.data()), 300 * 4);
    XSync(m_backend->display(), False);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(m_client->display(), w, &attributes));
    EXPECT_EQ(attributes.width, 300);
    EXPECT_EQ(attributes.height, 200);
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(m_client->display(), w, &hints, &supplied));
    // Equal minimum and maximum are what make the size fixed. Hints left at 120 x 80 would let a
    // window manager force the old size back.
    EXPECT_EQ(hints.min_width, 300);
    EXPECT_EQ(hints.max_width, 300);
    EXPECT_EQ(hints.min_height, 200);
    EXPECT_EQ(hints.max_height, 200);
    Capture c = m_client->capture({100, 100, 300, 200});
    EXPECT_EQ(c.count_near({0, 0, 300, 200}, {0, 0, 255}, 0), 300 * 200);
}

TEST_F(BackendTest, ExposeAfterBeingUncoveredAsksForTheArea) {
    NativeWindow w = show_window(200, 200, 200, 200);
    // Another client's window covers part of ours and goes away again.
    Display* d = m_client->display();
    // The cover has no border, so it hides exactly 50 x 40 pixels. At (250, 260) over a window at
    // (200, 200), the area to repaint starts at (50, 60).
    Window cover = XCreateSimpleWindow(d, DefaultRootWindow(d), 250, 260, 50, 40, 0, 0, 0);
    XSetWindowAttributes a{};
    // Override-redirect is set before mapping, so no window manager would place or frame the
    // cover.
    a.override_redirect = True;
    XChangeWindowAttributes(d, cover, CWOverrideRedirect, &a);
    XMapRaised(d, cover);
    XSync(d, False);
    XDestroyWindow(d, cover);
    XSync(d, False);
    auto expose = wait_event([&](const PlatformEvent& e) { return e.kind == Kind::Expose && e.window == w; });
    ASSERT_TRUE(expose);
    EXPECT_EQ(expose->area, (Rect{50, 60, 50, 40}));
}

TEST_F(BackendTest, RegionShapesOutputAndInputAndCanBeRemoved) {
    NativeWindow w = show_window(300, 300, 200, 100, 0xff00ff00);
    // The region is an L: the full upper half and the left half of the lower one, 10000 + 5000 =
    // 15000 pixels.
    std::vector<Rect> region{{0, 0, 200, 50}, {0, 50, 100, 50}};
    m_backend->set_region(w, &region);
    XSync(m_backend->display(), False);
    Display* d = m_client->display();
    // The bounding shape cuts what is seen and the input shape cuts where clicks land, so both
    // have to follow the region.
    for (int kind : {ShapeBounding, ShapeInput}) {
        int count = 0, ordering = 0;
        XRectangle* rects = XShapeGetRectangles(d, w, kind, &count, &ordering);
        int area = 0;
        // The areas are added up instead of comparing the lists, because the server may divide the
        // same region into other rectangles.
        for (int i = 0; i < count; ++i) area += rects[i].width * rects[i].height;
        if (rects) XFree(rects);
        EXPECT_EQ(area, 200 * 50 + 100 * 50) << "shape kind " << kind;
    }
    // A click on the cut-away part does not reach the window.
    drain(10);
    // The point (150, 75) in the window lies in the missing lower right quarter, x 100 to 199 and
    // y 50 to 99.
    m_client->click(300 + 150, 300 + 75);
    auto events = drain(60);
    EXPECT_TRUE(std::none_of(events.begin(), events.end(),
                             [&](const PlatformEvent& e) { return e.kind == Kind::ButtonPress && e.window == w; }));
    m_backend->set_region(w, nullptr);
    XSync(m_backend->display(), False);
    // bounding starts as True, so only the query's answer can make the check below pass.
    Bool bounding = True, clip = False;
    int x = 0, y = 0, cx = 0, cy = 0;
    unsigned bw = 0, bh = 0, cw = 0, ch = 0;
    XShapeQueryExtents(d, w, &bounding, &x, &y, &bw, &bh, &clip, &cx, &cy, &cw, &ch);
    EXPECT_FALSE(bounding);
    // The same point must take clicks again, which shows that the input shape was removed along
    // with the bounding one.
    m_client->click(300 + 150, 300 + 75);
    EXPECT_TRUE(wait_event([&](const PlatformEvent& e) { return e.kind == Kind::ButtonPress && e.window == w; }));
}

TEST_F(BackendTest, ProtocolErrorIsReportedAndTheBackendCarriesOn) {
    NativeWindow w = show_window(10, 10, 50, 50);
    XDestroyWindow(m_client->display(), w);  // gone behind the backend's back
    XSync(m_client->display(), False);
    testing::internal::CaptureStderr();
    m_backend->move_window(w, 20, 20);
    // Protocol errors arrive asynchronously. The round trip brings the error in while standard
    // error is still being captured.
    XSync(m_backend->display(), False);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("X protocol error"), std::string::npos) << err;
    // Xlib's default error handler would have ended the process. A new window shows that the
    // connection still works.
    NativeWindow again = show_window(30, 30, 50, 50);
    EXPECT_TRUE(m_client->viewable(again));
}

TEST(BackendDisplay, NoDisplayGivesAMessageAndNoBackend) {
    // The value is copied into a string, because the pointer from getenv may become invalid once
    // setenv changes the variable.
    std::string saved = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    setenv("DISPLAY", ":4095", 1);
    std::string error;
    EXPECT_FALSE(x11::X11Backend::open({}, &error));
    EXPECT_NE(error.find(":4095"), std::string::npos) << error;
    // The other tests share this process and its environment, so the value is put back.
    setenv("DISPLAY", saved.c_str(), 1);
}

// A lost display ends the whole process, so the backend runs in a separate probe program whose
// exit status and output are examined.
TEST(BackendDisplay, LostDisplayEndsWithAMessageAndAFailureStatus) {
    XvfbServer server;
    ASSERT_TRUE(server.start(640, 480));
    std::string log = testing::TempDir() + "/lost-display-" + std::to_string(getpid()) + ".log";
    // A log left by an earlier run with the same process id could already contain "ready" and end
    // the wait too soon.
    std::remove(log.c_str());
    ChildProcess probe;
    ASSERT_TRUE(probe.start({KZ_WAIT_PROBE}, {{"DISPLAY", server.display()}}, log));
    // The server may stop only after the probe has reported itself ready; earlier, the test would
    // meet a failed start instead of a lost display.
    ASSERT_TRUE(wait_until([&] { return read_file(log).find("ready") != std::string::npos; }, 5000));
    server.stop();
    auto status = probe.wait(5000);
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 1);
    // The probe must end by an ordinary exit with status 1, not by a crash or an abort.
    EXPECT_FALSE(probe.killed_by_signal());
    std::string text = read_file(log);
    size_t first = text.find("was lost");
    EXPECT_NE(first, std::string::npos) << text;
    // The second search starts one character after the first hit, so it finds only a repeated
    // message.
    EXPECT_EQ(text.find("was lost", first + 1), std::string::npos) << "reported more than once: " << text;
}

}  // namespace
}  // namespace kz::e2e
