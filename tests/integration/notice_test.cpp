// The notice window: opened as a modal dialog by every hero button, closed by
// its confirm label or by Esc, and the main window deaf until it is gone.
#include <gtest/gtest.h>

#include <vector>

#include "blueprint/identifiers.h"
#include "tests/integration/program_run.h"

namespace kz::itest {
namespace {

using gallery::Gallery;

class Notice : public ProgramRun {
protected:
    // The one open notice window, or 0.
    NativeWindow notice() const {
        std::vector<NativeWindow> others = other_windows();
        return others.size() == 1 ? others[0] : 0;
    }
    // Input at a point of the notice window.
    Point on_notice(Point p) const {
        const HeadlessPlatform::Window* w = desktop.window(notice());
        return w ? Point{w->x + p.x, w->y + p.y} : Point{-1, -1};
    }
    void click_notice(Point p) {
        Point s = on_notice(p);
        desktop.click(s.x, s.y);
    }
    void expect_open() {
        NativeWindow n = notice();
        ASSERT_NE(n, 0u) << "no notice window";
        const HeadlessPlatform::Window& w = *desktop.window(n);
        EXPECT_EQ(w.x, 764);
        EXPECT_EQ(w.y, 440);
        EXPECT_EQ(w.width, 392);
        EXPECT_EQ(w.height, 199);
        EXPECT_TRUE(w.mapped);
        EXPECT_FALSE(w.params.taskbar);
        EXPECT_EQ(desktop.focus(), n);
        EXPECT_FALSE(main().enabled) << "the main window still takes input";
    }
    void expect_closed() {
        EXPECT_TRUE(other_windows().empty()) << "the notice window is still open";
        EXPECT_TRUE(main().enabled);
        EXPECT_EQ(desktop.focus(), main_window());
    }
};

TEST_F(Notice, EveryHeroButtonOpensItAndBothRoadsCloseIt) {
    for (int n = 1; n <= 15; ++n) {
        step([&, n] { click(gallery_button(n)); });
        step([&, n] {
            SCOPED_TRACE(n);
            expect_open();
            EXPECT_EQ(observed().count(core_command::LoadWindow), 1 + n);
            // Odd buttons close by the confirm label, even ones by Esc.
            if (n % 2)
                click_notice(spot::kConfirm);
            else
                desktop.key(PlatformEvent::Key::Escape);
        });
        step([&, n] {
            SCOPED_TRACE(n);
            expect_closed();
            EXPECT_EQ(counters(), (std::vector<int32_t>{1, 1, 1}));
            EXPECT_EQ(current_tab(), 0);
        });
    }
    // After all that the main window answers again.
    step([&] { click(spot::kNext); });
    step([&] {
        EXPECT_EQ(counter(Gallery::Hero), 2);
        click(spot::kClose);
    });

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(observed().cleanup_calls, 1);
}

TEST_F(Notice, MainWindowTakesNoInputUntilItCloses) {
    std::vector<uint32_t> before, before_button_3;
    step([&] {
        before = pixels({0, 0, 880, 720});
        before_button_3 = pixels(gallery_button_rect(3));
        click(gallery_button(1));
    });
    step([&] {
        expect_open();
        // Everything a user could try on the main window.
        for (Point p : {spot::kNext, spot::kSkin, spot::kRecords, spot::kMinimize, spot::kContact, spot::kServiceLink,
                        spot::kTopSiteLink, spot::kClose, gallery_button(2)})
            click(p);
        press({30, 20});  // bare top bar: would drag
        move({60, 40});
        release({60, 40});
        press({400, 100});  // a banner: would drag
        release({400, 100});
        // Left resting on a hero button: its hot face would show.
        move(gallery_button(3));
    });
    step([&] {
        EXPECT_EQ(differing(pixels({0, 0, 880, 720}), before), 0u) << "a button took the hover";
        // Left resting on a link box: its hover colour would show.
        move(spot::kServiceLink);
    });
    step([&] {
        expect_open();
        EXPECT_EQ(differing(pixels({0, 0, 880, 720}), before), 0u) << "the link box took the hover";
        EXPECT_EQ(observed().count(core_command::LoadWindow), 2) << "a second notice was asked for";
        EXPECT_EQ(counters(), (std::vector<int32_t>{1, 1, 1}));
        EXPECT_EQ(current_tab(), 0);
        EXPECT_FALSE(main().minimized);
        EXPECT_EQ(main().x, 520);
        EXPECT_EQ(main().y, 180);
        EXPECT_TRUE(desktop.shell_requests().empty());
        EXPECT_TRUE(desktop.move_starts().empty());
        EXPECT_EQ(observed().count(core_command::DestroyUnit), 0);
        click_notice(spot::kConfirm);
    });
    step([&] {
        expect_closed();
        EXPECT_EQ(differing(pixels({0, 0, 880, 720}), before), 0u);
        move(gallery_button(3));
    });
    step([&] {
        // Enabled again, the same hover shows.
        EXPECT_GT(differing(pixels(gallery_button_rect(3)), before_button_3), 0u);
        click(spot::kNext);
        click(spot::kSkin);
    });
    step([&] {
        EXPECT_EQ(counters(), (std::vector<int32_t>{2, 1, 1}));
        EXPECT_EQ(current_tab(), 1);
        click(spot::kClose);
    });

    EXPECT_EQ(run(), 0);
}

TEST_F(Notice, OnlyAPlainEscOrAReleaseOnTheConfirmAreaCloses) {
    step([&] { click(gallery_button(7)); });
    step([&] {
        expect_open();
        for (int32_t m : {keys::Ctrl, keys::Shift, keys::Alt}) desktop.key(PlatformEvent::Key::Escape, m);
        // The painted button outside the click area, and a spot of the frame.
        click_notice({140, 160});
        click_notice({240, 175});
        click_notice({20, 20});
        // A right click on the click area.
        Point c = on_notice(spot::kConfirm);
        desktop.press(c.x, c.y, PlatformEvent::Button::Right);
        desktop.release(c.x, c.y, PlatformEvent::Button::Right);
        // Pressed on the click area, released outside it.
        desktop.press(c.x, c.y);
        Point out = on_notice({300, 100});
        desktop.release(out.x, out.y);
    });
    step([&] {
        expect_open();
        // Pressed elsewhere on the notice, released on the click area, Ctrl held.
        Point from = on_notice({300, 100});
        Point c = on_notice(spot::kConfirm);
        desktop.set_modifiers(keys::Ctrl);
        desktop.press(from.x, from.y);
        desktop.release(c.x, c.y);
        desktop.set_modifiers(0);
    });
    step([&] {
        expect_closed();
        click(spot::kClose);
    });

    EXPECT_EQ(run(), 0);
}

TEST_F(Notice, ButtonsOfTheOtherGalleriesOpenNothing) {
    for (Point label : {spot::kSkin, spot::kOther}) {
        step([&, label] {
            click(label);
            for (int n = 1; n <= 15; ++n) click(gallery_button(n));
        });
        step([&] {
            EXPECT_TRUE(other_windows().empty());
            EXPECT_EQ(observed().count(core_command::LoadWindow), 1);
            EXPECT_TRUE(main().enabled);
        });
    }
    step([&] { click(spot::kClose); });

    EXPECT_EQ(run(), 0);
}

TEST_F(Notice, ButtonFifteenOpensItAgainAfterComingBackFromPageEight) {
    step([&] {
        for (int i = 0; i < 7; ++i) click(spot::kNext);
        click(spot::kPrevious);
    });
    step([&] {
        EXPECT_EQ(counter(Gallery::Hero), 7);
        click(gallery_button(15));
    });
    step([&] {
        expect_open();
        desktop.key(PlatformEvent::Key::Escape);
    });
    step([&] {
        expect_closed();
        EXPECT_TRUE(shown(ids::kHeroButton15));
        EXPECT_EQ(counter(Gallery::Hero), 7);
        click(spot::kClose);
    });

    EXPECT_EQ(run(), 0);
}

}  // namespace
}  // namespace kz::itest
