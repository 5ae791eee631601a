// The real window template block on the headless desktop, with a test
// handler table in place of the program's routines (handler words are the
// positions of blueprint/handler_list.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "blueprint/handler_list.h"
#include "blueprint/identifiers.h"
#include "tests/runtime/harness.h"

namespace kz::test {
namespace {

using app::HandlerIndex;

// The word a template stores for a handler is the handler's place in the list, so the enumerator's
// value also serves as the recorder's slot.
uint32_t slot(HandlerIndex h) { return static_cast<uint32_t>(h); }

// Reads the whole block. A file that cannot be opened gives an empty vector, which SetUp takes as
// the sign to skip.
std::vector<uint8_t> real_block() {
    std::ifstream in(std::string(KZ_ASSET_DIR) + "/templates.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Fixture in which recorder hooks play the program's routines: a click on a label runs its hook,
// and the hook switches the tab page or opens or destroys a window. The tests then read the result
// from properties and from the desktop.
class RealBlock : public ::testing::Test {
protected:
    void SetUp() override {
        recorder().reset();
        bytes = real_block();
        // The skip returns from SetUp before any hook is set, and the test body does not run.
        if (bytes.empty()) GTEST_SKIP() << "templates.bin not built (target kz_blocks)";
        // The hooks are set after reset(), since they live in the recorder.
        recorder().hooks[slot(HandlerIndex::show_skin_tab)] = [] {
            set_property(ids::kMainWindow, ids::kTabControl, prop::TabCurrentTab, 1);
        };
        recorder().hooks[slot(HandlerIndex::show_hero_tab)] = [] {
            set_property(ids::kMainWindow, ids::kTabControl, prop::TabCurrentTab, 0);
        };
        recorder().hooks[slot(HandlerIndex::close_label_released)] = [] {
            destroy_window(ids::kMainWindow, ids::kMainWindowUnit);
        };
        // The last argument opens the notice as a dialog, which keeps the main window disabled
        // until the notice is gone.
        recorder().hooks[slot(HandlerIndex::hero_get_1_clicked)] = [] {
            load_window(ids::kNoticeWindow, ids::kNoticeWindowUnit, true);
        };
        recorder().hooks[slot(HandlerIndex::ok_label_released)] = [] {
            destroy_window(ids::kNoticeWindow, ids::kNoticeWindowUnit);
        };
    }
    // Reads the unit's visibility with its tab page taken into account, so units of the other page
    // count as hidden.
    bool visible(uint32_t unit) { return get_property(ids::kMainWindow, unit, prop::Visible) != 0; }
    std::vector<uint8_t> bytes;
    HeadlessPlatform platform;
};

TEST_F(RealBlock, MainWindowOpensCentredWithPageZeroAndAnswersItsLabels) {
    TestProgram program(bytes);
    NativeWindow main = 0;
    program.start = [&] {
        EXPECT_TRUE(load_window(ids::kMainWindow, ids::kMainWindowUnit, false));
        main = platform.topmost();
    };
    // Turns a position in the main window into one on the screen, given that the window opens at
    // (520, 180). The first step checks that place, as the clicks depend on it.
    auto at = [&](int x, int y) { return std::pair{520 + x, 180 + y}; };
    platform.add_step([&](HeadlessPlatform& p) {
        const auto* w = p.window(main);
        EXPECT_EQ(w->x, 520);
        EXPECT_EQ(w->y, 180);
        EXPECT_TRUE(w->params.taskbar);
        // The window's creation handler has run once by the time the first step comes.
        EXPECT_EQ(recorder().count(slot(HandlerIndex::main_window_created)), 1);
        EXPECT_TRUE(visible(ids::kHeroBoxes[0]));
        EXPECT_FALSE(visible(ids::kSkinBoxes[0]));
        EXPECT_FALSE(visible(ids::kRecordsSiteLink));
        EXPECT_EQ(get_property(ids::kMainWindow, ids::kTabControl, prop::TabCurrentTab), 0u);
        // Written as the label's corner plus an offset into it: 520 + 225 + 45 = 790 and 180 + 671
        // + 9 = 860 on the screen.
        auto [x, y] = at(225 + 45, 671 + 9);  // the skin label
        p.click(x, y);
    });
    platform.add_step([&](HeadlessPlatform& p) {
        EXPECT_EQ(get_property(ids::kMainWindow, ids::kTabControl, prop::TabCurrentTab), 1u);
        EXPECT_TRUE(visible(ids::kSkinBoxes[0]));
        EXPECT_FALSE(visible(ids::kHeroBoxes[0]));
        EXPECT_FALSE(visible(ids::kHeroButtons[0]));
        auto [x, y] = at(11 + 2 + 400, 56 + 3 + 80);  // a skin banner: drags, reaches nothing
        p.press(x, y);
        p.release(x, y);
        // Still none, because the press is only queued here; the next step finds the one move it
        // started.
        EXPECT_EQ(p.move_starts().size(), 0u);
    });
    platform.add_step([&](HeadlessPlatform& p) {
        EXPECT_EQ(p.move_starts().size(), 1u);
        auto [x, y] = at(822 + 20, 6 + 9);  // the close label
        p.click(x, y);
    });
    EXPECT_EQ(program.run(platform), 0);
    EXPECT_EQ(recorder().count(slot(HandlerIndex::show_skin_tab)), 1);
    EXPECT_EQ(recorder().count(slot(HandlerIndex::close_label_released)), 1);
    // Closing the main window ends the program, which runs its clean-up a single time.
    EXPECT_EQ(recorder().cleanup_calls, 1);
}

TEST_F(RealBlock, NoticeWindowOpensAsADialogAndEscClosesIt) {
    TestProgram program(bytes);
    NativeWindow main = 0;
    program.start = [&] {
        load_window(ids::kMainWindow, ids::kMainWindowUnit, false);
        main = platform.topmost();
    };
    // The click lands at 520 + 92 = 612 and 180 + 242 = 422; its hook opens the notice.
    platform.add_step([&](HeadlessPlatform& p) { p.click(520 + 11 + 31 + 50, 180 + 56 + 176 + 10); });  // hero 1
    platform.add_step([&](HeadlessPlatform& p) {
        NativeWindow notice = p.topmost();
        // Stops the step if no dialog opened, as the checks below would otherwise look at the main
        // window.
        ASSERT_NE(notice, main);
        EXPECT_EQ(p.window(notice)->x, 764);
        EXPECT_EQ(p.window(notice)->y, 440);
        EXPECT_FALSE(p.window(main)->enabled);
        // With Shift held, Escape must leave the dialog open; the next step still finds two
        // windows and then sends the plain key.
        p.key(PlatformEvent::Key::Escape, keys::Shift);
    });
    platform.add_step([&](HeadlessPlatform& p) {
        EXPECT_EQ(p.windows().size(), 2u);
        p.key(PlatformEvent::Key::Escape);
    });
    platform.add_step([&](HeadlessPlatform& p) {
        EXPECT_EQ(p.windows().size(), 1u);
        // Closing the dialog gives the main window its input back, so the last Escape can close
        // that too.
        EXPECT_TRUE(p.window(main)->enabled);
        p.key(PlatformEvent::Key::Escape);
    });
    EXPECT_EQ(program.run(platform), 0);
    EXPECT_EQ(recorder().count(slot(HandlerIndex::hero_get_1_clicked)), 1);
    EXPECT_EQ(recorder().cleanup_calls, 1);
}

}  // namespace
}  // namespace kz::test
