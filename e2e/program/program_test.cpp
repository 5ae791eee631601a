// The program on a bare X server, driven through the pointer and keyboard:
// where the main window opens and what it shows, paging, the records page,
// the modal notice window, the two addresses, dragging, and the two ways out.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "e2e/program/program_fixture.h"

namespace kz::e2e {
namespace {

namespace mw = main_window;

int count_not_black(const Capture& c, const Box& b) { return b.w * b.h - c.count_near(b, {0, 0, 0}, 12); }

TEST_F(ProgramTest, OpensBorderlessAndCentredWithTheHeroBanners) {
    Box w = window_box();
    EXPECT_EQ(w.x, 520);
    EXPECT_EQ(w.y, 180);
    EXPECT_EQ(w.w, mw::kWidth);
    EXPECT_EQ(w.h, mw::kHeight);
    Capture c = capture_main();
    // The picture's grey frame at all four corners: nothing of a frame or title bar covers it.
    for (auto [x, y] : {std::pair{0, 0}, {879, 0}, {0, 719}, {879, 719}})
        EXPECT_LE(std::abs(c.at(x, y).g - 90), 16) << x << "," << y;
    // The three banners fill their boxes; between them lies the black page.
    for (const Box& banner : {mw::kBanner1, mw::kBanner2, mw::kBanner3})
        EXPECT_GT(count_not_black(c, banner), banner.w * banner.h / 3);
    EXPECT_EQ(c.count_near({13, 56, 854, 3}, {0, 0, 0}, 12), 854 * 3);
    // The desktop has a font for the Chinese texts: no word about fonts.
    pause_ms(100);
    EXPECT_EQ(read_file(m_log).find("fonts-arphic-uming"), std::string::npos) << read_file(m_log);
}

// The window's icons: each size of the icon group once, in its best colour
// depth, largest first.
TEST_F(ProgramTest, MainWindowCarriesEachIconSizeOnceWithAlpha) {
    std::vector<long> data = m_client->cardinals(m_main, "_NET_WM_ICON");
    std::vector<long> sizes;
    bool translucent_corner = true;
    for (size_t at = 0; at + 2 <= data.size();) {
        long w = data[at], h = data[at + 1];
        ASSERT_EQ(w, h);
        ASSERT_LE(at + 2 + static_cast<size_t>(w * h), data.size());
        sizes.push_back(w);
        translucent_corner = translucent_corner && ((data[at + 2] >> 24) & 0xff) < 0xff;
        at += 2 + static_cast<size_t>(w * h);
    }
    EXPECT_EQ(sizes, (std::vector<long>{128, 48, 32, 16}));
    EXPECT_TRUE(translucent_corner) << "an image without its alpha channel was chosen";
}

TEST_F(ProgramTest, NextAndPreviousStepTheGallery) {
    Capture first = settled_capture();
    ASSERT_TRUE(click(mw::kPrevious));  // on page 1: nothing happens
    EXPECT_TRUE(unchanged_after_settling(first, mw::kBanner1));
    ASSERT_TRUE(click(mw::kNext));
    ASSERT_TRUE(wait_for_change(first, mw::kBanner1));
    Capture second = settled_capture();
    EXPECT_GT(second.count_different(first, mw::kBanner2), mw::kBanner2.w * mw::kBanner2.h / 10);
    EXPECT_GT(second.count_different(first, mw::kBanner3), mw::kBanner3.w * mw::kBanner3.h / 10);
    ASSERT_TRUE(click(mw::kPrevious));
    ASSERT_TRUE(wait_until([&] { return capture_main().count_different(first, mw::kBanner1) == 0; }, 3000));
    // Each gallery keeps its own page: the skin gallery starts at its page 1.
    ASSERT_TRUE(click(mw::kNext));
    ASSERT_TRUE(wait_for_change(first, mw::kBanner1));
    Capture hero_two = settled_capture();
    ASSERT_TRUE(click(mw::kSkinTab));
    ASSERT_TRUE(wait_for_change(hero_two, mw::kBanner1));
    ASSERT_TRUE(click(mw::kHeroTab));
    ASSERT_TRUE(wait_until([&] { return capture_main().count_different(hero_two, mw::kBanner1) == 0; }, 3000));
}

TEST_F(ProgramTest, RecordsPageShowsTheNoticeTextAndTheSiteLink) {
    ASSERT_TRUE(click(mw::kRecordsTab));
    auto shown = [&](const Capture& c) {
        return c.count_near(mw::kNoticeText, {96, 96, 96}, 24) > 300 &&
               c.count_near(mw::kSiteLink, {255, 0, 0}, 60) > 40 &&
               count_not_black(c, mw::kBanner1) < mw::kBanner1.w * mw::kBanner1.h / 20;
    };
    EXPECT_TRUE(wait_until([&] { return shown(capture_main()); }, 3000));
    Capture c = settled_capture();
    EXPECT_GT(c.count_near(mw::kNoticeText, {96, 96, 96}, 24), 300) << "no grey notice text";
    EXPECT_GT(c.count_near(mw::kSiteLink, {255, 0, 0}, 60), 40) << "no red site link";
    EXPECT_LT(count_not_black(c, mw::kBanner1), mw::kBanner1.w * mw::kBanner1.h / 20) << "banners still shown";
}

TEST_F(ProgramTest, HeroButtonOpensTheModalNoticeUntilConfirmOrEsc) {
    for (const char* close_by : {"confirm", "Escape"}) {
        Capture before = settled_capture();
        ASSERT_TRUE(click(mw::kHeroButton1));
        Window notice = 0;
        ASSERT_TRUE(wait_until([&] { return (notice = notice_window()) != 0; }, 5000)) << close_by;
        auto g = m_client->geometry(notice);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->x, 764);
        EXPECT_EQ(g->y, 440);
        EXPECT_EQ(g->w, 392);
        EXPECT_EQ(g->h, 199);
        // The main window ignores clicks meanwhile (next lies outside the notice window).
        ASSERT_TRUE(click(mw::kNext));
        EXPECT_TRUE(unchanged_after_settling(before, mw::kBanner1));
        ASSERT_TRUE(m_client->viewable(notice));
        if (std::string(close_by) == "confirm")
            ASSERT_TRUE(m_client->click(764 + 192, 440 + 165));
        else
            ASSERT_TRUE(m_client->key("Escape"));
        ASSERT_TRUE(wait_until([&] { return notice_window() == 0; }, 3000)) << close_by;
        EXPECT_TRUE(m_program.running());
        // The main window takes input again: next steps the gallery, previous steps back.
        ASSERT_TRUE(click(mw::kNext));
        ASSERT_TRUE(wait_for_change(before, mw::kBanner1)) << close_by;
        ASSERT_TRUE(click(mw::kPrevious));
        ASSERT_TRUE(wait_until([&] { return capture_main().count_different(before, mw::kBanner1) == 0; }, 3000));
    }
}

TEST_F(ProgramTest, SiteLinkAsksTwiceAndTheContactLabelOnceForTheChat) {
    ASSERT_TRUE(click(mw::kRecordsTab));
    ASSERT_TRUE(wait_until([&] { return capture_main().count_near(mw::kSiteLink, {255, 0, 0}, 60) > 40; }, 3000));
    ASSERT_TRUE(click({438, 635}));
    auto site = m_recorder.wait_for_lines(2);
    ASSERT_EQ(site.size(), 2u);
    EXPECT_EQ(site[0], site[1]);
    EXPECT_EQ(site[0].rfind("http://", 0), 0u) << site[0];
    m_recorder.clear();
    ASSERT_TRUE(click(mw::kContact));
    auto chat = m_recorder.wait_for_lines(1);
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].rfind("tencent://Message/?Uin=", 0), 0u) << chat[0];
}

