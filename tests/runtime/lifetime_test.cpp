// The program's lifetime on the headless desktop: exit codes, the clean-up
// routine, posted destruction before later input, the dialog loop and the
// fatal property errors.
#include <gtest/gtest.h>
#include <signal.h>

#include <new>

#include "runtime/templates/encoder.h"
#include "tests/runtime/harness.h"

namespace kz::test {
namespace {

// Ids passed in pairs to load_window and destroy_window: the window's and that of its own unit.
// Tests build templates from them, set a start routine and hooks, queue input steps on the
// headless platform and call run(); the results are read from the recorder and the platform.
constexpr uint32_t kMain = 0x52000001, kMainOwn = 0x06000002;
constexpr uint32_t kDialog = 0x52000101, kDialogOwn = 0x06000102;
constexpr uint32_t kOther = 0x52000201, kOtherOwn = 0x06000202;
constexpr uint32_t kMainLabel = 0x16000003, kDialogLabel = 0x16000103;

// A 200 x 100 window at (0, 0) with one label at (10, 10, 40, 20) whose
// release runs handler `slot`.
tpl::WindowEntry labelled_window(uint32_t id, uint32_t own, uint32_t label, uint32_t slot) {
    WindowLayout w;
    w.window_id = id;
    w.own_id = own;
    tpl::WindowData d = plain_window_data();
    // Lets Escape close the window, which gives later steps a way to end the run without a
    // handler.
    d.esc_closes = 1;
    w.own = window_item(d, 200, 100);
    // With the window at the origin, a click at (20, 20) falls in the label, which covers x 10 to
    // 49 and y 10 to 29.
    w.own.left = w.own.top = 0;
    tpl::UnitItem l = label_item({10, 10, 40, 20});
    bind(l, event::LeftButtonReleased, slot);
    w.controls.push_back({label, l});
    return w.entry();
}

// Puts a message into the fixed frame of the error box. The tests compare the whole text, so the
// CR LF breaks and the empty line are checked too.
std::string utf8_box_text(const std::string& message) { return "运行时出错!\r\n\r\n错误信息：" + message + "\r\n"; }

class Lifetime : public ::testing::Test {
protected:
    void SetUp() override { recorder().reset(); }
    HeadlessPlatform platform;
};

TEST_F(Lifetime, EmptyBlockShowsNothingAndEndsWithZero) {
    // The vector type is spelled out because TestProgram can also be made from raw block bytes,
    // and an empty brace list would fit both constructors.
    TestProgram program(std::vector<tpl::WindowEntry>{});
    // Starts as true, so the later check for false shows that load_window really ran and refused.
    bool loaded = true;
    program.start = [&] { loaded = load_window(kMain, kMainOwn, false); };
    EXPECT_EQ(program.run(platform), 0);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(recorder().cleanup_calls, 1);
    EXPECT_EQ(platform.created_windows(), 0);
    EXPECT_TRUE(platform.message_boxes().empty());
}

TEST_F(Lifetime, DamagedBlockShowsTheErrorBoxAndSkipsTheCleanUp) {
    std::vector<uint8_t> damaged = tpl::encode_block({{labelled_window(kMain, kMainOwn, kMainLabel, 0)}});
    // Half a block is truncated template data. The run stops on it before the start routine, which
    // is why both counts below are 0.
    damaged.resize(damaged.size() / 2);
    TestProgram program(damaged);
    EXPECT_EQ(program.run(platform), -1);
    EXPECT_EQ(recorder().start_calls, 0);
    EXPECT_EQ(recorder().cleanup_calls, 0);
    ASSERT_EQ(platform.message_boxes().size(), 1u);
    EXPECT_EQ(platform.message_boxes()[0].title, "错误");
    EXPECT_EQ(platform.message_boxes()[0].text, utf8_box_text("载入窗口模板数据段出错!"));
}

TEST_F(Lifetime, FastRepeatedClicksOnACloseLabelCloseOnce) {
    TestProgram program({labelled_window(kMain, kMainOwn, kMainLabel, 0)});
    recorder().hooks[0] = [] { destroy_window(kMain, kMainOwn); };
    program.start = [] { load_window(kMain, kMainOwn, false); };
    platform.add_step([](HeadlessPlatform& p) {
        // The three clicks are queued in one step. The first release posts the destruction, which
        // is carried out ahead of the remaining input, so the handler runs once and the other
        // clicks find no window.
        for (int i = 0; i < 3; ++i) {
            p.press(20, 20);
            p.release(20, 20);
        }
    });
    EXPECT_EQ(program.run(platform), 0);
    EXPECT_EQ(recorder().count(0), 1);
    EXPECT_EQ(recorder().cleanup_calls, 1);
    EXPECT_TRUE(platform.windows().empty());
}

TEST_F(Lifetime, LoopWithNoWindowReturnsAtOnce) {
    TestProgram program({labelled_window(kMain, kMainOwn, kMainLabel, 0)});
    program.start = [] {
        load_window(kMain, kMainOwn, false);
        destroy_window(kMain, kMainOwn);  // posted: carried out by the loop
    };
    EXPECT_EQ(program.run(platform), 0);
    EXPECT_EQ(recorder().cleanup_calls, 1);
}

class DialogLoop : public Lifetime {
protected:
    // Adds the hooks the dialog tests share: the main window's label opens the dialog and the
    // dialog's label closes it. Loading as a dialog runs a nested loop, so dialog_result is
    // written after the dialog has gone. Two tests call SetUp again in each round to start with a
    // fresh recorder.
    void SetUp() override {
        Lifetime::SetUp();
        recorder().hooks[1] = [this] { dialog_result = load_window(kDialog, kDialogOwn, true); };
        recorder().hooks[2] = [] { destroy_window(kDialog, kDialogOwn); };
    }
    // Separate handler slots let the recorder's counts tell which label was clicked. Slot 3 has no
    // hook.
    TestProgram program{{labelled_window(kMain, kMainOwn, kMainLabel, 1),
                         labelled_window(kDialog, kDialogOwn, kDialogLabel, 2),
                         labelled_window(kOther, kOtherOwn, 0x16000203, 3)}};
    bool dialog_result = false;
};

TEST_F(DialogLoop, DisablesTheOthersAndEnablesThemAgainAsTheyWere) {
    NativeWindow main = 0, other = 0;
    program.start = [&] {
        // This window is disabled before the dialog opens and moved to (500, 500) at the end of
        // the routine. All three templates open at (0, 0), and the click at (20, 20) has to reach
        // the main window.
        load_window(kOther, kOtherOwn, false);
        other = platform.topmost();
        set_property(kOther, kOtherOwn, prop::Disabled, 1);
        load_window(kMain, kMainOwn, false);
        main = platform.topmost();
        platform.move_window(other, 500, 500);
    };
    platform.add_step([](HeadlessPlatform& p) { p.click(20, 20); });  // opens the dialog over the main window
    platform.add_step([&](HeadlessPlatform& p) {
        NativeWindow dialog = p.topmost();
        EXPECT_NE(dialog, main);
        EXPECT_FALSE(p.window(dialog)->params.taskbar);
        EXPECT_TRUE(p.window(dialog)->params.modal);
        EXPECT_FALSE(p.window(main)->enabled);
        EXPECT_FALSE(p.window(other)->enabled);
        // Moving the dialog down by 300 uncovers the main window's label. The second click then
        // hits the dialog's label, since 320 - 300 = 20.
        p.move_window(dialog, 0, 300);
        p.click(20, 20);   // the main window's label: disabled, nothing runs
        p.click(20, 320);  // the dialog's label: closes it
    });
    platform.add_step([&](HeadlessPlatform& p) {
        EXPECT_TRUE(dialog_result);
        EXPECT_TRUE(p.window(main)->enabled);
        // Disabled before the dialog opened, so it stays disabled when the dialog closes.
        EXPECT_FALSE(p.window(other)->enabled);
        EXPECT_EQ(p.focus(), main);
        p.key(PlatformEvent::Key::Escape);
    });
    platform.add_step([&](HeadlessPlatform& p) {
        p.set_focus(other);
        // Enabled before Escape is sent to it. It is the last open window, so closing it ends the
        // loop.
        set_property(kOther, kOtherOwn, prop::Disabled, 0);
        p.key(PlatformEvent::Key::Escape);
    });
    EXPECT_EQ(program.run(platform), 0);
    // A second call here would mean that the disabled label had answered the click.
    EXPECT_EQ(recorder().count(1), 1);
    EXPECT_EQ(recorder().count(2), 1);
    // An expectation inside a step that did not run cannot fail, so the empty queue shows that the
    // steps above were carried out.
    EXPECT_EQ(platform.steps_left(), 0u);
}

// The dialog belongs to the window it disables: the desktop keeps it above
// that window, the disabled window shows the arrow, and the focus or a click
// arriving at the disabled window goes back to the dialog.
TEST_F(DialogLoop, BelongsToTheWindowItDisablesAndTakesItsFocus) {
    NativeWindow main = 0, dialog = 0;
    program.start = [&] {
        load_window(kMain, kMainOwn, false);
        main = platform.topmost();
        // The pointer is set on the label. It shows as the hand while the main window is enabled
        // and gives way to the arrow while the dialog is open.
        set_property(kMain, kMainLabel, prop::MousePointer, 32649);
    };
    platform.add_step([](HeadlessPlatform& p) { p.move_to(20, 20); });
    platform.add_step([&](HeadlessPlatform& p) {
        EXPECT_EQ(p.window(main)->cursor, CursorShape::Hand);
        p.click(20, 20);
    });
    platform.add_step([&](HeadlessPlatform& p) {
        dialog = p.topmost();
        ASSERT_NE(dialog, main);
        EXPECT_EQ(p.window(dialog)->owner, main);
        EXPECT_EQ(p.window(main)->cursor, CursorShape::Arrow);
        p.move_window(dialog, 0, 300);
        p.set_focus(main);
        // The focus change is followed by its event. The runtime handles that event after this
        // step, so the result is looked at in the next one.
        p.send(PlatformEvent::Kind::FocusIn, main);
    });
    platform.add_step([&](HeadlessPlatform& p) {
        EXPECT_EQ(p.focus(), dialog);
        p.set_focus(main);
        // (100, 50) lies outside the label, on the bare part of the disabled window. The click
        // hands the focus back to the dialog and opens no second one.
        p.click(100, 50);
    });
    platform.add_step([&](HeadlessPlatform& p) {
        EXPECT_EQ(p.focus(), dialog);
        EXPECT_EQ(p.window(main)->cursor, CursorShape::Arrow);
        EXPECT_EQ(recorder().count(1), 1);
        // The dialog has the focus, so this Escape closes it; the one in the next step closes the
        // main window.
        p.key(PlatformEvent::Key::Escape);
    });
    platform.add_step([&](HeadlessPlatform& p) {
        EXPECT_TRUE(p.window(main)->enabled);
        p.key(PlatformEvent::Key::Escape);
    });
    EXPECT_EQ(program.run(platform), 0);
    EXPECT_EQ(platform.steps_left(), 0u);
}

// Another program destroying a window counts as that window's destruction.
TEST_F(DialogLoop, AWindowDestroyedFromOutsideIsGone) {
    // The first round removes the dialog and then the main window; the second removes the main
    // window while the dialog's nested loop is still running. Each round has its own platform, but
    // the program object is used again.
    for (bool dialog_first : {true, false}) {
        SetUp();
        HeadlessPlatform p;
        NativeWindow main = 0;
        // Assigned anew in each round because it captures that round's platform and window handle
        // by reference.
        program.start = [&] {
            load_window(kMain, kMainOwn, false);
            main = p.topmost();
        };
        p.add_step([](HeadlessPlatform& hp) { hp.click(20, 20); });
        if (dialog_first) {
            p.add_step([&](HeadlessPlatform& hp) {
                NativeWindow dialog = hp.topmost();
                // The window is already gone from the desktop when the runtime receives the
                // Destroyed event.
                hp.destroy_window(dialog);
                hp.send(PlatformEvent::Kind::Destroyed, dialog);
            });
            p.add_step([&](HeadlessPlatform& hp) {
                EXPECT_TRUE(dialog_result);
                EXPECT_TRUE(hp.window(main)->enabled);
            });
        }
        p.add_step([&](HeadlessPlatform& hp) {
            hp.destroy_window(main);
            hp.send(PlatformEvent::Kind::Destroyed, main);
        });
        if (!dialog_first) {
            // The dialog outlives the main window and still closes normally.
            p.add_step([](HeadlessPlatform& hp) { hp.key(PlatformEvent::Key::Escape); });
        }
        EXPECT_EQ(program.run(p), 0) << dialog_first;
        EXPECT_EQ(recorder().cleanup_calls, 1) << dialog_first;
        EXPECT_EQ(p.steps_left(), 0u) << dialog_first;
    }
}

// A signal ends the run from the main loop or a dialog's loop through the
// normal release (the clean-up routine once, then the libraries told), with
// 128 + its number; the previous disposition comes back afterwards.
TEST_F(DialogLoop, SignalsEndTheRunThroughTheNormalRelease) {
    struct Case {
        int number;
        bool in_dialog;
        int status;
    };
    // The statuses are 128 + 15, 128 + 2 and 128 + 1. SIGTERM is tried twice, the second time with
    // the dialog's loop running inside the main one.
    for (Case c :
         {Case{SIGTERM, false, 143}, Case{SIGINT, false, 130}, Case{SIGHUP, false, 129}, Case{SIGTERM, true, 143}}) {
        SetUp();
        HeadlessPlatform p;
        program.start = [] { load_window(kMain, kMainOwn, false); };
        if (c.in_dialog) p.add_step([](HeadlessPlatform& hp) { hp.click(20, 20); });
        p.add_step([&](HeadlessPlatform& hp) {
            EXPECT_EQ(hp.windows().size(), c.in_dialog ? 2u : 1u);
            // raise() returns once the signal handler has run, so the signal has arrived before
            // this step ends, and the step queued after it must not be taken.
            raise(c.number);
        });
        p.add_step([](HeadlessPlatform&) { ADD_FAILURE() << "the loop went on after the signal"; });
        EXPECT_EQ(program.run(p), c.status) << c.number;
        EXPECT_EQ(recorder().cleanup_calls, 1) << c.number;
        const auto& life = recorder().lifecycle;
        // The last five entries are the clean-up and the ends of four libraries, which puts
        // "cleanup" at size - 5. The length is asserted first because that unsigned index would
        // wrap for a shorter list.
        ASSERT_GE(life.size(), 5u);
        EXPECT_EQ(life[life.size() - 5], "cleanup") << c.number;
        EXPECT_EQ(life.back(), "end 4") << c.number;
        EXPECT_TRUE(p.windows().empty());
        // The struct keyword picks the type over the function of the same name. Given no new
        // action, the call below just reads the current disposition.
        struct sigaction now {};
        sigaction(c.number, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << c.number;
    }
}

TEST_F(DialogLoop, QuitMetInsideTheDialogIsLeftForTheOuterLoop) {
    bool returned = false;
    recorder().hooks[1] = [&] {
        dialog_result = load_window(kDialog, kDialogOwn, true);
        returned = true;
    };
    recorder().hooks[2] = [] {
        // The logical true destroys the main window at once, while the dialog opened from it is
        // still in its loop; the dialog's own destruction is then posted. load_window still
        // returns to the hook, and the outer loop ends the run with 0.
        TypedValue args[2] = {TypedValue::window_ref(kMain, kMainOwn), TypedValue::logical(true)};
        runtime_entry_table().call_core_command(core_command::DestroyUnit, 2, args);
        destroy_window(kDialog, kDialogOwn);
    };
    program.start = [] { load_window(kMain, kMainOwn, false); };
    platform.add_step([](HeadlessPlatform& p) { p.click(20, 20); });
    platform.add_step([](HeadlessPlatform& p) {
        p.move_window(p.topmost(), 0, 300);
        p.click(20, 320);
    });
    EXPECT_EQ(program.run(platform), 0);
    EXPECT_TRUE(returned);
    EXPECT_TRUE(dialog_result);
    EXPECT_EQ(recorder().cleanup_calls, 1);
}

TEST_F(DialogLoop, AnOpenWindowIsOnlyActivated) {
    program.start = [&] {
        load_window(kMain, kMainOwn, false);
        NativeWindow first = platform.topmost();
        platform.iconify(first);
        // Loading a window that is already open restores it and reports success. The dialog flag
        // has no effect here: the window stays enabled and no second one is created.
        EXPECT_TRUE(load_window(kMain, kMainOwn, true));
        EXPECT_EQ(platform.created_windows(), 1);
        EXPECT_FALSE(platform.window(first)->minimized);
        EXPECT_TRUE(platform.window(first)->enabled);
    };
    // Without the loop the run ends after the start routine, so the open window needs no closing
    // step.
    program.run_loop = false;
    EXPECT_EQ(program.run(platform), 0);
}

// One property access that ends the program. `name` becomes the test's suffix, so it has to be
// unique and made of letters, digits or underscores.
struct FatalCase {
    const char* name;
    uint32_t window, unit;
    int32_t property;
    const char* message;
};

class FatalProperty : public Lifetime, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(FatalProperty, EndsWithTheErrorBox) {
    const FatalCase& c = GetParam();
    TestProgram program(
        {labelled_window(kMain, kMainOwn, kMainLabel, 0), labelled_window(kDialog, kDialogOwn, kDialogLabel, 2)});
    program.start = [&] {
        load_window(kMain, kMainOwn, false);
        // Fails inside the start routine with the main window already open. The run gives up
        // there, and that window is gone by the end as well.
        set_property(c.window, c.unit, c.property, 1);
    };
    EXPECT_EQ(program.run(platform), -1);
    EXPECT_EQ(recorder().cleanup_calls, 0);
    ASSERT_EQ(platform.message_boxes().size(), 1u);
    EXPECT_EQ(platform.message_boxes()[0].text, utf8_box_text(c.message));
    EXPECT_TRUE(platform.windows().empty());
}

// The first case names a window id that is not in the block. The second names a window that has a
// template but is not loaded, with a property above OwnBase; common properties of such a window
// can be used, as the last test shows.
INSTANTIATE_TEST_SUITE_P(Cases, FatalProperty,
                         ::testing::Values(FatalCase{"UnknownWindow", 0x52000999, kMainLabel, prop::Visible,
                                                     "未载入欲访问窗口组件所在的窗口"},
                                           FatalCase{"OwnPropertyOfAWindowNotOpen", kDialog, kDialogLabel,
                                                     prop::OwnBase + 1, "指定窗口尚未载入"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Memory running out anywhere in the run, not only in the allocation
// entries, is the runtime's out-of-memory error: the box, status -1, no
// clean-up routine.
TEST_F(Lifetime, BadAllocAnywhereIsTheOutOfMemoryError) {
    TestProgram program({labelled_window(kMain, kMainOwn, kMainLabel, 0)});
    // Thrown from an event handler inside the loop, so the error has to be caught around the whole
    // run.
    recorder().hooks[0] = [] { throw std::bad_alloc(); };
    program.start = [] { load_window(kMain, kMainOwn, false); };
    platform.add_step([](HeadlessPlatform& p) { p.click(20, 20); });
    EXPECT_EQ(program.run(platform), -1);
    EXPECT_EQ(recorder().cleanup_calls, 0);
    ASSERT_EQ(platform.message_boxes().size(), 1u);
    EXPECT_EQ(platform.message_boxes()[0].title, "错误");
    EXPECT_EQ(platform.message_boxes()[0].text, utf8_box_text("内存不足"));
    EXPECT_TRUE(platform.windows().empty());
}

TEST_F(Lifetime, CommonPropertiesOfAWindowNotOpenComeFromItsTemplate) {
    TestProgram program(
        {labelled_window(kMain, kMainOwn, kMainLabel, 0), labelled_window(kDialog, kDialogOwn, kDialogLabel, 2)});
    uint64_t left = 0, width = 0;
    program.start = [&] {
        // The dialog is not loaded at any point; 10 is the left edge its label gets in
        // labelled_window.
        left = get_property(kDialog, kDialogLabel, prop::Left);
        // 99999 is beyond the range a width can have, and it reads back as 32627.
        set_property(kDialog, kDialogLabel, prop::Width, 99999);
        width = get_property(kDialog, kDialogLabel, prop::Width);
    };
    EXPECT_EQ(program.run(platform), 0);
    EXPECT_EQ(left, 10u);
    EXPECT_EQ(width, 32627u);
}

}  // namespace
}  // namespace kz::test
