// Unit behaviour on the headless desktop: centring, Esc, dragging, handlers
// that keep input from a unit, the tab page switch, picture placement and
// the hyperlink box.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "runtime/core/command_line.h"
#include "runtime/core/picture_box.h"
#include "runtime/core/shell_call.h"
#include "runtime/templates/encoder.h"
#include "runtime/templates/templates.h"
#include "tests/runtime/harness.h"

namespace kz::test {
namespace {

constexpr uint32_t kWin = 0x52000001, kOwn = 0x06000002;
constexpr uint32_t kU1 = 0x16000003, kU2 = 0x16000004, kU3 = 0x16000005, kU4 = 0x16000006;

// Fixture for programs of one window. Tests either use run() with the member `platform`, or, when
// they loop over cases, build a platform and program of their own for each; native() and
// `platform` do not see those.
class Units : public ::testing::Test {
protected:
    void SetUp() override { recorder().reset(); }
    // Runs a one-window program at (0, 0); the steps drive it, then Esc ends it.
    int run(WindowLayout layout, std::vector<HeadlessPlatform::Step> steps) {
        TestProgram program({layout.entry()});
        program.start = [] { load_window(kWin, kOwn, false); };
        platform.add_steps(std::move(steps));
        // Comes after the test's steps and closes the window, which ends the program; window()
        // sets the flag this relies on.
        platform.add_step([](HeadlessPlatform& p) { p.key(PlatformEvent::Key::Escape); });
        return program.run(platform);
    }
    // Sets esc_closes whatever `d` says and places the window at (0, 0), so that pointer positions
    // equal positions in the window until something moves it.
    static WindowLayout window(int w, int h, tpl::WindowData d = plain_window_data()) {
        WindowLayout s;
        d.esc_closes = 1;
        s.own = window_item(d, w, h);
        s.own.left = s.own.top = 0;
        return s;
    }
    // The last window in the platform's list, or 0 when there is none, as after the closing
    // Escape.
    NativeWindow native() const { return platform.windows().empty() ? 0 : platform.windows().back(); }
    HeadlessPlatform platform;
};

// Screen size, followed by the place where the 880 x 720 window must open.
struct ScreenCase {
    int w, h, x, y;
};

// The place is half the difference, cut to a whole number: (1366 - 880) / 2 = 243, and (1365 -
// 880) / 2 = 242.5 gives 242. On the 800 x 600 screen it is (800 - 880) / 2 = -40 and (600 - 720)
// / 2 = -60, and the window stays there, partly off the screen.
TEST_F(Units, PositionOneCentresWithoutClamping) {
    for (ScreenCase c :
         {ScreenCase{1920, 1080, 520, 180}, {1366, 768, 243, 24}, {1365, 767, 242, 23}, {800, 600, -40, -60}}) {
        HeadlessPlatform p;
        // Set before loading, as the place is worked out from the screen size when the window
        // opens.
        p.set_screen(c.w, c.h);
        tpl::WindowData d = plain_window_data();
        d.position = 1;
        WindowLayout s;
        s.own = window_item(d, 880, 720);
        TestProgram program({s.entry()});
        // The checks run in `start`, so no event loop and no closing Escape are needed.
        program.run_loop = false;
        program.start = [&] {
            load_window(kWin, kOwn, false);
            EXPECT_EQ(p.window(p.topmost())->x, c.x) << c.w << "x" << c.h;
            EXPECT_EQ(p.window(p.topmost())->y, c.y) << c.w << "x" << c.h;
        };
        EXPECT_EQ(program.run(p), 0);
    }
}

TEST_F(Units, EscClosesOnlyWithoutModifiers) {
    for (int32_t mods : {keys::Ctrl, keys::Shift, keys::Alt, keys::Ctrl | keys::Shift}) {
        HeadlessPlatform p;
        recorder().reset();
        WindowLayout s = window(100, 100);
        TestProgram program({s.entry()});
        program.start = [] { load_window(kWin, kOwn, false); };
        p.add_step([mods](HeadlessPlatform& hp) { hp.key(PlatformEvent::Key::Escape, mods); });
        p.add_step([mods](HeadlessPlatform& hp) {
            EXPECT_EQ(hp.windows().size(), 1u) << "modifiers " << mods;
            hp.key(PlatformEvent::Key::Escape);
        });
        EXPECT_EQ(program.run(p), 0);
        // Had the first Escape closed the window, the run would have ended with the second step
        // and its check unused; no steps left shows that both ran.
        EXPECT_EQ(p.steps_left(), 0u);
    }
}

TEST_F(Units, DragStartsOnlyFromTheBareBackgroundAndPictureBoxes) {
    tpl::WindowData d = plain_window_data();
    // Lets a press start a move of the window; without it none of the cases could.
    d.move_freely = 1;
    WindowLayout s = window(300, 100, d);
    bind(s.own, event::LeftButtonPressed, 0);
    tpl::PictureBoxData box;
    auto picture = control_item(unit_type::PictureBox, tpl::encode_type_data(box), {10, 10, 50, 50});
    bind(picture, event::LeftButtonPressed, 1);
    auto label = label_item({100, 10, 50, 50});
    bind(label, event::LeftButtonPressed, 2);
    tpl::HyperlinkData link;
    auto hyper = control_item(unit_type::HyperlinkBox, tpl::encode_type_data(link), {200, 10, 50, 50});
    s.controls = {{kU1, picture}, {kU2, label}, {kU3, hyper}};
    // A screen point, the number of moves a press there starts, and the slot of the handler that
    // runs.
    struct Case {
        int x, y;
        size_t moves;
        uint32_t handler;  // which press handler runs; 9: none
    };
    std::vector<HeadlessPlatform::Step> steps;
    // Carries the move count from the pressing step to the checking one. It is shared because the
    // steps run long after the loop that creates them.
    auto before = std::make_shared<size_t>(0);
    // On the bare window the press handler runs and the move starts as well. On the picture box
    // the move starts but its bound handler, slot 1, does not run. The label gets its handler and
    // no move; the link box gets neither.
    for (Case c : {Case{5, 90, 1, 0}, {30, 30, 1, 9}, {120, 30, 0, 2}, {220, 30, 0, 9}}) {
        steps.push_back([c, before](HeadlessPlatform& p) {
            *before = p.move_starts().size();
            recorder().calls.clear();
            p.press(c.x, c.y);
        });
        steps.push_back([c, before](HeadlessPlatform& p) {
            EXPECT_EQ(p.move_starts().size() - *before, c.moves) << c.x;
            ASSERT_EQ(recorder().calls.size(), c.handler == 9 ? 0u : 1u) << c.x;
            if (c.handler != 9) {
                EXPECT_EQ(recorder().calls[0].slot, c.handler);
            }
            // Ends the press, and the window is then put back at (0, 0) so that the next case's
            // coordinates still hold.
            p.release(c.x, c.y);
            p.move_window(p.topmost(), 0, 0);
        });
    }
    EXPECT_EQ(run(s, std::move(steps)), 0);
}

TEST_F(Units, TheDesktopsMoveFollowsThePointerAndReachesNoHandler) {
    tpl::WindowData d = plain_window_data();
    d.move_freely = 1;
    WindowLayout s = window(300, 100, d);
    bind(s.own, event::LeftButtonReleased, 0);
    // The press has a step to itself, so the move is under way before the pointer travels.
    EXPECT_EQ(run(s, {[](HeadlessPlatform& p) { p.press(5, 5); },
                      [](HeadlessPlatform& p) {
                          p.move_to(35, 25);
                          p.release(35, 25);
                      },
                      [this](HeadlessPlatform& p) {
                          // The pointer went from (5, 5) to (35, 25), and the window follows by
                          // the same 30 and 20 from (0, 0).
                          EXPECT_EQ(p.window(native())->x, 30);
                          EXPECT_EQ(p.window(native())->y, 20);
                      }}),
              0);
    // The release belongs to the desktop's move, so the window's bound handler does not see it.
    EXPECT_EQ(recorder().count(0), 0);
}

TEST_F(Units, AHandlerReturningFalseKeepsThePressFromTheButton) {
    for (bool refuse : {false, true}) {
        HeadlessPlatform p;
        recorder().reset();
        // Makes the recorder's handler in this slot return false, which tells the runtime to
        // withhold the press from the button.
        recorder().refuse[kResultSlot] = refuse;
        WindowLayout s = window(200, 100);
        tpl::PictureButtonData b;
        auto button = control_item(unit_type::PictureButton, tpl::encode_type_data(b), {10, 10, 50, 20});
        bind(button, event::LeftButtonPressed, kResultSlot);
        bind(button, event::Clicked, kNoArgsSlot);
        s.controls = {{kU1, button}};
        TestProgram program({s.entry()});
        program.start = [] { load_window(kWin, kOwn, false); };
        p.add_step([](HeadlessPlatform& hp) { hp.click(20, 20); });
        p.add_step([](HeadlessPlatform& hp) { hp.key(PlatformEvent::Key::Escape); });
        EXPECT_EQ(program.run(p), 0);
        // The press handler runs either way; only its result decides whether the button sees the
        // press and a click can follow.
        EXPECT_EQ(recorder().count(kResultSlot), 1);
        EXPECT_EQ(recorder().count(kNoArgsSlot), refuse ? 0 : 1) << refuse;
    }
}

TEST_F(Units, ReleaseGoesToTheLabelUnderThePointerWithItsClientCoordinates) {
    WindowLayout s = window(200, 100);
    auto a = label_item({10, 10, 40, 20});
    bind(a, event::LeftButtonReleased, 0);
    auto b = label_item({100, 10, 40, 20});
    bind(b, event::LeftButtonReleased, 1);
    s.controls = {{kU1, a}, {kU2, b}};
    EXPECT_EQ(run(s, {[](HeadlessPlatform& p) {
                      // Events keep the modifiers in force when they were made: the recorded call
                      // still has Ctrl and Alt although they are cleared before the events are
                      // handled.
                      p.set_modifiers(keys::Ctrl | keys::Alt);
                      p.press(20, 20);
                      p.release(110, 15);
                      p.set_modifiers(0);
                  }}),
              0);
    // One call in all, so the label that took the press does not hear of the release.
    ASSERT_EQ(recorder().calls.size(), 1u);
    EXPECT_EQ(recorder().calls[0].slot, 1u);
    // Relative to the second label's corner at (100, 10): 110 - 100 = 10 and 15 - 10 = 5.
    EXPECT_EQ(recorder().calls[0].x, 10);
    EXPECT_EQ(recorder().calls[0].y, 5);
    EXPECT_EQ(recorder().calls[0].keys, keys::Ctrl | keys::Alt);
}

// ---- the tab control ----

class TabSwitch : public Units {
protected:
    void SetUp() override {
        Units::SetUp();
        layout = window(300, 200);
        auto tab = tab_item({0, 0, 300, 200}, {{kU2}, {kU3}});
        // Bound to the slot with a result, so that a test can have the change refused.
        bind(tab, event::PageChanging, kResultSlot);
        bind(tab, event::PageChanged, kNoArgsSlot);
        layout.controls = {
            {kU1, tab}, {kU2, label_item({10, 10, 20, 20}, kU1)}, {kU3, label_item({10, 10, 20, 20}, kU1)}};
    }
    static uint64_t current() { return get_property(kWin, kU1, prop::TabCurrentTab); }
    static void select(uint64_t n) { set_property(kWin, kU1, prop::TabCurrentTab, n); }
    // True only when the unit's own flag is set and its page is the current one.
    static bool shown(uint32_t u) { return get_property(kWin, u, prop::Visible) != 0; }
    // Kept as a member so that a test can alter the template before passing it to run().
    WindowLayout layout;
};

TEST_F(TabSwitch, SamePageRaisesNothingAndOtherPagesSwitchTheirUnits) {
    EXPECT_EQ(run(layout, {[](HeadlessPlatform&) {
                      EXPECT_TRUE(shown(kU2));
                      EXPECT_FALSE(shown(kU3));
                      select(0);
                      // There is no page 7: the write is ignored without an event and the current
                      // page stays 0.
                      select(7);
                      EXPECT_TRUE(recorder().calls.empty());
                      EXPECT_EQ(current(), 0u);
                      select(1);
                      EXPECT_EQ(current(), 1u);
                      EXPECT_FALSE(shown(kU2));
                      EXPECT_TRUE(shown(kU3));
                      // PageChanging comes first with the number of the new page, and PageChanged
                      // follows once the switch is allowed.
                      ASSERT_EQ(recorder().calls.size(), 2u);
                      EXPECT_EQ(recorder().calls[0].slot, kResultSlot);
                      EXPECT_EQ(recorder().calls[0].x, 1);  // PageChanging's argument: the new page
                      EXPECT_EQ(recorder().calls[1].slot, kNoArgsSlot);
                  }}),
              0);
}

TEST_F(TabSwitch, RefusedPageChangingKeepsThePage) {
    recorder().refuse[kResultSlot] = true;
    EXPECT_EQ(run(layout, {[](HeadlessPlatform&) {
                      select(1);
                      EXPECT_EQ(current(), 0u);
                      EXPECT_TRUE(shown(kU2));
                      // A refused change ends after PageChanging; PageChanged is not raised.
                      EXPECT_EQ(recorder().count(kNoArgsSlot), 0);
                  }}),
              0);
}

TEST_F(TabSwitch, PagesShowOnlyUnitsWhoseVisibleFlagIsSet) {
    EXPECT_EQ(run(layout, {[](HeadlessPlatform&) {
                      // Clears the label's own flag while its page is current. Leaving the page
                      // and returning must not set it again.
                      set_property(kWin, kU2, prop::Visible, 0);
                      select(1);
                      select(0);
                      EXPECT_FALSE(shown(kU2));
                      select(1);
                      set_property(kWin, kU2, prop::Visible, 1);  // its page is not current: stays hidden
                      EXPECT_FALSE(shown(kU2));
                      // The flag set while the page was hidden takes effect when its page comes
                      // back.
                      select(0);
                      EXPECT_TRUE(shown(kU2));
                  }}),
              0);
}

TEST_F(TabSwitch, TheTemplatesCurrentTabIsThePageShownAtFirst) {
    // This reference points into the vector, so it must not be used after the push_back below,
    // which may move the elements.
    tpl::UnitItem& tab = layout.controls[0].second;
    // The type data is stored encoded, so changing one field means decoding it, setting the field
    // and encoding it again.
    tpl::TabControlData d = *tpl::read_tab_control_data(tab.type_data);
    d.current_tab = 1;
    tab.type_data = tpl::encode_type_data(d);
    // A unit its list leaves out belongs to page 0.
    layout.controls.push_back({kU4, label_item({40, 40, 20, 20}, kU1)});
    EXPECT_EQ(run(layout, {[](HeadlessPlatform&) {
                      EXPECT_EQ(current(), 1u);
                      EXPECT_FALSE(shown(kU2));
                      EXPECT_TRUE(shown(kU3));
                      EXPECT_FALSE(shown(kU4));
                      select(0);
                      EXPECT_TRUE(shown(kU2));
                      EXPECT_FALSE(shown(kU3));
                      EXPECT_TRUE(shown(kU4));
                  }}),
              0);
}

// ---- picture boxes ----

TEST_F(Units, FitModeScalesDownTruncatingAndCentres) {
    WindowLayout s = window(870, 180);
    tpl::PictureBoxData d;
    d.display_mode = 2;
    d.background_colour = 0x00FF0000;  // blue
    // One pixel taller than the 168 of its box, which is just enough to force scaling down.
    d.picture = solid_jpeg(862, 169, 0xFF0000);
    s.controls = {{kU1, control_item(unit_type::PictureBox, tpl::encode_type_data(d), {0, 0, 862, 168})}};
    // The width is 862 * 168 / 169 = 856.9, cut to 856, and (862 - 856) / 2 = 3 pixels are left on
    // each side. The height comes to 167, one less than the box, and half of that one pixel is cut
    // to 0 at the top.
    EXPECT_EQ(Rect(core::PictureBox::placement(2, 862, 168, 862, 169)), (Rect{3, 0, 856, 167}));
    EXPECT_EQ(run(s, {[this](HeadlessPlatform& p) {
                      NativeWindow w = native();
                      struct Px {
                          int x, y;
                          uint32_t rgb;
                      };
                      // Samples both sides of each edge: the picture covers columns 3 to 858 and
                      // rows 0 to 166, and the background shows in columns 2 and 859 and in row
                      // 167.
                      for (Px c : {Px{2, 0, 0x0000FF},
                                   {3, 0, 0xFF0000},
                                   {858, 100, 0xFF0000},
                                   {859, 100, 0x0000FF},
                                   {100, 166, 0xFF0000},
                                   {100, 167, 0x0000FF},
                                   {0, 167, 0x0000FF}})
                          EXPECT_TRUE(near(p.pixel(w, c.x, c.y), c.rgb, 24))
                              << c.x << "," << c.y << " " << std::hex << p.pixel(w, c.x, c.y);
                  }}),
              0);
}

TEST_F(Units, PictureWritesDecodeAtOnceAndAnEmptyArrayClears) {
    WindowLayout s = window(100, 50);
    tpl::PictureBoxData d;
    d.display_mode = 1;
    d.background_colour = 0x0000FF00;  // green
    s.controls = {{kU1, control_item(unit_type::PictureBox, tpl::encode_type_data(d), {0, 0, 100, 50})}};
    // These arrays outlive the steps, since the property is written as a bare pointer to their
    // bytes.
    std::vector<uint8_t> red = constant_array(solid_jpeg(40, 20, 0xFF0000));
    std::vector<uint8_t> empty = constant_array({});
    auto write = [](const std::vector<uint8_t>& array) {
        set_property(kWin, kU1, prop::PictureBoxPicture, reinterpret_cast<uintptr_t>(array.data()));
    };
    EXPECT_EQ(run(s, {[&](HeadlessPlatform& p) {
                          // The template has no picture, so the box starts out as plain
                          // background.
                          EXPECT_TRUE(near(p.pixel(native(), 50, 25), 0x00FF00));
                          write(red);
                      },
                      [&](HeadlessPlatform& p) {
                          // The far corner lies well outside a 40 x 20 picture at its own size, so
                          // red here means that it was stretched over the 100 x 50 box.
                          EXPECT_TRUE(near(p.pixel(native(), 99, 49), 0xFF0000, 24));  // stretched
                          write(empty);
                      },
                      [&](HeadlessPlatform& p) { EXPECT_TRUE(near(p.pixel(native(), 50, 25), 0x00FF00)); }}),
              0);
}

// ---- hyperlink boxes ----

class Hyperlink : public Units {
protected:
    void SetUp() override {
        Units::SetUp();
        layout = window(300, 100);
        tpl::HyperlinkData web;
        web.link_kind = 1;
        web.web_address = "http://site.example/";
        web.caption = "WWWWWWWW";
        web.normal_colour = 0x000000FF;  // red
        web.hover_colour = 0x0000FFFF;   // yellow
        web.background_colour = 0;
        auto w = control_item(unit_type::HyperlinkBox, tpl::encode_type_data(web), {10, 10, 100, 30});
        bind(w, event::LeftButtonReleased, 5);
        tpl::HyperlinkData mail;
        mail.link_kind = 0;
        auto m = control_item(unit_type::HyperlinkBox, tpl::encode_type_data(mail), {150, 10, 100, 30});
        bind(m, event::LeftButtonReleased, 6);
        layout.controls = {{kU1, w}, {kU2, m}};
    }
    // Looks only at the web box, x 10 to 109 and y 10 to 39, with a tolerance of 40.
    int count_colour(NativeWindow w, uint32_t rgb) const {
        int n = 0;
        for (int y = 10; y < 40; ++y)
            for (int x = 10; x < 110; ++x) n += near(platform.pixel(w, x, y), rgb, 40);
        return n;
    }
    WindowLayout layout;
};

TEST_F(Hyperlink, ClicksPressesAndReleasesAsTheUserMakesThem) {
    struct Case {
        // The user's action, the number of shell requests it must cause, and how often each box's
        // release handler must run.
        const char* name;
        std::function<void(HeadlessPlatform&)> act;
        size_t shell;
        int web_handler, mail_handler;
    };
    // The link opens on the press: leaving before the release still gives one request, though the
    // handler then misses the release. A double click delivers two releases but asks the shell
    // once.
    std::vector<Case> cases = {
        {"click on the web box", [](HeadlessPlatform& p) { p.click(50, 20); }, 1, 1, 0},
        {"click on the mail box opens nothing", [](HeadlessPlatform& p) { p.click(200, 20); }, 0, 0, 1},
        {"press, leave, release outside",
         [](HeadlessPlatform& p) {
             p.move_to(50, 20);
             p.press(50, 20);
             p.move_to(130, 80);
             p.release(130, 80);
         },
         1, 0, 0},
        {"leave and come back with the button held",
         [](HeadlessPlatform& p) {
             p.move_to(50, 20);
             p.press(50, 20);
             p.move_to(130, 80);
             p.move_to(60, 20);
             p.release(60, 20);
         },
         1, 1, 0},
        {"double click on the web box",
         [](HeadlessPlatform& p) {
             p.move_to(50, 20);
             p.double_click(50, 20);
         },
         1, 2, 0},
        {"double click on the mail box",
         [](HeadlessPlatform& p) {
             p.move_to(200, 20);
             p.double_click(200, 20);
         },
         0, 0, 2},
    };
    for (const Case& c : cases) {
        HeadlessPlatform p;
        recorder().reset();
        TestProgram program({layout.entry()});
        program.start = [] { load_window(kWin, kOwn, false); };
        p.add_step(c.act);
        // Moves the pointer clear of both boxes, which end at x 250, before closing the window.
        p.add_step([](HeadlessPlatform& hp) {
            hp.move_to(280, 90);
            hp.move_to(281, 90);
            hp.key(PlatformEvent::Key::Escape);
        });
        EXPECT_EQ(program.run(p), 0) << c.name;
        EXPECT_EQ(p.shell_requests().size(), c.shell) << c.name;
        // Holds for each request made: the web box's address, shown normally, with no owner
        // window.
        for (const auto& r : p.shell_requests()) {
            EXPECT_EQ(r.address, "http://site.example/");
            EXPECT_EQ(r.show, ShowState::Show);
            EXPECT_EQ(r.owner, 0u);
        }
        EXPECT_EQ(recorder().count(5), c.web_handler) << c.name;
        EXPECT_EQ(recorder().count(6), c.mail_handler) << c.name;
    }
}

TEST_F(Hyperlink, HoverTakesTheCaptureAndPaintsInTheHoverColour) {
    EXPECT_EQ(run(layout, {[](HeadlessPlatform& p) { p.move_to(50, 20); },
                           [this](HeadlessPlatform& p) {
                               // The hover's capture stays inside the runtime: the desktop's
                               // pointer is not grabbed, so other programs' windows get their clicks.
                               EXPECT_EQ(p.capture(), 0u);
                               // The hover shows in the cursor as well as in the caption's colour.
                               EXPECT_EQ(p.window(native())->cursor, CursorShape::Hand);
                               EXPECT_GT(count_colour(native(), 0xFFFF00), 0);
                               EXPECT_EQ(count_colour(native(), 0xFF0000), 0);
                               // Below both boxes, so the hover ends without passing to the other
                               // link.
                               p.move_to(200, 90);
                           },
                           [this](HeadlessPlatform& p) {
                               EXPECT_EQ(p.capture(), 0u);
                               EXPECT_EQ(count_colour(native(), 0xFFFF00), 0);
                               EXPECT_GT(count_colour(native(), 0xFF0000), 0);
                           }}),
              0);
}

TEST_F(Hyperlink, ShellFailureFallsBackOnTheHtmCommand) {
    platform.set_shell_result(false);
    // The program's path is quoted because it contains a blank; it must arrive as one argument,
    // without the quotes, and the link takes the place of the placeholder.
    platform.set_html_command(R"("C:\Program Files\Browser\b.exe" -nohome "%1")");
    EXPECT_EQ(run(layout, {[](HeadlessPlatform& p) { p.click(50, 20); }}), 0);
    ASSERT_EQ(platform.program_starts().size(), 1u);
    EXPECT_EQ(platform.program_starts()[0].argv,
              (std::vector<std::string>{R"(C:\Program Files\Browser\b.exe)", "-nohome", "http://site.example/"}));
    EXPECT_EQ(platform.program_starts()[0].show, ShowState::Show);
}

TEST_F(Hyperlink, NoFallbackMeansNothingStarts) {
    platform.set_shell_result(false);
    EXPECT_EQ(run(layout, {[](HeadlessPlatform& p) { p.click(50, 20); }}), 0);
    // The registered command is looked up once, and finding none is the end of it.
    EXPECT_EQ(platform.html_command_queries(), 1);
    EXPECT_TRUE(platform.program_starts().empty());
}

TEST_F(Hyperlink, AMailBoxOpensMailtoAndFallsBackLikeAWebBox) {
    for (bool shell_ok : {true, false}) {
        HeadlessPlatform p;
        recorder().reset();
        p.set_shell_result(shell_ok);
        p.set_html_command("mailer.exe \"%1\"");
        WindowLayout s = window(300, 100);
        tpl::HyperlinkData mail;
        // Kind 0 selects the mail address and puts mailto: before it; the web address set below
        // must be ignored.
        mail.link_kind = 0;
        mail.mail_address = "Someone@Example.com";
        mail.web_address = "http://not.this/";
        s.controls = {{kU1, control_item(unit_type::HyperlinkBox, tpl::encode_type_data(mail), {10, 10, 100, 30})}};
        TestProgram program({s.entry()});
        program.start = [] { load_window(kWin, kOwn, false); };
        p.add_step([](HeadlessPlatform& hp) { hp.click(50, 20); });
        p.add_step([](HeadlessPlatform& hp) { hp.key(PlatformEvent::Key::Escape); });
        EXPECT_EQ(program.run(p), 0);
        // The shell is asked first in both rounds, and the fallback receives the very same
        // address, prefix included.
        ASSERT_EQ(p.shell_requests().size(), 1u);
        EXPECT_EQ(p.shell_requests()[0].address, "mailto:Someone@Example.com");
        EXPECT_EQ(p.shell_requests()[0].show, ShowState::Show);
        if (shell_ok) {
            EXPECT_TRUE(p.program_starts().empty());
        } else {
            ASSERT_EQ(p.program_starts().size(), 1u);
            EXPECT_EQ(p.program_starts()[0].argv,
                      (std::vector<std::string>{"mailer.exe", "mailto:Someone@Example.com"}));
        }
    }
}

// A slow shell: the windows go on painting while it is asked, and the input
// that came meanwhile is handled after it, in order.
TEST_F(Hyperlink, WindowsKeepPaintingWhileTheShellIsAsked) {
    platform.set_shell_delay(300);
    int presents_before = 0;
    EXPECT_EQ(run(layout, {[&](HeadlessPlatform& p) {
                               // Overwrites the window's pixels so that a present during the wait
                               // can be told from what was there before.
                               p.scribble(native(), 0x123456);
                               presents_before = p.window(native())->presents;
                               p.click(50, 20);
                               // Queued behind the click, so it arrives while the press is still
                               // waiting for the shell.
                               p.expose(native(), {0, 0, 300, 100});
                           },
                           [&](HeadlessPlatform& p) {
                               ASSERT_EQ(p.shell_requests().size(), 1u);
                               EXPECT_GT(p.shell_requests()[0].presents_before_return, presents_before)
                                   << "nothing was presented while the shell was asked";
                               // The window's own black at a bare spot, in place of the scribbled
                               // colour: the expose was served.
                               EXPECT_EQ(p.pixel(native(), 5, 5), 0u);
                               EXPECT_TRUE(p.program_starts().empty());
                               EXPECT_EQ(recorder().count(5), 1);  // the release, handled after the shell
                           }}),
              0);
}

// A shell that never answers (a session bus that accepts and is silent):
// after the bounded wait the press counts as failed and the box starts the
// ".htm" handler itself; while that request hangs, no other is made.
TEST_F(Hyperlink, AHangingShellIsGivenUpAndTheFallbackOpensTheLink) {
    {
        HeadlessPlatform p;
        // A negative delay stands for a shell that does not return.
        p.set_shell_delay(-1);
        p.set_html_command("browser %1");
        TestProgram program({layout.entry()});
        program.start = [] { load_window(kWin, kOwn, false); };
        p.add_step([](HeadlessPlatform& hp) { hp.click(50, 20); });
        p.add_step([](HeadlessPlatform& hp) {
            ASSERT_EQ(hp.program_starts().size(), 1u);
            EXPECT_EQ(hp.program_starts()[0].argv, (std::vector<std::string>{"browser", "http://site.example/"}));
            // A second press while the first request still hangs: it must go straight to the
            // fallback, giving two starts but one request.
            hp.click(50, 20);
        });
        p.add_step([](HeadlessPlatform& hp) {
            EXPECT_EQ(hp.program_starts().size(), 2u);
            EXPECT_EQ(hp.shell_requests().size(), 1u);
            hp.key(PlatformEvent::Key::Escape);
        });
        EXPECT_EQ(program.run(p), 0);
        // Both releases reached the handler, so giving up on the shell did not swallow the input.
        EXPECT_EQ(recorder().count(5), 2);
    }
    // The platform going ended the hanging request.
    for (int i = 0; i < 200 && core::ShellCall::requests_stuck(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // requests_stuck() belongs to no platform object, so the flag would carry over into later
    // tests. The loop above gives it up to 200 waits of 10 ms, about 2 seconds, to clear.
    EXPECT_FALSE(core::ShellCall::requests_stuck());
}

TEST(FallbackCommand, CutsBeforeThePlaceholder) {
    // A registered command line, the link to open and the argument list expected; an empty list
    // means that nothing is started.
    struct Case {
        const char* registered;
        const char* link;
        std::vector<std::string> argv;
    };
    // Whatever stands after the program up to the placeholder is kept, and the link is added as
    // the last argument, even when the line has no placeholder. Inside quotes a backslash goes
    // only before a character it escapes, so C:\IE keeps its own while a doubled one becomes
    // single.
    for (const Case& c : std::vector<Case>{
             {R"("C:\IE\iexplore.exe" -nohome "%1")", "http://x/", {R"(C:\IE\iexplore.exe)", "-nohome", "http://x/"}},
             {R"(iexplore.exe %1)", "http://x/", {"iexplore.exe", "http://x/"}},
             {R"(a.exe %1 "%1")", "http://x/", {"a.exe", "%1", "http://x/"}},  // the quoted one counts first
             {R"(browser.exe)", "http://x/", {"browser.exe", "http://x/"}},
             {R"("C:\My Browser\b.exe")", "http://x/", {R"(C:\My Browser\b.exe)", "http://x/"}},
             // The link stays one argument, blanks and quotes included.
             {R"(browser %1)", R"(http://x/a b"c)", {"browser", R"(http://x/a b"c)"}},
             // Nothing registered before the placeholder: nothing to start.
             {R"("%1")", "http://x/", {}},
             // Quoting by the Desktop Entry rules: \" \\ \$ \` inside quotes.
             {R"(app "say \"hi\"" --x %1)", "http://x/", {"app", R"(say "hi")", "--x", "http://x/"}},
             {R"(app "C:\\dir\\" %1)", "http://x/", {"app", R"(C:\dir\)", "http://x/"}},
             {R"(app "\$HOME \`x\`" %1)", "http://x/", {"app", "$HOME `x`", "http://x/"}},
             // A line that does not parse starts nothing.
             {R"(app "unclosed %1)", "http://x/", {}},
         }) {
        EXPECT_EQ(core::fallback_arguments(c.registered, c.link), c.argv) << c.registered;
    }
}

}  // namespace
}  // namespace kz::test
