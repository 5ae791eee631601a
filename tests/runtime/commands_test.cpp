// The runtime's commands and ends as the program meets them: SetWindowShape,
// OpenWebAddress, a numbered fatal error through entry 0, the desktop going
// away, and the program's icon group.
#include <gtest/gtest.h>

#include "runtime/templates/encoder.h"
#include "tests/runtime/harness.h"

namespace kz::test {
namespace {

// Each window has an id for itself and one for its own unit. Both are needed to refer to it, and
// the pairs must stay distinct because the icon test puts all three windows into one program.
constexpr uint32_t kWin = 0x52000001, kOwn = 0x06000002;
constexpr uint32_t kSecond = 0x52000101, kSecondOwn = 0x06000102;
constexpr uint32_t kThird = 0x52000201, kThirdOwn = 0x06000202;

// The data is taken by value, so switching on esc_closes does not change the caller's copy. The
// position is set back to 0, 0 because window_item places windows at 50, 50.
tpl::WindowEntry plain_window(uint32_t id, uint32_t own, tpl::WindowData d = plain_window_data()) {
    WindowLayout w;
    w.window_id = id;
    w.own_id = own;
    // Tests that run the message loop end it by sending Escape, which closes the window only with
    // this set.
    d.esc_closes = 1;
    w.own = window_item(d, 40, 30);
    w.own.left = w.own.top = 0;
    return w.entry();
}

class Commands : public ::testing::Test {
protected:
    // The recorder is a global shared by all tests, whereas the platform is a member and therefore
    // new for each one.
    void SetUp() override { recorder().reset(); }
    HeadlessPlatform platform;
};

// ---- SetWindowShape ----

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000;

// 8 x 6: rows 0 to 3 black in columns 2 to 5, rows 4 and 5 red in columns 0,
// 1 and 6, 7; everything else white.
std::vector<uint8_t> shape_gif() {
    // The callback returns palette indexes, not colours: 0 is white, 1 is black and 2 is red.
    return make_gif(8, 6, {kWhite, kBlack, kRed}, [](int x, int y) {
        if (y < 4) return x >= 2 && x < 6 ? 1 : 0;
        return x < 2 || x >= 6 ? 2 : 0;
    });
}

// The colour is the third argument of the command, either omitted or an integer with red in its
// lowest byte. Region rectangles are given as x, y, width and height.
struct ShapeCase {
    const char* name;
    std::vector<uint8_t> picture;
    TypedValue colour;
    bool result;
    std::vector<Rect> region;  // empty: the region stays as it was (none)
};

class SetWindowShape : public Commands, public ::testing::WithParamInterface<ShapeCase> {};

// The start hook loads the window and shapes it, a platform step then looks at the region, and
// Escape closes the window so that the run can return 0. The command's result is checked after the
// run.
TEST_P(SetWindowShape, GivesTheRegionOfTheOtherPixels) {
    const ShapeCase& c = GetParam();
    // The argument is built from a bare pointer into this array, so the array has to outlive the
    // run.
    std::vector<uint8_t> array = constant_array(c.picture);
    TestProgram program({plain_window(kWin, kOwn)});
    TypedValue result;
    program.start = [&] {
        load_window(kWin, kOwn, false);
        result = core_command_call(core_command::SetWindowShape, {TypedValue::window_ref(kWin, kOwn),
                                                                  TypedValue::byte_array(array.data()), c.colour});
    };
    platform.add_step([&](HeadlessPlatform& p) {
        const auto* w = p.window(p.topmost());
        if (c.region.empty()) {
            EXPECT_FALSE(w->region.has_value());
        } else {
            // A failed ASSERT leaves the step before Escape is sent. The window then stays open,
            // and the run's return value fails as well.
            ASSERT_TRUE(w->region.has_value());
            EXPECT_EQ(*w->region, c.region);
        }
        p.key(PlatformEvent::Key::Escape);
    });
    EXPECT_EQ(program.run(platform), 0);
    EXPECT_EQ(result.type, DataType::Logical);
    EXPECT_EQ(result.value, c.result ? 1u : 0u);
}

// Rows with the same spans merge into one rectangle. With white cut, rows 0 to 3 keep columns 2 to
// 5, giving {2, 0, 4, 4}, and rows 4 and 5 keep two pieces, {0, 4, 2, 2} and {6, 4, 2, 2}. With
// black cut, rows 4 and 5 lose nothing and give {0, 4, 8, 2}. The rectangles are compared as a
// vector, so their order counts too.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetWindowShape,
    ::testing::Values(
        ShapeCase{"GifWithOmittedColourCutsWhite",
                  shape_gif(),
                  TypedValue::omitted(),
                  true,
                  {{2, 0, 4, 4}, {0, 4, 2, 2}, {6, 4, 2, 2}}},
        ShapeCase{"GifWithBlackAsTheColour",
                  shape_gif(),
                  integer_arg(0x000000),
                  true,
                  {{0, 0, 2, 4}, {6, 0, 2, 4}, {0, 4, 8, 2}}},
        ShapeCase{
            "GifWithRedAsTheColourWordBGR", shape_gif(), integer_arg(0x000000FF), true, {{0, 0, 8, 4}, {2, 4, 4, 2}}},
        ShapeCase{"JpegBlackRightHalf",
                  make_jpeg(32, 16, [](int x, int) { return x < 16 ? kWhite : kBlack; }),
                  TypedValue::omitted(),
                  true,
                  {{16, 0, 16, 16}}},
        ShapeCase{"DamagedGif", {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3, 4}, TypedValue::omitted(), false, {}},
        ShapeCase{"ShortPicture", {0xFF, 0xD8, 0xFF}, TypedValue::omitted(), false, {}},
        ShapeCase{"NoPicture", {}, TypedValue::omitted(), false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Commands, AFailedShapeLeavesTheEarlierRegion) {
    std::vector<uint8_t> good = constant_array(shape_gif());
    // This array starts with a GIF signature but holds only eight bytes, so the picture is
    // recognisable yet cannot be decoded.
    std::vector<uint8_t> bad = constant_array({'G', 'I', 'F', '8', '7', 'a', 0, 0});
    auto shape = [](const std::vector<uint8_t>& array) {
        return core_command_call(
            core_command::SetWindowShape,
            {TypedValue::window_ref(kWin, kOwn), TypedValue::byte_array(array.data()), TypedValue::omitted()});
    };
    TestProgram program({plain_window(kWin, kOwn)});
    program.start = [&] {
        load_window(kWin, kOwn, false);
        EXPECT_EQ(shape(good).value, 1u);
        EXPECT_EQ(shape(bad).value, 0u);
    };
    platform.add_step([](HeadlessPlatform& p) {
        ASSERT_TRUE(p.window(p.topmost())->region.has_value());
        // Three is the number of rectangles that the good picture gives with white cut, so the
        // failed call neither cleared nor replaced the region.
        EXPECT_EQ(p.window(p.topmost())->region->size(), 3u);
        p.key(PlatformEvent::Key::Escape);
    });
    EXPECT_EQ(program.run(platform), 0);
}

// ---- OpenWebAddress ----

struct OpenCase {
    // explorer_open decides whether a window with the exact title exists to own the request, and
    // shell_ok decides what the shell reports back.
    const char* name;
    std::string address;  // GBK bytes as the program stores them
    bool explorer_open;
    bool shell_ok;
};

class OpenWebAddress : public Commands, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenWebAddress, HandsTheTextToTheShellOnceAsItStands) {
    const OpenCase& c = GetParam();
    constexpr NativeWindow kExplorer = 4242;
    if (c.explorer_open) platform.add_titled_window("Microsoft Internet Explorer", kExplorer);
    // This window is present in every case. Its title only begins with the wanted text, so an
    // owner of 99 would mean that titles were matched by prefix instead of as a whole.
    platform.add_titled_window("Microsoft Internet Explorer - blank", 99);
    platform.set_shell_result(c.shell_ok);
    // A browser command is made available so that a fallback would have something to start. The
    // checks below require that it is neither looked up nor run, even when the shell fails.
    platform.set_html_command("browser.exe %1");
    TestProgram program({plain_window(kWin, kOwn)});
    // The result starts out as a logical 7, so finding it omitted afterwards proves that the
    // command's answer was stored.
    TypedValue result{7, DataType::Logical};
    program.start = [&] {
        result = library_command_call(library::ApplicationInterface, app_command::OpenWebAddress,
                                      {TypedValue::text(c.address.c_str())});
    };
    // No window is loaded here, so the program ends as soon as its start hook returns.
    program.run_loop = false;
    EXPECT_EQ(program.run(platform), 0);
    EXPECT_EQ(result.type, DataType::Omitted);
    ASSERT_EQ(platform.shell_requests().size(), 1u);
    const auto& r = platform.shell_requests()[0];
    EXPECT_EQ(r.address, c.address);
    EXPECT_EQ(r.show, ShowState::ShowNormal);
    EXPECT_EQ(r.owner, c.explorer_open ? kExplorer : 0u);
    EXPECT_EQ(platform.html_command_queries(), 0);
    EXPECT_TRUE(platform.program_starts().empty());
}

// The last address mixes upper case, spaces, a percent sign, quotes, bytes above 0x7F and a
// trailing space, so trimming, escaping or converting it would show. The & directly after \xC4
// also ends that hex escape; a hex digit in its place would be read as part of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenWebAddress,
    ::testing::Values(OpenCase{"ChatAddress", "tencent://Message/?Uin=1234567890", false, true},
                      OpenCase{"OwnedByTheExplorerWindow", "http://www.example.com", true, true},
                      OpenCase{"ShellFailsNoFallback", "http://www.example.com", false, false},
                      OpenCase{"BytesUnchanged", "HTTP://Host.Example/a b%20c?\xD6\xD0\xCE\xC4&x=\"1\" ", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- fatal errors raised by number ----

struct RaisedCase {
    // The message goes in as GBK bytes and may be null, while the expected box text is UTF-8, so
    // the cases also cover the conversion.
    const char* name;
    int32_t code;
    const char* message_gbk;
    std::string text_utf8;
};

class RaisedError : public Commands, public ::testing::WithParamInterface<RaisedCase> {};

// The error is raised from a platform step, with the window open and the loop running. No Escape
// is needed, because the error itself ends the run: it returns -1, shows one box, removes the
// window and skips the cleanup routine.
TEST_P(RaisedError, ComposesTheBoxAndEndsWithoutTheCleanUp) {
    const RaisedCase& c = GetParam();
    TestProgram program({plain_window(kWin, kOwn)});
    program.start = [] { load_window(kWin, kOwn, false); };
    platform.add_step([&](HeadlessPlatform&) { runtime_entry_table().raise_error(c.code, c.message_gbk); });
    EXPECT_EQ(program.run(platform), -1);
    EXPECT_EQ(recorder().cleanup_calls, 0);
    EXPECT_TRUE(platform.windows().empty());
    ASSERT_EQ(platform.message_boxes().size(), 1u);
    EXPECT_EQ(platform.message_boxes()[0].title, "错误");
    EXPECT_EQ(platform.message_boxes()[0].text, c.text_utf8);
}

// Each part of the text depends on its own input: code 0 drops the code paragraph, and an empty or
// null message drops the message paragraph. The lowest 32-bit integer is written as -2147483647 -
// 1 because the literal 2147483648 does not fit an int before it is negated.
INSTANTIATE_TEST_SUITE_P(Cases, RaisedError,
                         ::testing::Values(RaisedCase{"CodeAndMessage", 7, "\xCE\xC4",
                                                      "运行时出错!\r\n\r\n错误代码：7\r\n\r\n错误信息：文\r\n"},
                                           RaisedCase{"NegativeCodeNoMessage", -2147483647 - 1, "",
                                                      "运行时出错!\r\n\r\n错误代码：-2147483648\r\n\r\n"},
                                           RaisedCase{"NullMessage", -3, nullptr,
                                                      "运行时出错!\r\n\r\n错误代码：-3\r\n\r\n"},
                                           RaisedCase{"NoCodeNoMessage", 0, "", "运行时出错!\r\n\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the desktop going away ----

TEST_F(Commands, DisplayLostEndsWithAnErrorCodeAndNoCleanUp) {
    TestProgram program({plain_window(kWin, kOwn)});
    program.start = [] { load_window(kWin, kOwn, false); };
    // Seeing one window here gives the empty list after the run its meaning: the window existed
    // and was removed at the end.
    platform.add_step([](HeadlessPlatform& p) { EXPECT_EQ(p.windows().size(), 1u); });
    // No step closes the window: the headless desktop then reports itself lost.
    EXPECT_EQ(program.run(platform), 1);
    // As with a raised error the cleanup routine is skipped, but here no box appears and the code
    // is 1 instead of -1.
    EXPECT_EQ(recorder().cleanup_calls, 0);
    EXPECT_TRUE(platform.message_boxes().empty());
    EXPECT_TRUE(platform.windows().empty());
}

// ---- the program's icon ----

TEST_F(Commands, TheIconGroupIsLoadedOnceAndServesEveryWindowWithoutItsOwn) {
    // The program's icon has two sizes and the third window's own icon has three, so icon_count
    // alone tells which of them a window received.
    std::vector<uint8_t> program_icon = make_ico({16, 32}, 0xFF2040C0);
    tpl::WindowData own_icon = plain_window_data();
    own_icon.icon = make_ico({48, 32, 16}, 0xFFC04020);
    TestProgram program(
        {plain_window(kWin, kOwn), plain_window(kSecond, kSecondOwn), plain_window(kThird, kThirdOwn, own_icon)});
    program.resources.icon_group = program_icon;
    std::vector<const HeadlessPlatform::Window*> seen;
    // The lambda returns a copy of the window's state, so the values can still be compared after
    // the second window has been destroyed. The pointers kept in seen are only counted at the end,
    // never followed.
    auto load = [&](uint32_t id, uint32_t own) {
        load_window(id, own, false);
        seen.push_back(platform.window(platform.topmost()));
        return *seen.back();
    };
    program.start = [&] {
        HeadlessPlatform::Window first = load(kWin, kOwn);
        HeadlessPlatform::Window second = load(kSecond, kSecondOwn);
        HeadlessPlatform::Window third = load(kThird, kThirdOwn);
        TypedValue now[2] = {TypedValue::window_ref(kSecond, kSecondOwn), TypedValue::logical(true)};
        runtime_entry_table().call_core_command(core_command::DestroyUnit, 2, now);
        HeadlessPlatform::Window again = load(kSecond, kSecondOwn);
        EXPECT_EQ(first.icon_count, 2);
        EXPECT_EQ(second.icon_count, 2);
        EXPECT_EQ(first.icons, second.icons);
        // The second window is destroyed and loaded again, and must get the very images that the
        // first one has, not a fresh set made from the same bytes.
        EXPECT_EQ(again.icons, first.icons);  // the same images: read once
        EXPECT_EQ(third.icon_count, 3);
        EXPECT_NE(third.icons, first.icons);
    };
    program.run_loop = false;
    EXPECT_EQ(program.run(platform), 0);
    // Four entries confirm that the start hook ran through all its loads, so its checks were
    // really reached.
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
}  // namespace kz::test
