// The whole program on the headless desktop, driven as a user would.
//
// A test derives from ProgramRun, queues steps with step() and calls run(),
// which starts the real program (its header, program_entry and resources)
// through kz::run_application on the real runtime. Each step runs when the
// message loop waits with nothing queued, so a step sees what the previous
// step's input did, painted; it checks the state and then injects the next
// input. When the steps run out the desktop reports that it is gone and the
// run ends with 1, so every test that expects a clean end closes the window
// in its last step.
//
// Points are in MainWindow's coordinates (its top-left pixel is 0, 0) and are
// turned into screen coordinates at the window's current position.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gallery/page_table.h"
#include "runtime/headless/headless_platform.h"
#include "tests/integration/observed_runtime.h"

namespace kz::itest {

struct Point {
    int x = 0, y = 0;
};

// Centres of the click areas, in MainWindow's coordinates.
namespace spot {
constexpr Point kContact{707, 15};
constexpr Point kMinimize{783, 15};
constexpr Point kClose{846, 15};
constexpr Point kServiceLink{175, 18};  // 超级链接框3
constexpr Point kTopSiteLink{477, 18};  // 超级链接框2
constexpr Point kHero{159, 680};
constexpr Point kSkin{270, 680};
constexpr Point kOther{377, 680};
constexpr Point kPrevious{485, 680};
constexpr Point kNext{592, 680};
constexpr Point kRecords{702, 680};
constexpr Point kRecordsSiteLink{439, 636};  // 超级链接框1, records page
constexpr Point kTabBlack{180, 243};         // the tab control's black page between buttons 1 and 2
// NoticeWindow's confirm label, in the notice window's coordinates.
constexpr Point kConfirm{192, 165};
}  // namespace spot

// The centre of gallery button N (1 to 15), in MainWindow's coordinates.
Point gallery_button(int n);
// The rectangle of gallery button N, in MainWindow's coordinates.
Rect gallery_button_rect(int n);
// The tab-page label that shows a gallery.
Point gallery_label(gallery::Gallery g);
// The part of picture box `row` that the tab control shows, in MainWindow's
// coordinates: 854 x 168 (its last 8 columns lie outside the control).
Rect visible_box_rect(int row);

inline constexpr const char* kMainCaption = "Z o r v i k";

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Queues one step of the script.
    void step(std::function<void()> body);
    // Runs the program to its end; the exit code.
    int run();

    // ---- inside steps ----
    NativeWindow main_window() const;
    const HeadlessPlatform::Window& main() const;
    Point screen(Point in_main) const;
    void click(Point in_main);
    void double_click(Point in_main);
    void press(Point in_main);
    void release(Point in_main);
    void move(Point in_main);

    // The runtime's view, through the real entry table.
    uint64_t property(uint32_t unit, int32_t index) const;
    int current_tab() const;
    bool shown(uint32_t unit) const;
    int32_t counter(gallery::Gallery g) const;
    // The three counters, hero, skin, other.
    std::vector<int32_t> counters() const;

    // Pixels of MainWindow as the desktop holds them.
    std::vector<uint32_t> pixels(const Rect& r) const;
    std::vector<uint32_t> box_pixels(int row) const { return pixels(visible_box_rect(row)); }
    // The live windows other than MainWindow.
    std::vector<NativeWindow> other_windows() const;

    HeadlessPlatform desktop;
};

// The picture of banner page.row of a gallery, decoded from the constants
// segment; an empty vector when it cannot be decoded. Row by row, 0x00RRGGBB.
struct Banner {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const {
        return rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};
const Banner& decoded_banner(gallery::Gallery g, int32_t page, int row);

// What a box of `row` must show for an unscaled banner: the banner's left
// 854 columns, 168 rows. Empty when the banner is not 862 x 168.
std::vector<uint32_t> unscaled_view(const Banner& banner);

// Number of positions where two equally long pixel lists differ.
size_t differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);

}  // namespace kz::itest