TEST_F(ProgramTest, DraggingTheBackgroundMovesTheWindowButNotFromTheTabControl) {
    Box start = window_box();
    ASSERT_TRUE(m_client->move_pointer(start.x + mw::kTabControlEdge.x, start.y + mw::kTabControlEdge.y));
    ASSERT_TRUE(m_client->button_down());
    ASSERT_TRUE(m_client->move_pointer(start.x + mw::kTabControlEdge.x + 60, start.y + mw::kTabControlEdge.y + 40));
    ASSERT_TRUE(m_client->button_up());
    pause_ms(200);
    EXPECT_EQ(window_box().x, start.x);
    EXPECT_EQ(window_box().y, start.y);

    ASSERT_TRUE(m_client->move_pointer(start.x + mw::kBareBottomBar.x, start.y + mw::kBareBottomBar.y));
    ASSERT_TRUE(m_client->button_down());
    ASSERT_TRUE(m_client->move_pointer(start.x + mw::kBareBottomBar.x + 50, start.y + mw::kBareBottomBar.y - 30));
    ASSERT_TRUE(m_client->move_pointer(start.x + mw::kBareBottomBar.x + 100, start.y + mw::kBareBottomBar.y - 50));
    ASSERT_TRUE(m_client->button_up());
    ASSERT_TRUE(wait_until([&] { return window_box().x == start.x + 100; }, 3000)) << window_box().x;
    EXPECT_EQ(window_box().y, start.y - 50);
}

