// Damaged window templates on the headless desktop: a block that cannot be
// read ends the run with the error box, a window whose units do not form a
// tree under it or whose geometry lies beyond the held range is not built,
// and templates at the edge of the held range are built, painted and clicked.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "runtime/templates/encoder.h"
#include "runtime/templates/templates.h"
#include "tests/runtime/harness.h"

namespace kz::test {
namespace {

// Ids of the window, its own unit and its controls. kTab2 is in no list until add_second_tab()
// puts it there.
constexpr uint32_t kWin = 0x52000001, kOwn = 0x06000002;
constexpr uint32_t kTab = 0x16000003, kLabel = 0x16000004, kTab2 = 0x16000005;

enum class Outcome { ErrorBox, NotBuilt, Built };

// A 200 x 100 window at (0, 0): a tab control (unit 1) holding a label
// (unit 2) that the release handler 0 is bound to.
tpl::WindowEntry sound_window() {
    WindowLayout w;
    tpl::WindowData d = plain_window_data(0x00FF0000);
    // Lets the Escape key, the last step of both tests, close the window.
    d.esc_closes = 1;
    w.own = window_item(d, 200, 100);
    w.own.left = w.own.top = 0;
    tpl::UnitItem label = label_item({10, 10, 60, 30}, kTab, gbk("标签"));
    bind(label, event::LeftButtonReleased, kMouseSlot);
    // The order fixes the positions that tab() and label() index: the window's own unit is 0, the
    // tab control 1, the label 2.
    w.controls = {{kTab, tab_item({0, 0, 200, 100}, {{kLabel}})}, {kLabel, label}};
    return w.entry();
}

// The reference points into e.units, so it has to be taken after add_second_tab(), whose push_back
// may move the units.
tpl::UnitItem& tab(tpl::WindowEntry& e) { return e.units[1]; }
tpl::UnitItem& label(tpl::WindowEntry& e) { return e.units[2]; }

// Id and unit are appended together because the two lists run in parallel. Positions 0 to 2 stay
// as they were, so tab() and label() still reach their units. A container of 0 puts the new
// control directly under the window.
void add_second_tab(tpl::WindowEntry& e, uint32_t container) {
    e.unit_ids.push_back(kTab2);
    e.units.push_back(tab_item({0, 0, 50, 50}, {{kTab}}));
    e.units.back().container = container;
}

// Type data is held encoded, so a label field is changed by decoding, editing and encoding again.
// The decoded result is dereferenced unchecked: the item must hold readable label data.
void make_wrapping(tpl::UnitItem& item) {
    tpl::LabelData d = *tpl::read_label_data(item.type_data);
    d.word_wrap = 1;
    d.caption = gbk("很长的一段文字 that wraps at word breaks");
    item.type_data = tpl::encode_type_data(d);
}

struct Case {
    const char* what;
    std::function<void(tpl::WindowEntry&)> damage;
    Outcome outcome;
};

const Case kCases[] = {
    {"a window without units",
     [](tpl::WindowEntry& e) {
         e.unit_ids.clear();
         e.units.clear();
     },
     Outcome::ErrorBox},
    {"two tab controls holding each other",
     [](tpl::WindowEntry& e) {
         // Both containers exist in the window, yet going up from kTab leads to kTab2 and back to
         // kTab, never to the window.
         add_second_tab(e, kTab);
         tab(e).container = kTab2;
     },
     Outcome::NotBuilt},
    {"a tab control holding itself", [](tpl::WindowEntry& e) { tab(e).container = kTab; }, Outcome::NotBuilt},
    {"a label as container",
     [](tpl::WindowEntry& e) {
         add_second_tab(e, kLabel);
         // With the label directly under the window, the way up from kTab2 is label, then window.
         // No ring is involved, only a container of the wrong type.
         label(e).container = 0;
     },
     Outcome::NotBuilt},
    {"a container the window does not hold", [](tpl::WindowEntry& e) { label(e).container = 0x16000999; },
     Outcome::NotBuilt},
    {"unit 0 not of the window type",
     [](tpl::WindowEntry& e) { e.units[0].control_type = unit_type::TransparentLabel; }, Outcome::NotBuilt},
    {"a window wider than any surface", [](tpl::WindowEntry& e) { e.units[0].width = 40000; }, Outcome::NotBuilt},
    {"a window as high as a word goes", [](tpl::WindowEntry& e) { e.units[0].height = INT_MAX; }, Outcome::NotBuilt},
    {"a control at the far negative end", [](tpl::WindowEntry& e) { label(e).left = INT_MIN; }, Outcome::NotBuilt},
    {"a control of negative height", [](tpl::WindowEntry& e) { label(e).height = -1; }, Outcome::NotBuilt},
    {"a word-wrapped label millions of pixels wide",
     [](tpl::WindowEntry& e) {
         make_wrapping(label(e));
         label(e).width = 3'000'000;
     },
     Outcome::NotBuilt},
    {"a word-wrapped label as wide as geometry goes, left of the window",
     [](tpl::WindowEntry& e) {
         make_wrapping(label(e));
         // The left edge is -32627 + 200 = -32427 and the right edge -32427 + 32627 = 200, the
         // window's width. Offset and width both stay within 32627, so the label is built.
         label(e).left = -32627 + 200;
         label(e).width = 32627;
     },
     Outcome::Built},
    {"tab controls nested at the held offsets",
     [](tpl::WindowEntry& e) {
         add_second_tab(e, 0);
         tab(e).container = kTab2;
         // Offsets add up along the nesting: the outer control at -32627 and the inner one at
         // 32627 within it put the inner one at 0, the window's corner.
         e.units.back().left = e.units.back().top = -32627;
         e.units.back().width = e.units.back().height = 32627;
         tab(e).left = tab(e).top = 32627;
     },
     Outcome::Built},
};

TEST(DamagedBlocks, EachEndsAsItMust) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The recorder is shared by the cases; without the reset, start_calls would carry over
        // from the case before.
        recorder().reset();
        tpl::WindowEntry entry = sound_window();
        c.damage(entry);
        TestProgram program({entry});
        HeadlessPlatform platform;
        bool loaded = false;
        program.start = [&] { loaded = load_window(kWin, kOwn, false); };
        int presents = 0;
        platform.add_step([](HeadlessPlatform& p) { p.click(20, 20); });
        platform.add_step([&](HeadlessPlatform& p) {
            // Read before Escape closes the window. With no window open the pointer is null and
            // presents stays 0.
            if (const HeadlessPlatform::Window* w = p.window(p.topmost())) presents = w->presents;
            p.key(PlatformEvent::Key::Escape);
        });
        int code = program.run(platform);
        switch (c.outcome) {
            case Outcome::ErrorBox:
                EXPECT_EQ(code, -1);
                EXPECT_EQ(recorder().start_calls, 0);
                // An ASSERT because the next check indexes the first box. Its failure leaves the
                // whole test, so later cases do not run.
                ASSERT_EQ(platform.message_boxes().size(), 1u);
                EXPECT_NE(platform.message_boxes()[0].text.find("载入窗口模板数据段出错!"), std::string::npos);
                break;
            case Outcome::NotBuilt:
                // A refused window is no failure of the run: load_window() returns false, the exit
                // code is 0 and no box appears.
                EXPECT_EQ(code, 0);
                EXPECT_FALSE(loaded);
                EXPECT_TRUE(platform.windows().empty());
                EXPECT_TRUE(platform.message_boxes().empty());
                break;
            case Outcome::Built:
                EXPECT_EQ(code, 0);
                EXPECT_TRUE(loaded);
                // A positive count shows that the window was painted; no steps left shows that
                // both the click and Escape were taken.
                EXPECT_GT(presents, 0);
                EXPECT_EQ(platform.steps_left(), 0u);
                EXPECT_TRUE(platform.message_boxes().empty());
                break;
        }
    }
}

// The sound window itself: built, and the label under the click gets it.
TEST(DamagedBlocks, TheUndamagedWindowAnswersItsLabel) {
    recorder().reset();
    TestProgram program({sound_window()});
    HeadlessPlatform platform;
    program.start = [] { EXPECT_TRUE(load_window(kWin, kOwn, false)); };
    platform.add_step([](HeadlessPlatform& p) { p.click(20, 20); });
    platform.add_step([](HeadlessPlatform& p) { p.key(PlatformEvent::Key::Escape); });
    EXPECT_EQ(program.run(platform), 0);
    EXPECT_EQ(recorder().count(kMouseSlot), 1);
}

}  // namespace
}  // namespace kz::test
