// What the pointer does to units, seen on pixels: picture button faces,
// the hyperlink box's visited colour, and the pointer leaving a window.
#include <gtest/gtest.h>

#include "runtime/templates/encoder.h"
#include "tests/runtime/harness.h"

namespace kz::test {
namespace {

constexpr uint32_t kWin = 0x52000001, kOwn = 0x06000002, kButton = 0x16000003, kLink = 0x16000004;
constexpr uint32_t kSecond = 0x52000101, kSecondOwn = 0x06000102;
// Red sits in the high byte here, whereas the template colours below have it in the low byte: the
// yellow 0x0000FFFF of the link is looked for as 0xFFFF00.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGrey = 0x808080;

// A 300 x 100 window at (0, 0), grey, with a picture button at (10, 10, 50, 20)
// whose faces are red (normal), green (hot) and blue (pressed), and a web
// hyperlink box at (100, 10, 100, 30).
WindowLayout button_window() {
    // Each call builds a fresh layout. The window's corner is put at the screen's corner, so
    // pointer positions and positions within the window are the same numbers.
    WindowLayout w;
    tpl::WindowData d = plain_window_data(0x00808080);
    d.esc_closes = 1;
    w.own = window_item(d, 300, 100);
    w.own.left = w.own.top = 0;
    tpl::PictureButtonData b;
    b.normal_picture = solid_jpeg(50, 20, kRed);
    b.hot_picture = solid_jpeg(50, 20, kGreen);
    b.pressed_picture = solid_jpeg(50, 20, kBlue);
    auto button = control_item(unit_type::PictureButton, tpl::encode_type_data(b), {10, 10, 50, 20});
    bind(button, event::Clicked, kNoArgsSlot);
    tpl::HyperlinkData link;
    // Kind 1 makes the box use the web address.
    link.link_kind = 1;
    link.web_address = "http://site.example/";
    link.caption = "WWWWWWWW";
    link.normal_colour = 0x000000FF;   // red
    link.visited_colour = 0x00000080;  // dark red
    link.hover_colour = 0x0000FFFF;    // yellow
    link.background_colour = 0;
    auto box = control_item(unit_type::HyperlinkBox, tpl::encode_type_data(link), {100, 10, 100, 30});
    w.controls = {{kButton, button}, {kLink, box}};
    return w;
}

// Fixture for the window above, with an optional second one beside it. Steps move the pointer, and
// the next step reads the result through face() or link_pixels(), both of which look at `main`.
class Pointer : public ::testing::Test {
protected:
    void SetUp() override { recorder().reset(); }
    // `more` only makes further windows known to the program; the second is opened when
    // windows_to_open is above 1, so a test needs to set both.
    int run(std::vector<HeadlessPlatform::Step> steps, std::vector<tpl::WindowEntry> more = {}) {
        std::vector<tpl::WindowEntry> windows = {button_window().entry()};
        for (auto& e : more) windows.push_back(std::move(e));
        TestProgram program(std::move(windows));
        program.start = [&] {
            load_window(kWin, kOwn, false);
            // Noted before the second window is loaded, as that one becomes the topmost.
            main = platform.topmost();
            if (windows_to_open > 1) {
                load_window(kSecond, kSecondOwn, false);
                // The first window is 300 wide, so at x 400 the second lies clear of it.
                platform.move_window(platform.topmost(), 400, 0);
            }
        };
        platform.add_steps(std::move(steps));
        // Each open window needs an Escape of its own. Focus is set before each key: first on
        // `main`, then on the topmost window, which is the second one.
        platform.add_step([this](HeadlessPlatform& p) {
            p.set_focus(main);
            p.key(PlatformEvent::Key::Escape);
            if (windows_to_open > 1) {
                p.set_focus(p.topmost());
                p.key(PlatformEvent::Key::Escape);
            }
        });
        return program.run(platform);
    }
    // The button's face as the desktop shows it.
    uint32_t face() const { return platform.pixel(main, 35, 20); }
    // Counts the pixels of the link's box, x 100 to 199 and y 10 to 39, within 30 of `rgb`. That
    // is narrow enough to keep the normal red 0xFF0000 apart from the visited 0x800000.
    int link_pixels(uint32_t rgb) const {
        int n = 0;
        for (int y = 10; y < 40; ++y)
            for (int x = 100; x < 200; ++x) n += near(platform.pixel(main, x, y), rgb, 30);
        return n;
    }
    HeadlessPlatform platform;
    NativeWindow main = 0;
    // Must be set before run(), which reads it when the program starts and again in the closing
    // step.
    int windows_to_open = 1;
};

TEST_F(Pointer, ButtonFacesFollowHoverPressAndRelease) {
    std::vector<uint32_t> face_in_clicked;
    // Takes the face as it is on the desktop at the moment Clicked runs, which no later step could
    // see.
    recorder().hooks[kNoArgsSlot] = [&] { face_in_clicked.push_back(face()); };
    // One pointer action and the face expected once its events have been handled.
    struct Step {
        const char* what;
        std::function<void(HeadlessPlatform&)> act;
        uint32_t face;
    };
    // After the release the face is red although the pointer is still over the button; it turns
    // green again only with the next move. While the button is held, the face changes between blue
    // inside and red outside.
    std::vector<Step> table = {
        {"at rest", [](HeadlessPlatform&) {}, kRed},
        {"hovered", [](HeadlessPlatform& p) { p.move_to(30, 20); }, kGreen},
        {"pressed", [](HeadlessPlatform& p) { p.press(30, 20); }, kBlue},
        {"held, pointer outside", [](HeadlessPlatform& p) { p.move_to(80, 60); }, kRed},
        {"held, pointer back", [](HeadlessPlatform& p) { p.move_to(31, 20); }, kBlue},
        {"released inside", [](HeadlessPlatform& p) { p.release(31, 20); }, kRed},
        {"moved again over it", [](HeadlessPlatform& p) { p.move_to(32, 21); }, kGreen},
        {"moved off it", [](HeadlessPlatform& p) { p.move_to(80, 60); }, kRed},
    };
    std::vector<HeadlessPlatform::Step> steps;
    for (size_t i = 0; i < table.size(); ++i) {
        // Step i first checks the face that action i - 1 led to and then performs action i,
        // because an action's events are handled between steps. `i` is captured by value, since
        // the loop has ended by the time the step runs.
        steps.push_back([&, i](HeadlessPlatform& p) {
            if (i > 0) {
                EXPECT_TRUE(near(face(), table[i - 1].face, 24)) << table[i - 1].what << std::hex << face();
            }
            table[i].act(p);
        });
    }
    // The last action has no following row to check it, hence one more step.
    steps.push_back([&](HeadlessPlatform&) { EXPECT_TRUE(near(face(), table.back().face, 24)) << table.back().what; });
    EXPECT_EQ(run(std::move(steps)), 0);
    // The press, the way out and back, and the release together make a single click. The assertion
    // also guards the index below.
    ASSERT_EQ(face_in_clicked.size(), 1u);
    EXPECT_TRUE(near(face_in_clicked[0], kRed, 24)) << "the normal face is shown before Clicked runs";
}

TEST_F(Pointer, AHiddenButtonTakesNoInputAndADisabledWindowNoHover) {
    // A step of its own, so the window is already disabled when the pointer events come.
    EXPECT_EQ(run({[](HeadlessPlatform&) { set_property(kWin, kOwn, prop::Disabled, 1); },
                   [](HeadlessPlatform& p) {
                       p.move_to(30, 20);
                       p.click(30, 20);
                       // Ends over the link, so that its hover colour would show if the disabled
                       // window let the hover through.
                       p.move_to(150, 25);
                   },
                   [this](HeadlessPlatform& p) {
                       EXPECT_TRUE(near(face(), kRed, 24));
                       EXPECT_EQ(link_pixels(0xFFFF00), 0);
                       // The window is enabled again before the button is hidden; otherwise the
                       // second click would prove nothing about hidden units.
                       set_property(kWin, kOwn, prop::Disabled, 0);
                       set_property(kWin, kButton, prop::Visible, 0);
                       p.move_to(31, 20);
                       p.click(31, 20);
                   },
                   [this](HeadlessPlatform&) { EXPECT_TRUE(near(face(), kGrey, 24)); }}),
              0);
    // Counted over the whole run: neither the click in the disabled window nor the one on the
    // hidden button's place raised Clicked.
    EXPECT_EQ(recorder().count(kNoArgsSlot), 0);
}

TEST_F(Pointer, HyperlinkShowsTheVisitedColourAfterASuccessfulPressOnly) {
    // How the shell and the fallback behave, and whether the press then counts as a success. `htm`
    // is the registered command, absent where there is none.
    struct Case {
        const char* name;
        bool shell_ok;
        std::optional<std::string> htm;
        bool start_ok;
        bool visited;
    };
    // The fallback matters only when the shell fails. In the third case start_ok is true and still
    // nothing opens, because no command is registered.
    for (const Case& c : std::vector<Case>{{"shell opens it", true, std::nullopt, true, true},
                                           {"fallback starts", false, "b.exe \"%1\"", true, true},
                                           {"no fallback", false, std::nullopt, true, false},
                                           {"fallback fails to start", false, "b.exe %1", false, false}}) {
        SCOPED_TRACE(c.name);
        // Renewed before the results are set, since they belong to the platform object.
        platform = HeadlessPlatform{};
        recorder().reset();
        platform.set_shell_result(c.shell_ok);
        platform.set_html_command(c.htm);
        platform.set_start_result(c.start_ok);
        // After the click the pointer moves to (250, 80), off the box, because the hover colour
        // would otherwise hide the colour under test.
        EXPECT_EQ(run({[](HeadlessPlatform& p) { p.click(150, 25); }, [](HeadlessPlatform& p) { p.move_to(250, 80); },
                       [&](HeadlessPlatform&) {
                           // The caption must have changed colour altogether: visited pixels
                           // without normal ones, or the reverse.
                           EXPECT_EQ(link_pixels(0x800000) > 0, c.visited);
                           EXPECT_EQ(link_pixels(kRed) > 0, !c.visited);
                       }}),
                  0);
    }
}

TEST_F(Pointer, LeavingTheWindowEndsTheButtonsHover) {
    EXPECT_EQ(run({[](HeadlessPlatform& p) { p.move_to(30, 20); },
                   [this](HeadlessPlatform& p) {
                       // Shows that the hover had begun; without it the red face at the end could
                       // mean that nothing ever happened.
                       EXPECT_TRUE(near(face(), kGreen, 24));
                       p.move_to(600, 600);  // onto the bare screen
                   },
                   [this](HeadlessPlatform&) { EXPECT_TRUE(near(face(), kRed, 24)); }}),
              0);
}

TEST_F(Pointer, MovingIntoAnotherWindowEndsTheHoverInTheFirst) {
    // Makes run() load the second window, whose template entry is passed in below.
    windows_to_open = 2;
    WindowLayout second;
    second.window_id = kSecond;
    second.own_id = kSecondOwn;
    tpl::WindowData d = plain_window_data();
    // Needed for the second Escape of the closing step.
    d.esc_closes = 1;
    second.own = window_item(d, 100, 100);
    EXPECT_EQ(run({[](HeadlessPlatform& p) { p.move_to(30, 20); },
                   [this](HeadlessPlatform& p) {
                       EXPECT_TRUE(near(face(), kGreen, 24));
                       // The middle of the second window, which covers x 400 to 499 and y 0 to 99.
                       p.move_to(450, 50);
                   },
                   [this](HeadlessPlatform&) { EXPECT_TRUE(near(face(), kRed, 24)); }},
                  {second.entry()}),
              0);
}

TEST_F(Pointer, LeaveEndsTheHyperlinksHoverAndReleasesItsCapture) {
    EXPECT_EQ(run({[](HeadlessPlatform& p) { p.move_to(150, 25); },
                   [this](HeadlessPlatform& p) {
                       EXPECT_EQ(p.capture(), 0u);  // the hover's capture is the runtime's alone
                       EXPECT_GT(link_pixels(0xFFFF00), 0);
                       // Built by hand because the pointer stays over the link: a move would end
                       // the hover by itself. The window is at (0, 0), so window and screen
                       // coordinates agree.
                       PlatformEvent leave;
                       leave.kind = PlatformEvent::Kind::Leave;
                       leave.window = main;
                       leave.x = leave.root_x = 150;
                       leave.y = leave.root_y = 25;
                       p.send(leave);  // as a desktop may send it even to a window holding the capture
                   },
                   [this](HeadlessPlatform& p) {
                       EXPECT_EQ(p.capture(), 0u);
                       EXPECT_EQ(link_pixels(0xFFFF00), 0);
                       // The caption is back in its normal colour even though the last known
                       // pointer position is inside the box.
                       EXPECT_GT(link_pixels(kRed), 0);
                   }}),
              0);
}

// The headless desktop's own rule for sending Leave.
TEST(HeadlessLeave, SentToTheWindowLeftUnlessAButtonIsHeldOrItHoldsTheCapture) {
    // `to_x` is where the pointer goes from x 50 in the first window: 90 is still inside it, 250
    // is in the second and 500 in neither.
    struct Case {
        const char* name;
        bool hold_button, capture;
        int to_x;
        bool leave;
    };
    for (const Case& c : std::vector<Case>{{"into the other window", false, false, 250, true},
                                           {"onto the bare screen", false, false, 500, true},
                                           {"within the window", false, false, 90, false},
                                           {"button held", true, false, 250, false},
                                           {"capture held", false, true, 250, false}}) {
        HeadlessPlatform p;
        TopLevelParams params;
        params.width = params.height = 100;
        NativeWindow a = p.create_window(params);
        params.x = 200;
        NativeWindow b = p.create_window(params);
        p.show_window(a, false);
        p.show_window(b, false);
        // The pointer must be inside the first window before there is anything to leave.
        p.move_to(50, 50);
        if (c.hold_button) p.press(50, 50);
        if (c.capture) p.set_capture(a);
        p.move_to(c.to_x, 50);
        std::vector<PlatformEvent> leaves;
        PlatformEvent e;
        // Empties the queue and keeps only the Leave events; moves, presses and whatever creating
        // the windows raised are passed over.
        while (p.next_event(e, false))
            if (e.kind == PlatformEvent::Kind::Leave) leaves.push_back(e);
        ASSERT_EQ(leaves.size(), c.leave ? 1u : 0u) << c.name;
        if (c.leave) {
            EXPECT_EQ(leaves[0].window, a) << c.name;
            // The event goes to the window that was left but carries the pointer's new place on
            // the screen.
            EXPECT_EQ(leaves[0].root_x, c.to_x) << c.name;
        }
        (void)b;
    }
}

}  // namespace
}  // namespace kz::test
