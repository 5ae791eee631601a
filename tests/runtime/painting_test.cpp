// Painting seen on pixels: the transparent label over what lies beneath it,
// an Expose presented again from the window's surface, and minimizing and
// restoring a window.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/templates/encoder.h"
#include "tests/runtime/harness.h"

namespace kz::test {
namespace {

constexpr uint32_t kWin = 0x52000001, kOwn = 0x06000002;
constexpr uint32_t kLabel = 0x16000003, kBox = 0x16000004, kTab = 0x16000005, kOnPage1 = 0x16000006;
// Pixels read back from the desktop carry red in the high byte. Template colours below run the
// other way round, so 0x00FF0000 in a template shows up as kBlue here and 0x000000FF as kRed.
constexpr uint32_t kBlue = 0x0000FF, kGreen = 0x00FF00, kRed = 0xFF0000;

class Painting : public ::testing::Test {
protected:
    // The recorder is shared by the tests, so calls, hooks and refusals left by an earlier one
    // would otherwise spill into this one.
    void SetUp() override { recorder().reset(); }
    // Queues the test's steps and then a closing Escape, and returns the program's exit code,
    // which the tests expect to be 0. Events raised inside a step are handled after it returns, so
    // their effect is checked in the following step.
    int run(const WindowLayout& layout, std::vector<HeadlessPlatform::Step> steps) {
        TestProgram program({layout.entry()});
        program.start = [this] {
            load_window(kWin, kOwn, false);
            // Taken directly after loading, while the new window is sure to be on top; the steps
            // run later and depend on it.
            main = platform.topmost();
            if (after_load) after_load();
        };
        platform.add_steps(std::move(steps));
        // Added after the test's own steps, so that the window closes once they are done. Focus
        // goes to `main` first, so the key reaches it whatever the steps did.
        platform.add_step([this](HeadlessPlatform& p) {
            p.set_focus(main);
            p.key(PlatformEvent::Key::Escape);
        });
        return program.run(platform);
    }
    // A blue 200 x 120 window at (0, 0).
    static WindowLayout blue_window() {
        WindowLayout w;
        tpl::WindowData d = plain_window_data(0x00FF0000);
        // Without this the Escape that run() sends last would not close the window and end the
        // program.
        d.esc_closes = 1;
        w.own = window_item(d, 200, 120);
        w.own.left = w.own.top = 0;
        return w;
    }
    // A transparent label with red text. Vertical alignment is fixed at 1, the middle, and the
    // default horizontal alignment of 1 centres the caption. The item gets no container, so a
    // label meant for a tab page needs it set afterwards.
    static tpl::UnitItem label(Rect r, const std::string& caption_utf8, bool wrap, uint32_t halign = 1) {
        tpl::LabelData d;
        d.caption = gbk(caption_utf8);
        d.text_colour = 0x000000FF;  // red
        d.horizontal_align = halign;
        d.vertical_align = 1;
        d.word_wrap = wrap ? 1 : 0;
        return control_item(unit_type::TransparentLabel, tpl::encode_type_data(d), r);
    }
    // Pixels of `r` that are neither of the two colours given (within a tolerance).
    int others(const Rect& r, uint32_t a, uint32_t b) const {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                uint32_t px = platform.pixel(main, x, y);
                // A pixel counts when it is far from both colours; to check for a single colour,
                // pass it twice, as the empty caption's check does.
                n += !near(px, a, 8) && !near(px, b, 8);
            }
        return n;
    }
    // A pixel belongs to the text when it differs from the blue background by more than 40, which
    // leaves out faint glyph edges.
    bool inked(int x, int y) const { return !near(platform.pixel(main, x, y), kBlue, 40); }
    HeadlessPlatform platform;
    NativeWindow main = 0;
    // Optional hook, run inside program.start once `main` is known and before the first step; for
    // set-up that needs the live window.
    std::function<void()> after_load;
};

TEST_F(Painting, ATransparentLabelDrawsOnlyItsCaptionOverWhatLiesBeneath) {
    WindowLayout w = blue_window();
    tpl::PictureBoxData box;
    // JPEG is lossy, so picture pixels are compared with a tolerance of 24 where the plain window
    // background gets 8.
    box.picture = solid_jpeg(60, 40, kGreen);
    box.display_mode = 1;
    // The label, listed first, lies over the right half of the picture box.
    w.controls = {{kLabel, label({40, 20, 80, 40}, "WWWW", false)},
                  {kBox, control_item(unit_type::PictureBox, tpl::encode_type_data(box), {10, 20, 60, 40})},
                  {kOnPage1, label({10, 80, 100, 30}, "", false)}};
    EXPECT_EQ(run(w, {[this](HeadlessPlatform&) {
                      // Corners of the label: the box beneath on the left, the window on the right.
                      EXPECT_TRUE(near(platform.pixel(main, 41, 21), kGreen, 24));
                      // The label spans x 40 to 119 and the box x 10 to 69, so this corner is
                      // inside the label but past the box, while (41, 21) is inside both.
                      EXPECT_TRUE(near(platform.pixel(main, 118, 58), kBlue, 8));
                      int red = 0;
                      for (int y = 20; y < 60; ++y)
                          for (int x = 40; x < 120; ++x) red += near(platform.pixel(main, x, y), kRed, 60);
                      // A lower bound is enough: the caption must have left some red, but how many
                      // pixels depends on the font.
                      EXPECT_GT(red, 10);
                      // The empty caption draws nothing at all.
                      EXPECT_EQ(others({10, 80, 100, 30}, kBlue, kBlue), 0);
                  }}),
              0);
}

TEST_F(Painting, WordWrapCentresEachLineFromTheTop) {
    WindowLayout w = blue_window();
    // Six characters of 12 pixels in 50 pixels: four on the first line, two on the second.
    w.controls = {{kLabel, label({20, 10, 50, 100}, "文字文字文字", true)},
                  {kBox, label({120, 10, 50, 100}, "文字", false)}};
    EXPECT_EQ(run(w, {[this](HeadlessPlatform&) {
                      // Extent of the ink in one text line. `left` starts beyond the label and
                      // `right` before it, so the first inked pixel sets both.
                      struct Line {
                          int top = -1, bottom = -1, left = 1000, right = -1;
                      };
                      std::vector<Line> lines;
                      bool in_line = false;
                      // Splits the label's area into text lines by rows: a run of rows holding ink
                      // is one line, and a row without ink ends it.
                      for (int y = 10; y < 110; ++y) {
                          bool any = false;
                          for (int x = 20; x < 70; ++x) {
                              if (!inked(x, y)) continue;
                              // Opens a line only at the first inked pixel of a row whose
                              // predecessor had none. Later pixels of the row, and the rows
                              // directly below, widen the line already open.
                              if (!any && !in_line) lines.push_back({y, y});
                              any = true;
                              lines.back().left = std::min(lines.back().left, x);
                              lines.back().right = std::max(lines.back().right, x);
                              lines.back().bottom = y;
                          }
                          in_line = any;
                      }
                      // An assertion rather than an expectation, because lines[0] and lines[1] are
                      // indexed below.
                      ASSERT_EQ(lines.size(), 2u);
                      // label() asks for the vertical middle, yet wrapped text begins within 6
                      // pixels of the label's top at y 10: wrapping sets that alignment aside.
                      EXPECT_LT(lines[0].top - 10, 6) << "the first line starts at the top";
                      EXPECT_GT(lines[0].right - lines[0].left, lines[1].right - lines[1].left);
                      // Compares the free space on both sides inside x 20 to 69. Four characters
                      // take 48 of the 50 pixels and leave about 1 on each side, two take 24 and
                      // leave about 13; the 3 pixels allowed cover the blank margins of the
                      // glyphs.
                      for (const Line& l : lines)
                          EXPECT_LE(std::abs((l.left - 20) - (69 - l.right)), 3)
                              << "centred: " << l.left << ".." << l.right;
                      // Without word wrap the vertical alignment places the line in the middle.
                      int first = -1;
                      // Finds the topmost inked row of the second label. The outer loop stops
                      // after that row; the inner one may find more ink in it but stores the same
                      // y.
                      for (int y = 10; y < 110 && first < 0; ++y)
                          for (int x = 120; x < 170; ++x)
                              if (inked(x, y)) first = y;
                      // One line of about 12 pixels centred in 100 starts roughly 44 down, so the
                      // bound of 35 tells the middle from the top.
                      EXPECT_GT(first - 10, 35);
                  }}),
              0);
}

TEST_F(Painting, ExposePresentsAgainFromTheSurfaceWithoutRepainting) {
    WindowLayout w = blue_window();
    tpl::PictureBoxData box;
    box.picture = solid_jpeg(60, 40, kGreen);
    w.controls = {{kBox, control_item(unit_type::PictureBox, tpl::encode_type_data(box), {10, 20, 60, 40})}};
    // Declared outside the steps and captured by reference, since it carries a count from the
    // first step to the second.
    size_t presented = 0;
    EXPECT_EQ(run(w, {[&](HeadlessPlatform& p) {
                          // Loading the window has presented already, so the later check counts
                          // from here and not from zero.
                          presented = p.window(main)->presented.size();
                          // Once the desktop's pixels are overwritten, the right colours can come
                          // back only through a new present.
                          p.scribble(main, 0x123456);  // the desktop lost the pixels
                          p.expose(main, {5, 15, 100, 60});
                      },
                      [&](HeadlessPlatform& p) {
                          const auto& done = p.window(main)->presented;
                          ASSERT_EQ(done.size(), presented + 1) << "one present, no repaint";
                          // The present must cover exactly the exposed rectangle; one of the whole
                          // window would also bring the pixels back, but would fail here.
                          EXPECT_EQ(done.back(), (Rect{5, 15, 100, 60}));
                          EXPECT_TRUE(near(p.pixel(main, 30, 30), kGreen, 24));
                          EXPECT_TRUE(near(p.pixel(main, 6, 16), kBlue, 8));
                          // Compared exactly, because nothing may have written here since the
                          // scribble.
                          EXPECT_EQ(p.pixel(main, 150, 100), 0x123456u);  // outside the exposed area
                      }}),
              0);
}

// Width and Height written to the window's own unit resize the live window:
// reads give the held size, the desktop's window takes it and is painted
// anew in the background colour, down to the new bottom-right corner.
TEST_F(Painting, SizeWrittenToTheWindowsOwnUnitResizesTheLiveWindow) {
    // Sizes written and the sizes the window must then hold, which differ where the value written
    // is out of range: 40000 is held as 32627 and -5 as 0.
    struct Case {
        int width, height;  // written
        int held_width, held_height;
    };
    for (Case c : {Case{320, 150, 320, 150}, Case{40000, 30, 32627, 30}, Case{-5, 90, 0, 90}}) {
        SCOPED_TRACE(c.width);
        recorder().reset();
        // SetUp runs once per test and not per case, so the loop renews both the recorder and the
        // platform that run() uses.
        platform = HeadlessPlatform();
        EXPECT_EQ(
            run(blue_window(), {[&](HeadlessPlatform&) {
                                    // The cast lets a negative width through as its 32-bit
                                    // pattern, -5 as 0xFFFFFFFB; the runtime has to take it as
                                    // negative to arrive at 0.
                                    set_property(kWin, kOwn, prop::Width, static_cast<uint32_t>(c.width));
                                    set_property(kWin, kOwn, prop::Height, static_cast<uint32_t>(c.height));
                                    // Read in the same step as the write: the held size changes at
                                    // once, without waiting for the desktop.
                                    EXPECT_EQ(get_property(kWin, kOwn, prop::Width), uint64_t(c.held_width));
                                    EXPECT_EQ(get_property(kWin, kOwn, prop::Height), uint64_t(c.held_height));
                                },
                                [&](HeadlessPlatform& p) {
                                    const HeadlessPlatform::Window& w = *p.window(main);
                                    EXPECT_EQ(w.width, c.held_width);
                                    EXPECT_EQ(w.height, c.held_height);
                                    // A window of no width has no pixels, and the corner below
                                    // would be read at x -1.
                                    if (c.held_width == 0) return;
                                    EXPECT_TRUE(near(p.pixel(main, 0, 0), kBlue, 8));
                                    // The last pixel of the new size, (319, 149) in the first
                                    // case, lies outside the old 200 x 120 and so shows that the
                                    // added area was painted.
                                    EXPECT_TRUE(near(p.pixel(main, c.held_width - 1, c.held_height - 1), kBlue, 8));
                                }}),
            0);
    }
}

TEST_F(Painting, MinimizeAndRestoreKeepRegionPageAndPictures) {
    WindowLayout w = blue_window();
    bind(w.own, event::SizeChanged, kNoArgsSlot);
    tpl::PictureBoxData box;
    box.picture = solid_jpeg(60, 40, kGreen);
    box.display_mode = 1;
    // Page 0 holds the picture box and page 1 the label, so one unit is visible and the other
    // hidden throughout.
    w.controls = {{kTab, tab_item({0, 0, 200, 120}, {{kBox}, {kOnPage1}})},
                  {kBox, control_item(unit_type::PictureBox, tpl::encode_type_data(box), {10, 20, 60, 40}, kTab)},
                  {kOnPage1, label({10, 20, 60, 40}, "", false)}};
    // label() takes no container, so the third control is put into the tab here.
    w.controls[2].second.container = kTab;
    // The GIF uses colour 0 where x + y is below 20, a triangle at the top left corner, and colour
    // 1 elsewhere. The array must outlive run(), as the command is handed a pointer into it.
    std::vector<uint8_t> shape =
        constant_array(make_gif(200, 120, {0xFFFFFF, 0}, [](int x, int y) { return x + y >= 20 ? 1 : 0; }));
    std::vector<uint8_t> red = constant_array(solid_jpeg(60, 40, kRed));
    after_load = [&] {
        core_command_call(core_command::SetWindowShape, {TypedValue::window_ref(kWin, kOwn),
                                                         TypedValue::byte_array(shape.data()), TypedValue::omitted()});
        // Replaces the template's green picture in the live box, so red after restoring shows that
        // the picture written at run time was kept and not the template's.
        set_property(kWin, kBox, prop::PictureBoxPicture, reinterpret_cast<uintptr_t>(red.data()));
    };
    std::vector<Rect> region;
    std::vector<uint32_t> pixels;
    EXPECT_EQ(run(w, {[&](HeadlessPlatform& p) {
                          // Region and pixels are copied, not referenced, so that they can be
                          // compared with the window's after the round trip.
                          region = *p.window(main)->region;
                          pixels = p.window(main)->pixels;
                          // Drops what loading and shaping the window raised; the counts after
                          // run() then cover minimizing, restoring and closing.
                          recorder().calls.clear();
                          // Writing 2 to the position minimizes the window at once, as the next
                          // line sees.
                          set_property(kWin, kOwn, prop::WindowPosition, 2);
                          EXPECT_TRUE(p.window(main)->minimized);
                      },
                      [&](HeadlessPlatform& p) { p.restore(main); },
                      [&](HeadlessPlatform& p) {
                          const auto* win = p.window(main);
                          EXPECT_FALSE(win->minimized);
                          EXPECT_EQ(*win->region, region);
                          EXPECT_EQ(win->pixels, pixels);
                          EXPECT_TRUE(near(p.pixel(main, 40, 40), kRed, 24));
                          EXPECT_EQ(get_property(kWin, kTab, prop::TabCurrentTab), 0u);
                          EXPECT_EQ(get_property(kWin, kBox, prop::Visible), 1u);
                          EXPECT_EQ(get_property(kWin, kOnPage1, prop::Visible), 0u);
                          // The property still gives the 2 written to it although the window is
                          // restored: it does not follow the window's live state.
                          EXPECT_EQ(get_property(kWin, kOwn, prop::WindowPosition), 2u);
                      }}),
              0);
    EXPECT_EQ(recorder().count(kNoArgsSlot), 2);  // size changed on minimizing and on restoring
    // The total equals the SizeChanged count, so no other bound handler ran, not even while the
    // window closed.
    EXPECT_EQ(recorder().calls.size(), 2u);
}

}  // namespace
}  // namespace kz::test