// A session bus that takes the connection and never answers: GIO's launch
// waits on it. The program waits a bounded time, repainting meanwhile, and
// then opens the link through the ".htm" handler, which needs no bus.
class StuckBusTest : public ProgramTest {
protected:
    StuckBusTest() {
        std::string path = m_recorder.root() + "/silent-bus";
        m_bus = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        if (bind(m_bus, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_bus, 8) != 0)
            std::perror("silent bus");
        m_extra_environment["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + path;
    }
    ~StuckBusTest() override { close(m_bus); }
    int m_bus = -1;
};

TEST_F(StuckBusTest, TheWindowRepaintsAndTheLinkOpensAfterTheBoundedWait) {
    Box w = window_box();
    Capture before = settled_capture();
    const Box uncovered{300, 200, 200, 150};            // part of the first banner
    ASSERT_TRUE(m_client->click(w.x + 477, w.y + 18));  // the top site link opens on the press
    double clicked = now_ms();
    pause_ms(150);
    Window cover = m_client->map_cover({w.x + uncovered.x, w.y + uncovered.y, uncovered.w, uncovered.h});
    pause_ms(150);
    m_client->destroy_window(cover);
    EXPECT_TRUE(wait_until([&] { return capture_main().count_different(before, uncovered) == 0; }, 1000))
        << "the uncovered part was not painted again while the shell was asked";
    EXPECT_LT(now_ms() - clicked, 1800) << "too slow to tell";
    auto lines = m_recorder.wait_for_lines(1, 5000);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("http://", 0), 0u) << lines[0];
    // The program goes on: a label acts at once.
    ASSERT_TRUE(click(mw::kNext));
    EXPECT_TRUE(wait_for_change(before, mw::kBanner1));
}

// A desktop whose fonts have no Chinese characters: the program says so
// once, naming the package to install, and goes on.
class NoChineseFontTest : public ProgramTest {
protected:
    NoChineseFontTest() {
        std::string root = m_recorder.root();
        std::filesystem::create_directories(root + "/fonts");
        std::ofstream(root + "/fonts.conf")
            << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << root << "/fonts</dir><cachedir>" << root
            << "/font-cache</cachedir></fontconfig>\n";
        m_extra_environment["FONTCONFIG_FILE"] = root + "/fonts.conf";
    }
};

TEST_F(NoChineseFontTest, SaysSoOnceAndGoesOn) {
    const std::string line = "install the Debian package fonts-arphic-uming";
    ASSERT_TRUE(wait_until([&] { return read_file(m_log).find(line) != std::string::npos; }, 5000)) << read_file(m_log);
    pause_ms(200);
    std::string log = read_file(m_log);
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << log;
    EXPECT_TRUE(m_program.running());
    ASSERT_TRUE(click(mw::kClose));
    EXPECT_EQ(m_program.wait(5000), 0);
}

// The program on an X server of its own, which the test then stops.
class LostDisplayTest : public ProgramTest {
protected:
    XvfbServer& server() override {
        if (m_own.display().empty()) m_own.start(1920, 1080);
        return m_own;
    }
    XvfbServer m_own;
};

TEST_F(LostDisplayTest, EndsWithStatusOneAndOneLine) {
    m_client.reset();
    m_own.stop();
    auto status = m_program.wait(5000);
    ASSERT_TRUE(status) << "still running without its display";
    EXPECT_EQ(*status, 1);
    EXPECT_FALSE(m_program.killed_by_signal());
    std::string log = read_file(m_log);
    size_t first = log.find("was lost");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("was lost", first + 1), std::string::npos) << log;
}

struct Exit {
    const char* name;
    bool use_close_label;
};

class ProgramExitTest : public ProgramTest, public ::testing::WithParamInterface<Exit> {};

TEST_P(ProgramExitTest, EndsWithStatusZero) {
    if (GetParam().use_close_label) {
        ASSERT_TRUE(click(mw::kClose));
    } else {
        // Esc with Shift does not close; Esc alone does.
        ASSERT_TRUE(m_client->key("shift+Escape"));
        EXPECT_FALSE(m_program.wait(300));
        ASSERT_TRUE(m_client->key("Escape"));
    }
    auto status = m_program.wait(5000);
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(*status, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgramExitTest, ::testing::Values(Exit{"CloseLabel", true}, Exit{"Escape", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kz::e2e
