// The runtime's message box on the headless desktop: where it opens, what it
// paints, and which answers end it.
#include "runtime/core/message_box.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/headless/headless_platform.h"
#include "tests/runtime/harness.h"

namespace kz::test {
namespace {

// The finished text of an out-of-memory error, with CR LF at each break and an empty line in the
// middle.
const char* const kText = "运行时出错!\r\n\r\n错误信息：内存不足\r\n";

// Shows the box until the steps queued on `p` run out (then the desktop
// reports itself lost, which ends the box too).
void show(HeadlessPlatform& p, core::MessageBox& box) {
    // The desktop is told not to answer boxes itself, so the box stays open for the queued steps
    // to inspect.
    p.set_answer_boxes(false);
    box.run({});
}

TEST(MessageBox, OpensCentredOnThePrimaryScreenWithATaskbarEntry) {
    // 1365 x 767 is odd in both directions, so the halves below are rounded down on that screen
    // for an even box size, and on the other two for an odd one.
    for (auto [w, h] : {std::pair{1920, 1080}, {800, 600}, {1365, 767}}) {
        HeadlessPlatform p;
        p.set_screen(w, h);
        core::MessageBox box(p, "错误", kText);
        // Holds a copy of the window, because the box has ended by the time the expectations read
        // it.
        std::optional<HeadlessPlatform::Window> seen;
        p.add_step([&](HeadlessPlatform& hp) { seen = *hp.window(hp.topmost()); });
        show(p, box);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->x, (w - box.width()) / 2) << w;
        EXPECT_EQ(seen->y, (h - box.height()) / 2) << h;
        EXPECT_EQ(seen->params.caption_utf8, "错误");
        EXPECT_TRUE(seen->params.taskbar);
        EXPECT_FALSE(seen->params.modal);
        EXPECT_EQ(seen->owner, 0u);
    }
}

TEST(MessageBox, PaintsTheStopIconTheTextAndTheButton) {
    HeadlessPlatform p;
    core::MessageBox box(p, "错误", kText);
    int red = 0, dark_text = 0, button_text = 0;
    p.add_step([&](HeadlessPlatform& hp) {
        NativeWindow w = hp.topmost();
        // The icon's square is 32 x 32, or 1024 pixels, of which more than 300 have to be close to
        // the red. near() gives a bool, so a match adds one.
        for (int y = 16; y < 48; ++y)
            for (int x = 16; x < 48; ++x) red += near(hp.pixel(w, x, y), 0xD91A1A, 30);
        // The tolerance of 90 per channel lets dark grey pixels, such as the edges of smoothed
        // letters, count as text.
        for (int y = 16; y < 16 + 54; ++y)
            for (int x = 64; x < 64 + 200; ++x) dark_text += near(hp.pixel(w, x, y), 0x000000, 90);
        Rect b = box.button();
        // Four pixels are left out on each side so that the button's border is not counted as its
        // caption.
        for (int y = b.y + 4; y < b.y + b.h - 4; ++y)
            for (int x = b.x + 4; x < b.x + b.w - 4; ++x) button_text += near(hp.pixel(w, x, y), 0x000000, 90);
    });
    show(p, box);
    EXPECT_GT(red, 300);
    EXPECT_GT(dark_text, 100) << "no text";
    EXPECT_GT(button_text, 10) << "no caption on the button";
}

// The box grows with its text: the last line of a wrapped text lies above the
// button's margin, and no empty line is left below it. Wide and narrow Latin
// letters wrap after very different counts of characters.
TEST(MessageBox, HeightFollowsTheWrappedText) {
    auto repeat = [](const std::string& word, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += word;
        return out;
    };
    // Wide letters, narrow letters, 120 Chinese characters with no space to break at, and a text
    // whose first line ends at a hard break.
    const std::vector<std::string> texts = {
        "The runtime cannot go on: " + repeat("WWWWWWW ", 40),
        repeat("iiii ", 150),
        repeat("错误", 60),
        "第一行\r\n" + repeat("Mm ", 90),
    };
    constexpr int kTextLeft = 64, kTextWidth = 420, kMargin = 16;
    for (const std::string& text : texts) {
        HeadlessPlatform p;
        core::MessageBox box(p, "错误", text);
        // Rows are scanned downwards and the scan stops above the button, so this ends as the last
        // row with a dark pixel; -1 means no text was found.
        int lowest = -1;
        p.add_step([&](HeadlessPlatform& hp) {
            NativeWindow w = hp.topmost();
            for (int y = 0; y < box.button().y; ++y)
                for (int x = kTextLeft; x < kTextLeft + kTextWidth; ++x)
                    if (near(hp.pixel(w, x, y), 0x000000, 90)) lowest = y;
        });
        show(p, box);
        // With the button at y = 200 the text area ends at 184, and the last dark row has to lie
        // between 175 and 183. A whole empty line would leave a larger gap.
        int text_bottom = box.button().y - kMargin;
        EXPECT_GE(lowest, 48) << "several lines: " << text;
        EXPECT_LT(lowest, text_bottom) << text;
        EXPECT_LT(text_bottom - lowest, 10) << "an empty line below: " << text;
    }
}

// One input and whether it ends the box. `button` is relative to the window while `x` and `y` are
// the window's place on the screen, so clicks add the two.
struct Answer {
    const char* name;
    bool ends;
    std::function<void(HeadlessPlatform&, const Rect& button, int x, int y)> input;
};

TEST(MessageBox, EndsOnEnterEscCloseOrAClickOnOkOnly) {
    auto centre = [](const Rect& b, int x, int y) { return std::pair{x + b.x + b.w / 2, y + b.y + b.h / 2}; };
    // The button's right and bottom edges are exclusive: for a button at x = 100 and 80 wide, a
    // click at 179 ends the box and one at 180 does not.
    std::vector<Answer> answers = {
        {"Enter", true, [](HeadlessPlatform& p, const Rect&, int, int) { p.key(PlatformEvent::Key::Enter); }},
        {"Esc", true, [](HeadlessPlatform& p, const Rect&, int, int) { p.key(PlatformEvent::Key::Escape); }},
        {"other key", false, [](HeadlessPlatform& p, const Rect&, int, int) { p.key(PlatformEvent::Key::Other); }},
        {"close", true,
         [](HeadlessPlatform& p, const Rect&, int, int) { p.send(PlatformEvent::Kind::CloseRequest, p.topmost()); }},
        {"click on OK", true,
         [&](HeadlessPlatform& p, const Rect& b, int x, int y) {
             auto [cx, cy] = centre(b, x, y);
             p.click(cx, cy);
         }},
        {"click on OK's last pixel", true,
         [](HeadlessPlatform& p, const Rect& b, int x, int y) { p.click(x + b.x + b.w - 1, y + b.y + b.h - 1); }},
        {"click just right of OK", false,
         [](HeadlessPlatform& p, const Rect& b, int x, int y) { p.click(x + b.x + b.w, y + b.y + 5); }},
        {"press on OK, release outside", false,
         [&](HeadlessPlatform& p, const Rect& b, int x, int y) {
             auto [cx, cy] = centre(b, x, y);
             p.press(cx, cy);
             // `cy` is the middle of the button, so a full height less is half a height above its
             // top edge.
             p.release(cx, cy - b.h);
         }},
        {"press outside, release on OK", false,
         [&](HeadlessPlatform& p, const Rect& b, int x, int y) {
             auto [cx, cy] = centre(b, x, y);
             p.press(cx, cy - b.h);
             p.release(cx, cy);
         }},
        {"right click on OK", false,
         [&](HeadlessPlatform& p, const Rect& b, int x, int y) {
             auto [cx, cy] = centre(b, x, y);
             p.press(cx, cy, PlatformEvent::Button::Right);
             p.release(cx, cy, PlatformEvent::Button::Right);
         }},
    };
    for (const Answer& a : answers) {
        HeadlessPlatform p;
        core::MessageBox box(p, "错误", kText);
        bool still_open = false;
        p.set_answer_boxes(false);
        p.add_step([&](HeadlessPlatform& hp) {
            const HeadlessPlatform::Window* w = hp.window(hp.topmost());
            a.input(hp, box.button(), w->x, w->y);
        });
        // Reached if the box survived the input. The box ends in either case once the steps run
        // out, so this flag, not the return of run(), tells the two outcomes apart.
        p.add_step([&](HeadlessPlatform&) { still_open = true; });
        box.run({});
        EXPECT_EQ(!still_open, a.ends) << a.name;
    }
}

}  // namespace
}  // namespace kz::test
