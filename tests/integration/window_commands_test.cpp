// Dragging MainWindow by its bare background and its banners, minimizing and
// restoring it, and the tab-page labels acting on the release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/identifiers.h"
#include "tests/integration/program_run.h"

namespace kz::itest {
namespace {

using gallery::Gallery;

// ---- where a press starts a move ----

struct PressCase {
    const char* name;
    Point at;
    bool moves;
};

class Drag : public ProgramRun, public ::testing::WithParamInterface<PressCase> {};

TEST_P(Drag, StartsOnlyOnTheBareBackgroundAndOnBanners) {
    const PressCase& c = GetParam();
    size_t core_calls = 0;
    step([&] {
        core_calls = observed().core_commands.size();
        move(c.at);
        press(c.at);
    });
    step([&] {
        EXPECT_EQ(desktop.move_starts().size(), c.moves ? 1u : 0u);
        // Drag by 40, 25 and let go.
        Point s = screen(c.at);
        desktop.move_to(s.x + 40, s.y + 25);
        desktop.release(s.x + 40, s.y + 25);
    });
    step([&] {
        EXPECT_EQ(main().x, c.moves ? 560 : 520);
        EXPECT_EQ(main().y, c.moves ? 205 : 180);
        if (c.moves) {
            // The press reached no handler: no command, no shell request, no page change.
            EXPECT_EQ(observed().core_commands.size(), core_calls);
            EXPECT_TRUE(desktop.shell_requests().empty());
            EXPECT_EQ(current_tab(), 0);
            EXPECT_EQ(counters(), (std::vector<int32_t>{1, 1, 1}));
            // The runtime knows where the window went: the close label is found there.
            EXPECT_EQ(property(ids::kMainWindowUnit, prop::Left), 560u);
        }
        click(spot::kClose);
    });

    EXPECT_EQ(run(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, Drag,
    ::testing::Values(
        PressCase{"TopBarLeftOfTheLinks", {30, 20}, true}, PressCase{"TopBarBetweenTheLinks", {320, 18}, true},
        PressCase{"TopBarRightOfTheLinks", {620, 18}, true}, PressCase{"BottomCellOutsideItsLabel", {105, 680}, true},
        PressCase{"BottomRowAboveALabel", {159, 669}, true}, PressCase{"GreyFrameCorner", {0, 0}, true},
        PressCase{"MarginAroundTheTabControl", {5, 300}, true}, PressCase{"Banner", {400, 100}, true},
        PressCase{"TabControlBlackArea", spot::kTabBlack, false}, PressCase{"Label", spot::kHero, false},
        PressCase{"HyperlinkBox", spot::kServiceLink, false}, PressCase{"PictureButton", {84, 243}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- minimize and restore ----

using WindowCommands = ProgramRun;

TEST_F(WindowCommands, MinimizeKeepsPageBannersAndRegionForTheRestore) {
    std::vector<uint32_t> look;
    std::vector<Rect> region;
    step([&] {
        click(spot::kSkin);
        click(spot::kNext);
        click(spot::kNext);
    });
    step([&] {
        EXPECT_EQ(counters(), (std::vector<int32_t>{1, 3, 1}));
        look = pixels({0, 0, 880, 720});
        ASSERT_TRUE(main().region.has_value());
        region = *main().region;
        click(spot::kMinimize);
    });
    step([&] {
        EXPECT_TRUE(main().minimized);
        EXPECT_NE(desktop.focus(), main_window());
        desktop.restore(main_window());
    });
    step([&] {
        EXPECT_FALSE(main().minimized);
        EXPECT_EQ(main().x, 520);
        EXPECT_EQ(main().y, 180);
        ASSERT_TRUE(main().region.has_value());
        EXPECT_EQ(*main().region, region);
        EXPECT_EQ(current_tab(), 1);
        EXPECT_EQ(counters(), (std::vector<int32_t>{1, 3, 1}));
        EXPECT_EQ(differing(pixels({0, 0, 880, 720}), look), 0u);
        click(spot::kNext);  // and it answers as before
    });
    step([&] {
        EXPECT_EQ(counters(), (std::vector<int32_t>{1, 4, 1}));
        click(spot::kClose);
    });

    EXPECT_EQ(run(), 0);
}

// ---- tab-page labels ----

TEST_F(WindowCommands, TabLabelsActOnTheReleaseOnly) {
    std::vector<uint32_t> look;
    step([&] {
        // Pressed on the skin label, released over the other label.
        press(spot::kSkin);
        release(spot::kOther);
    });
    step([&] {
        EXPECT_EQ(current_tab(), 2);
        // Pressed on the records label, released on the bare bottom bar.
        press(spot::kRecords);
        release({800, 680});
    });
    step([&] {
        EXPECT_EQ(current_tab(), 2);
        for (uint32_t box : ids::kOtherBoxes) EXPECT_TRUE(shown(box));
        look = pixels({0, 0, 880, 720});
        // The label of the page already shown, twice over.
        double_click(spot::kOther);
    });
    step([&] {
        EXPECT_EQ(current_tab(), 2);
        EXPECT_EQ(differing(pixels({0, 0, 880, 720}), look), 0u);
        for (uint32_t box : ids::kOtherBoxes) EXPECT_TRUE(shown(box));
        click(spot::kClose);
    });

    EXPECT_EQ(run(), 0);
}

}  // namespace
}  // namespace kz::itest
