// Where input lands, at the edges a user's pointer meets: the last column of
// each label and the first one past it, quick presses on a link box, a unit
// disabled by its flag, a unit the window does not hold, and the main window
// while the notice window is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/identifiers.h"
#include "runtime/core/application.h"
#include "tests/integration/program_run.h"

namespace kz::itest {
namespace {

// What a label's handler does, as a step can see it.
enum class Effect { Tab0, Tab1, Tab2, Tab3, NextPage, PreviousPage, Chat, Minimize, Close };

struct EdgeCase {
    const char* name;
    uint32_t label;
    Effect effect;
};

class LabelEdge : public ProgramRun, public ::testing::WithParamInterface<EdgeCase> {
protected:
    Rect label_rect(uint32_t unit) const {
        return {static_cast<int>(property(unit, prop::Left)), static_cast<int>(property(unit, prop::Top)),
                static_cast<int>(property(unit, prop::Width)), static_cast<int>(property(unit, prop::Height))};
    }
    static void set_tab(int32_t page) {
        runtime_entry_table().set_unit_property(ids::kMainWindow, ids::kTabControl, prop::OwnBase + 4, -1,
                                                static_cast<uint32_t>(page), 0);
    }
    bool acted(Effect e) const {
        switch (e) {
            case Effect::Tab0:
                return current_tab() == 0;
            case Effect::Tab1:
                return current_tab() == 1;
            case Effect::Tab2:
                return current_tab() == 2;
            case Effect::Tab3:
                return current_tab() == 3;
            case Effect::NextPage:
                return counter(gallery::Gallery::Hero) == 2;
            case Effect::PreviousPage:
                return counter(gallery::Gallery::Hero) == 1;
            case Effect::Chat:
                return desktop.shell_requests().size() == 1;
            case Effect::Minimize:
                return main().minimized;
            case Effect::Close:
                return false;  // the run ends: checked by its exit
        }
        return false;
    }
};

// A press one pixel right of a label lands on the bare bar and drags the
// window without running the label's handler; a click on the label's last
// column runs it.
TEST_P(LabelEdge, LastColumnActsAndTheFirstOutsideDrags) {
    const EdgeCase& c = GetParam();
    Rect r;
    step([&] {
        r = label_rect(c.label);
        if (c.effect == Effect::Tab0) set_tab(3);
        if (c.effect == Effect::PreviousPage) click(spot::kNext);
    });
    step([&] {
        Point outside{r.x + r.w, r.y + r.h / 2};
        press(outside);
        release(outside);
    });
    step([&] {
        EXPECT_EQ(desktop.move_starts().size(), 1u) << "no drag from the first column past the label";
        EXPECT_FALSE(acted(c.effect)) << "the handler ran for a press outside its label";
        click({r.x + r.w - 1, r.y + r.h / 2});
    });
    if (c.effect != Effect::Close) {
        step([&] {
            EXPECT_TRUE(acted(c.effect)) << "the label's last column did not act";
            EXPECT_EQ(desktop.move_starts().size(), 1u);
            if (main().minimized) desktop.restore(main_window());
        });
        step([&] { click(spot::kClose); });
    }
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(desktop.steps_left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, LabelEdge,
                         ::testing::Values(EdgeCase{"Hero", ids::kHeroLabel, Effect::Tab0},
                                           EdgeCase{"Skin", ids::kSkinLabel, Effect::Tab1},
                                           EdgeCase{"Other", ids::kOtherLabel, Effect::Tab2},
                                           EdgeCase{"Records", ids::kRecordsLabel, Effect::Tab3},
                                           EdgeCase{"Next", ids::kNextLabel, Effect::NextPage},
                                           EdgeCase{"Previous", ids::kPreviousLabel, Effect::PreviousPage},
                                           EdgeCase{"Contact", ids::kContactLabel, Effect::Chat},
                                           EdgeCase{"Minimize", ids::kMinimizeLabel, Effect::Minimize},
                                           EdgeCase{"Close", ids::kCloseLabel, Effect::Close}),
                         [](const auto& info) { return std::string(info.param.name); });

// Quick presses on the top site link, which opens on each press it takes:
// a second press close in time but far away is a press of its own; of three
// quick presses on one spot the second is a double click, the third is not.
struct PressesCase {
    const char* name;
    std::vector<int> x_offsets;  // one press and release at each, 50 ms apart
    size_t requests;
};

class LinkPresses : public ProgramRun, public ::testing::WithParamInterface<PressesCase> {};

TEST_P(LinkPresses, OpenOncePerPressThatIsNoDoubleClick) {
    const PressesCase& c = GetParam();
    step([&] {
        desktop.advance(1000);
        for (int dx : c.x_offsets) {
            Point at{spot::kTopSiteLink.x + dx, spot::kTopSiteLink.y};
            press(at);
            desktop.advance(20);
            release(at);
            desktop.advance(30);
        }
    });
    step([&] {
        EXPECT_EQ(desktop.shell_requests().size(), c.requests);
        click(spot::kClose);
    });
    EXPECT_EQ(run(), 0);
}

INSTANTIATE_TEST_SUITE_P(TopSiteLink, LinkPresses,
                         ::testing::Values(PressesCase{"Single", {0}, 1}, PressesCase{"Double", {0, 0}, 1},
                                           PressesCase{"SecondPressFarAway", {-30, 30}, 2},
                                           PressesCase{"Triple", {0, 0, 0}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

using Routing = ProgramRun;

void set_disabled(uint32_t unit, bool disabled) {
    runtime_entry_table().set_unit_property(ids::kMainWindow, unit, prop::Disabled, -1, disabled ? 1 : 0, 0);
}

TEST_F(Routing, AUnitWithTheDisabledFlagTakesNoPressUntilItIsCleared) {
    step([&] {
        set_disabled(ids::kNextLabel, true);
        click(spot::kNext);
    });
    step([&] {
        EXPECT_EQ(counter(gallery::Gallery::Hero), 1);
        set_disabled(ids::kNextLabel, false);
        click(spot::kNext);
    });
    step([&] {
        EXPECT_EQ(counter(gallery::Gallery::Hero), 2);
        click(spot::kClose);
    });
    EXPECT_EQ(run(), 0);
}

TEST_F(Routing, APropertyOfAUnitTheWindowDoesNotHoldIsFatal) {
    step([] { runtime_entry_table().get_unit_property(ids::kMainWindow, 0x16019999, prop::Visible, -1); });
    EXPECT_EQ(run(), -1);
    ASSERT_EQ(desktop.message_boxes().size(), 1u);
    EXPECT_EQ(desktop.message_boxes()[0].title, "错误");
    EXPECT_EQ(desktop.message_boxes()[0].text, "运行时出错!\r\n\r\n错误信息：指定窗口尚未载入\r\n");
    EXPECT_EQ(observed().cleanup_calls, 0);
}

// While the notice window is open, the desktop asking the disabled main
// window to close changes nothing; once the notice window is gone it does.
TEST_F(Routing, CloseRequestForTheDisabledMainWindowChangesNothing) {
    auto close_request = [this] { desktop.send(PlatformEvent::Kind::CloseRequest, main_window()); };
    step([&] { click(gallery_button(1)); });
    step([&] {
        ASSERT_EQ(other_windows().size(), 1u);
        close_request();
    });
    step([&] {
        EXPECT_EQ(other_windows().size(), 1u);
        EXPECT_FALSE(main().enabled);
        EXPECT_EQ(observed().cleanup_calls, 0);
        desktop.key(PlatformEvent::Key::Escape);
    });
    step([&] {
        EXPECT_TRUE(other_windows().empty());
        EXPECT_TRUE(main().enabled);
        close_request();
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(desktop.steps_left(), 0u);
    EXPECT_EQ(observed().cleanup_calls, 1);
}

}  // namespace
}  // namespace kz::itest
