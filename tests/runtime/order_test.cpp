// The order of effects a program can observe: building a window, destroying a
// dialog, the quit message, the release at the end, and what a window loaded
// again starts from.
#include <gtest/gtest.h>

#include "runtime/core/libraries.h"
#include "runtime/templates/encoder.h"
#include "tests/runtime/harness.h"

namespace kz::test {
namespace {

// Ids of a main window and a dialog. The tests follow the order of effects through the recorder's
// call list, its lifecycle strings, and values that hooks read in the middle of an operation.
constexpr uint32_t kMain = 0x52000001, kMainOwn = 0x06000002, kMainLabel = 0x16000003;
constexpr uint32_t kDialog = 0x52000101, kDialogOwn = 0x06000102, kDialogLabel = 0x16000103;
// Slots 10 to 13, the ones without arguments, so they stay apart from the mouse slots 0 and 1 that
// the labels use.
constexpr uint32_t kCreated = kNoArgsSlot, kMoved = kNoArgsSlot + 1, kSized = kNoArgsSlot + 2,
                   kDestroyed = kNoArgsSlot + 3;

// A 200 x 100 window at (0, 0) with a label at (10, 10, 40, 20) whose release
// runs `label_slot`; its Created, Moved, SizeChanged and Destroyed events run
// the four no-argument slots.
tpl::WindowEntry window(uint32_t id, uint32_t own, uint32_t label, uint32_t label_slot, bool bind_events) {
    WindowLayout w;
    w.window_id = id;
    w.own_id = own;
    tpl::WindowData d = plain_window_data();
    d.esc_closes = 1;
    w.own = window_item(d, 200, 100);
    // Both windows open at (0, 0), so the same click at (20, 20) reaches the label of whichever is
    // on top.
    w.own.left = w.own.top = 0;
    // In tests with two windows at most the dialog binds these events, so a recorded kDestroyed
    // there belongs to the dialog.
    if (bind_events) {
        bind(w.own, event::Created, kCreated);
        bind(w.own, event::Moved, kMoved);
        bind(w.own, event::SizeChanged, kSized);
        bind(w.own, event::Destroyed, kDestroyed);
    }
    tpl::UnitItem l = label_item({10, 10, 40, 20});
    bind(l, event::LeftButtonReleased, label_slot);
    w.controls.push_back({label, l});
    return w.entry();
}

// Passing true as the second argument destroys the window before the call returns, whereas
// destroy_window posts the destruction for a loop to carry out. Start routines that load another
// window straight afterwards rely on this.
void destroy_at_once(uint32_t id, uint32_t own) {
    core_command_call(core_command::DestroyUnit, {TypedValue::window_ref(id, own), TypedValue::logical(true)});
}

// Reduces the recorded calls to their slots, so that a whole sequence can be compared at once and
// an extra call shows up too.
std::vector<uint32_t> slots() {
    std::vector<uint32_t> out;
    for (const Call& c : recorder().calls) out.push_back(c.slot);
    return out;
}

class Order : public ::testing::Test {
protected:
    void SetUp() override { recorder().reset(); }
    HeadlessPlatform platform;
};

TEST_F(Order, CreatedRunsWithTheUnitsShownAndTheWindowStillHidden) {
    TestProgram program({window(kMain, kMainOwn, kMainLabel, 0, true)});
    // Runs inside load_window. The native window exists by then but is not mapped, so the label
    // reports itself visible while its window still reports 0.
    recorder().hooks[kCreated] = [&] {
        ASSERT_EQ(platform.created_windows(), 1);
        EXPECT_FALSE(platform.window(platform.windows()[0])->mapped);
        EXPECT_EQ(get_property(kMain, kMainLabel, prop::Visible), 1u);
        EXPECT_EQ(get_property(kMain, kMainOwn, prop::Visible), 0u);
    };
    bool loaded = false;
    program.start = [&] {
        loaded = load_window(kMain, kMainOwn, false);
        EXPECT_TRUE(platform.window(platform.topmost())->mapped);
    };
    program.run_loop = false;
    EXPECT_EQ(program.run(platform), 0);
    EXPECT_TRUE(loaded);
    // The window is still open when the run ends, yet the list has no kDestroyed: the release at
    // the end does not raise that event.
    EXPECT_EQ(slots(), (std::vector<uint32_t>{kCreated, kMoved, kSized}));
}

TEST_F(Order, AWindowDestroyedByCreatedRaisesNothingMoreAndIsNeverShown) {
    TestProgram program({window(kMain, kMainOwn, kMainLabel, 0, true)});
    // The window goes away inside its own Created handler, and load_window has to notice this
    // before it raises Moved and SizeChanged. Destroyed still runs, and with no window left the
    // loop ends without input.
    recorder().hooks[kCreated] = [] { destroy_at_once(kMain, kMainOwn); };
    program.start = [] { load_window(kMain, kMainOwn, false); };
    EXPECT_EQ(program.run(platform), 0);
    EXPECT_EQ(slots(), (std::vector<uint32_t>{kCreated, kDestroyed}));
    EXPECT_TRUE(platform.windows().empty());
    EXPECT_EQ(recorder().cleanup_calls, 1);
}

TEST_F(Order, ClosingADialogEnablesTheOthersBeforeItIsDestroyed) {
    TestProgram program(
        {window(kMain, kMainOwn, kMainLabel, 0, false), window(kDialog, kDialogOwn, kDialogLabel, 1, true)});
    bool returned = false;
    // load_window returns when the dialog's nested loop is over, so `returned` marks the point
    // after the whole closing.
    recorder().hooks[0] = [&] {
        load_window(kDialog, kDialogOwn, true);
        returned = true;
    };
    recorder().hooks[1] = [&] {
        destroy_window(kDialog, kDialogOwn);
        // Posted: the dialog is still open, modal and the main window disabled.
        EXPECT_EQ(get_property(kMain, kMainOwn, prop::Disabled), 1u);
        EXPECT_EQ(get_property(kDialog, kDialogOwn, prop::Visible), 1u);
    };
    // Runs in the middle of the closing: the main window is enabled already, but load_window has
    // not returned. A window still disabled at this moment could not take over the activation from
    // the dialog.
    recorder().hooks[kDestroyed] = [&] {
        EXPECT_EQ(get_property(kMain, kMainOwn, prop::Disabled), 0u);
        EXPECT_FALSE(returned);
    };
    program.start = [] { load_window(kMain, kMainOwn, false); };
    platform.add_step([](HeadlessPlatform& p) { p.click(20, 20); });  // the dialog opens over the main window
    platform.add_step([](HeadlessPlatform& p) { p.click(20, 20); });  // its label closes it
    platform.add_step([&](HeadlessPlatform& p) {
        EXPECT_TRUE(returned);
        EXPECT_EQ(p.windows().size(), 1u);
        p.key(PlatformEvent::Key::Escape);
    });
    EXPECT_EQ(program.run(platform), 0);
    EXPECT_EQ(recorder().count(kDestroyed), 1);
    EXPECT_EQ(recorder().count(kCreated), 1);
    EXPECT_EQ(platform.steps_left(), 0u);
}

TEST_F(Order, AWindowGoneBeforeTheLoopPostsNoQuit) {
    // The dialog runs its own loop from the start routine and is closed there;
    // the main window loaded after it must keep the program running.
    TestProgram program(
        {window(kMain, kMainOwn, kMainLabel, 0, false), window(kDialog, kDialogOwn, kDialogLabel, 1, false)});
    recorder().hooks[1] = [] { destroy_window(kDialog, kDialogOwn); };
    program.start = [&] {
        load_window(kMain, kMainOwn, false);
        // Leaves no window open before a loop has started. A quit posted here would be met by a
        // later loop and end the program early.
        destroy_at_once(kMain, kMainOwn);
        // Blocks inside the start routine until the first step closes the dialog, which leaves the
        // other two steps to the main loop.
        load_window(kDialog, kDialogOwn, true);
        load_window(kMain, kMainOwn, false);
    };
    platform.add_step([](HeadlessPlatform& p) { p.click(20, 20); });  // closes the dialog: no window is left
    platform.add_step([](HeadlessPlatform& p) { p.click(20, 20); });  // the main window answers
    platform.add_step([](HeadlessPlatform& p) {
        EXPECT_EQ(p.windows().size(), 1u);
        p.key(PlatformEvent::Key::Escape);
    });
    EXPECT_EQ(program.run(platform), 0);
    // The second click reached the main window, so the main loop was running although the dialog
    // had closed with no other window open.
    EXPECT_EQ(recorder().count(0), 1);
    EXPECT_EQ(recorder().count(1), 1);
    EXPECT_EQ(platform.steps_left(), 0u);
}

TEST_F(Order, TheReleaseCallsTheCleanUpOnceAndThenTellsTheLibrariesInTableOrder) {
    TestProgram program({window(kMain, kMainOwn, kMainLabel, 0, false)});
    program.start = [] {
        load_window(kMain, kMainOwn, false);
        // A marker among the recorder's own entries; it places the start routine after the
        // libraries' init and before the clean-up.
        recorder().lifecycle.push_back("start");
    };
    platform.add_step([](HeadlessPlatform& p) { p.key(PlatformEvent::Key::Escape); });
    EXPECT_EQ(program.run(platform), 0);
    // The complete list is compared, so a second clean-up or a library told out of turn would fail
    // the test.
    EXPECT_EQ(recorder().lifecycle, (std::vector<std::string>{"init 1", "init 2", "init 3", "init 4", "start",
                                                              "cleanup", "end 1", "end 2", "end 3", "end 4"}));
}

TEST_F(Order, NullLibraryEntriesAndRecordsWithoutANotificationAreSkipped) {
    TestProgram program(std::vector<tpl::WindowEntry>{});
    // The header points to the table and the table to this record, so both have static storage and
    // outlast the run.
    static const SupportLibraryRecord silent = {kCoreLibrary.name, 5, 0, 64, nullptr};
    // Three null entries and one record whose last field is null. No library adds an entry, yet
    // the run still reaches the clean-up and ends with 0.
    static const SupportLibraryRecord* table[4] = {nullptr, &silent, nullptr, nullptr};
    program.header().library_table = table;
    program.header().library_count = 4;
    EXPECT_EQ(program.run(platform), 0);
    EXPECT_EQ(recorder().lifecycle, std::vector<std::string>{"cleanup"});
}

TEST_F(Order, AWindowLoadedAgainStartsFromItsTemplateAsItStoodBeforeTheBuild) {
    TestProgram program(
        {window(kMain, kMainOwn, kMainLabel, 0, false), window(kDialog, kDialogOwn, kDialogLabel, 1, false)});
    // The label starts 40 wide. 77 is written while the window is closed and reaches the template;
    // 88 goes to the open window and is lost with it. After the close the template is read again
    // and the second load builds from it, so both give 77.
    uint64_t while_open = 0, after_close = 0, reopened = 0;
    program.start = [&] {
        set_property(kDialog, kDialogLabel, prop::Width, 77);  // not loaded: written into the template
        load_window(kDialog, kDialogOwn, false);
        while_open = get_property(kDialog, kDialogLabel, prop::Width);
        set_property(kDialog, kDialogLabel, prop::Width, 88);  // open: gone with the window
        destroy_at_once(kDialog, kDialogOwn);
        after_close = get_property(kDialog, kDialogLabel, prop::Width);
        load_window(kDialog, kDialogOwn, false);
        reopened = get_property(kDialog, kDialogLabel, prop::Width);
        destroy_at_once(kDialog, kDialogOwn);
    };
    // The start routine does all the work and leaves no window open, so the loop is left out.
    program.run_loop = false;
    EXPECT_EQ(program.run(platform), 0);
    EXPECT_EQ(while_open, 77u);
    EXPECT_EQ(after_close, 77u);
    EXPECT_EQ(reopened, 77u);
}

}  // namespace
}  // namespace kz::test
