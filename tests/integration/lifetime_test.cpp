// The program's start and end: the first look of MainWindow, the close label,
// Esc, and the two start-up failures of the template block.
#include <gtest/gtest.h>

#include <vector>

#include "app/program.h"
#include "app/program_header.h"
#include "assets/embedded.h"
#include "blueprint/identifiers.h"
#include "gallery/page_counters.h"
#include "runtime/core/application.h"
#include "tests/integration/program_run.h"

namespace kz::itest {
namespace {

using gallery::Gallery;

// Units of tab pages 1 to 3, all hidden while page 0 is current.
std::vector<uint32_t> units_off_page_zero() {
    // The hero units are left out, since page 0 shows them and the first test expects its buttons
    // to be visible.
    std::vector<uint32_t> units(std::begin(ids::kSkinBoxes), std::end(ids::kSkinBoxes));
    units.insert(units.end(), std::begin(ids::kSkinButtons), std::end(ids::kSkinButtons));
    units.insert(units.end(), std::begin(ids::kOtherBoxes), std::end(ids::kOtherBoxes));
    units.insert(units.end(), std::begin(ids::kOtherButtons), std::end(ids::kOtherButtons));
    units.push_back(ids::kNoticeTextLabel);
    units.push_back(ids::kRecordsSiteLink);
    return units;
}

// How many of the window's pixels the region holds (each counted once).
size_t region_coverage(const std::vector<Rect>& region, int w, int h) {
    // One flag per window pixel, row after row, so overlapping rectangles set the same flag again
    // and still add 1. In a window 880 wide, pixel (5, 2) has index 2 * 880 + 5 = 1765.
    std::vector<bool> in(static_cast<size_t>(w) * static_cast<size_t>(h), false);
    size_t outside = 0;
    for (const Rect& r : region)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                // Such a pixel must not reach the index below: x = 880 on row 0 would mark (0, 1)
                // instead, and a negative y would fall before the vector.
                if (x < 0 || y < 0 || x >= w || y >= h)
                    ++outside;
                else
                    in[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = true;
            }
    EXPECT_EQ(outside, 0u) << "region pixels outside the window";
    size_t n = 0;
    for (bool b : in) n += b;
    return n;
}

using Lifetime = ProgramRun;

TEST_F(Lifetime, FirstShownCentredOnPageZeroWithCountersOneAndEndsOnTheCloseLabel) {
    // step() only stores the body; it executes inside run(), when the program has its window up.
    step([&] {
        EXPECT_EQ(counters(), (std::vector<int32_t>{1, 1, 1}));
        const auto& w = main();
        ASSERT_NE(main_window(), 0u);
        EXPECT_TRUE(w.mapped);
        EXPECT_FALSE(w.minimized);
        // (1920 - 880) / 2 = 520 and (1080 - 720) / 2 = 180, the corner that centres this window
        // on a 1920 by 1080 screen.
        EXPECT_EQ(w.x, 520);
        EXPECT_EQ(w.y, 180);
        EXPECT_EQ(w.width, 880);
        EXPECT_EQ(w.height, 720);
        EXPECT_TRUE(w.params.taskbar);
        EXPECT_EQ(desktop.focus(), main_window());
        ASSERT_TRUE(w.region.has_value());
        // 880 * 720 = 633600, so the region has to cover the full rectangle without a hole or a
        // cut corner.
        EXPECT_EQ(region_coverage(*w.region, 880, 720), 633600u);
        EXPECT_EQ(current_tab(), 0);
        for (uint32_t unit : units_off_page_zero()) EXPECT_FALSE(shown(unit)) << std::hex << unit;
        for (uint32_t unit : ids::kHeroButtons) EXPECT_TRUE(shown(unit)) << std::hex << unit;
        // A banner that failed to decode gives an empty view, which differing() counts as a
        // mismatch with the box's pixels, so missing pictures cannot pass.
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(differing(box_pixels(row), unscaled_view(decoded_banner(Gallery::Hero, 1, row))), 0u)
                << "hero box " << row;
        // The wrapper notes the program's own routine before it swaps in the counting one, hence
        // the comparison with free_globals itself.
        EXPECT_EQ(observed().cleanup_registered, reinterpret_cast<uintptr_t>(&app::free_globals));
        EXPECT_EQ(observed().cleanup_calls, 0);
        click(spot::kClose);
    });
    // Must stay unserved: the loop has to end before it gets here, and steps_left() == 1 after the
    // run confirms that.
    step([&] { ADD_FAILURE() << "the loop went on after the close label"; });

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(observed().cleanup_calls, 1);
    EXPECT_EQ(observed().count(core_command::DestroyUnit), 1);
    EXPECT_EQ(desktop.steps_left(), 1u);
    EXPECT_TRUE(desktop.windows().empty());
    EXPECT_TRUE(desktop.message_boxes().empty());
}

TEST_F(Lifetime, RepeatedFastClicksOnTheCloseLabelCloseOnce) {
    step([&] {
        // Three clicks queued at once, a double click among them: the
        // destruction is served before the second press.
        for (int i = 0; i < 3; ++i) {
            // All three positions are taken from the live window, as the input is queued here and
            // served after the step.
            Point s = screen(spot::kClose);
            desktop.press(s.x, s.y);
            desktop.advance(15);
            desktop.release(s.x, s.y);
            desktop.advance(15);
        }
    });
    step([&] { ADD_FAILURE() << "the loop went on after the close label"; });

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(observed().count(core_command::DestroyUnit), 1);
    EXPECT_EQ(observed().cleanup_calls, 1);
    EXPECT_EQ(desktop.steps_left(), 1u);
    EXPECT_GT(desktop.pending_events(), 0u) << "the later clicks were never taken";
}

TEST_F(Lifetime, EscWithAModifierKeepsTheWindowAndEscAloneEndsTheProgram) {
    const int32_t modifiers[] = {keys::Ctrl, keys::Shift, keys::Alt, keys::Ctrl | keys::Alt};
    for (int32_t m : modifiers) {
        // m is captured by value because the lambda runs later, in run(), when the loop variable
        // is gone.
        step([&, m] { desktop.key(PlatformEvent::Key::Escape, m); });
        step([&, m] {
            EXPECT_NE(main_window(), 0u) << "Esc with modifiers " << m << " closed the window";
            EXPECT_EQ(counters(), (std::vector<int32_t>{1, 1, 1}));
        });
    }
    step([&] { desktop.key(PlatformEvent::Key::Escape); });
    step([&] { ADD_FAILURE() << "the loop went on after Esc"; });

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(observed().cleanup_calls, 1);
    // The close label goes through DestroyUnit and Esc does not, so this count tells the two ways
    // out apart.
    EXPECT_EQ(observed().count(core_command::DestroyUnit), 0) << "Esc closes through the close request";
    EXPECT_EQ(desktop.steps_left(), 1u);
    EXPECT_TRUE(desktop.windows().empty());
}

// Start-up with a template block that is absent or cannot be read.
struct BlockCase {
    // Becomes the test's name suffix, so it may hold only letters, digits and underscores and must
    // differ between cases.
    const char* name;
    uint32_t size;  // 0: no templates; else the first `size` bytes of the real block
    int exit_code;
    int cleanup_calls;
    bool error_box;
};

class BrokenBlock : public ProgramRun, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BrokenBlock, EndsWithoutAWindow) {
    const BlockCase& c = GetParam();
    // A copy is cut down, so the shared program_header keeps its real size for other tests.
    ProgramHeader header = app::program_header;
    header.templates_size = c.size;
    // Called directly because run() passes the unchanged program_header.
    int code = run_application(header, app::program_entry, desktop);

    EXPECT_EQ(code, c.exit_code);
    EXPECT_EQ(desktop.created_windows(), 0);
    EXPECT_EQ(observed().cleanup_calls, c.cleanup_calls);
    // main_window_created never ran.
    EXPECT_EQ(counters(), (std::vector<int32_t>{0, 0, 0}));
    // With no templates the clean-up still runs once and the exit code is 0; a block cut short
    // ends with -1, a message box and no clean-up.
    if (!c.error_box) {
        EXPECT_TRUE(desktop.message_boxes().empty());
        return;
    }
    ASSERT_EQ(desktop.message_boxes().size(), 1u);
    EXPECT_EQ(desktop.message_boxes()[0].title, "错误");
    EXPECT_EQ(desktop.message_boxes()[0].text, "运行时出错!\r\n\r\n错误信息：载入窗口模板数据段出错!\r\n");
    EXPECT_EQ(observed().cleanup_registered, 0u) << "the start routine's hooks ran after the failure";
}

INSTANTIATE_TEST_SUITE_P(Blocks, BrokenBlock,
                         ::testing::Values(BlockCase{"NoTemplates", 0, 0, 1, false},
                                           BlockCase{"CutShort", 1000, -1, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kz::itest
