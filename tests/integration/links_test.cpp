// The chat and site links: what the shell is asked, on the press or on the
// release, for clicks, double clicks, presses that leave the box, and the
// ".htm" fallback when the shell fails.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "assets/constants_layout.h"
#include "assets/embedded.h"
#include "tests/integration/program_run.h"

namespace kz::itest {
namespace {

// The constant is read as text up to its terminating zero. The static copy is made on the first
// call, so the returned reference stays valid for the whole test program.
const std::string& chat() {
    static const std::string s(reinterpret_cast<const char*>(assets::constant(constants::kChatAddress)));
    return s;
}
const std::string& site() {
    static const std::string s(reinterpret_cast<const char*>(assets::constant(constants::kSiteAddress)));
    return s;
}

constexpr NativeWindow kExplorer = 7001;  // a window titled "Microsoft Internet Explorer"

struct Request {
    std::string address;
    ShowState show;
    NativeWindow owner;  // kExplorer stands for "the explorer window, when there is one"
};

enum class Target { ServiceLink, TopSiteLink, RecordsSiteLink, ContactLabel };

// ContactLabel leaves the switch and takes the final return, so there is a value on every path
// without a default label that would hide a newly added target from compiler warnings.
Point point_of(Target t) {
    switch (t) {
        case Target::ServiceLink:
            return spot::kServiceLink;
        case Target::TopSiteLink:
            return spot::kTopSiteLink;
        case Target::RecordsSiteLink:
            return spot::kRecordsSiteLink;
        case Target::ContactLabel:
            break;
    }
    return spot::kContact;
}

// These strings end up in the generated test names, so they must be unique and free of spaces and
// punctuation.
const char* name_of(Target t) {
    switch (t) {
        case Target::ServiceLink:
            return "ServiceLink";
        case Target::TopSiteLink:
            return "TopSiteLink";
        case Target::RecordsSiteLink:
            return "RecordsSiteLink";
        case Target::ContactLabel:
            break;
    }
    return "ContactLabel";
}

class Links : public ProgramRun {
protected:
    // Brings the target's tab page forward first where it needs one.
    void reach(Target t) {
        // The other three targets are reached from the start page as it is; this one needs its tab
        // clicked before the pointer goes to it.
        if (t == Target::RecordsSiteLink) click(spot::kRecords);
    }
    void expect_requests(const std::vector<Request>& expected, bool explorer, const char* when) {
        const auto& got = desktop.shell_requests();
        // The sizes are matched first because the loop indexes both lists. A failed ASSERT leaves
        // only this helper, and the calling step carries on.
        ASSERT_EQ(got.size(), expected.size()) << when;
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(std::string(when) + ", request " + std::to_string(i));
            EXPECT_EQ(got[i].address, expected[i].address);
            EXPECT_EQ(got[i].show, expected[i].show);
            // The condition groups as (owner is kExplorer and no explorer window) ? 0 : owner. An
            // expected kExplorer thus becomes 0 without that window and stays 7001 with it, while
            // an expected 0 is 0 in both runs.
            NativeWindow owner = expected[i].owner == kExplorer && !explorer ? 0 : expected[i].owner;
            EXPECT_EQ(got[i].owner, owner);
        }
    }
};

// ---- one click: what the press asks for and what the release asks for ----

struct ClickCase {
    Target target;
    bool explorer;  // a window titled "Microsoft Internet Explorer" exists
    std::vector<Request> on_press;
    std::vector<Request> on_release;  // made by the release only
};

class OneClick : public Links, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(OneClick, AsksTheShellAsTheTableSays) {
    const ClickCase& c = GetParam();
    // Added before run(), so the window is already there when a link handler looks for an owner.
    if (c.explorer) desktop.add_titled_window("Microsoft Internet Explorer", kExplorer);
    // The desktop's request log only grows during a run, so after the release it must hold the
    // press requests first and the release requests behind them.
    std::vector<Request> all = c.on_press;
    all.insert(all.end(), c.on_release.begin(), c.on_release.end());

    // Press and release are queued in separate steps, so that the log can be read between them and
    // each request tied to the event that caused it.
    step([&] {
        reach(c.target);
        move(point_of(c.target));
        press(point_of(c.target));
    });
    step([&] {
        expect_requests(c.on_press, c.explorer, "after the press");
        // Requests made on the press come from the box itself and do not pass through
        // OpenWebAddress, so this log is still empty even when the shell was already asked.
        EXPECT_TRUE(observed().web_addresses.empty());
        release(point_of(c.target));
    });
    step([&] {
        expect_requests(all, c.explorer, "after the release");
        // Each release request is made by a handler through OpenWebAddress, so the two counts
        // agree.
        EXPECT_EQ(observed().web_addresses.size(), c.on_release.size());
        // The shell reports success here, so the ".htm" command is not looked up.
        EXPECT_EQ(desktop.html_command_queries(), 0);
        EXPECT_TRUE(desktop.move_starts().empty()) << "a link started a drag";
        click(spot::kClose);
    });

    EXPECT_EQ(run(), 0);
}

std::vector<ClickCase> click_cases() {
    std::vector<ClickCase> cases;
    // Four targets, each with and without the explorer window, give eight cases. The records link
    // is the one that asks twice: its box on the press with Show and no owner, its handler on the
    // release with ShowNormal.
    for (bool explorer : {false, true}) {
        cases.push_back({Target::RecordsSiteLink,
                         explorer,
                         {{site(), ShowState::Show, 0}},
                         {{site(), ShowState::ShowNormal, kExplorer}}});
        cases.push_back({Target::ServiceLink, explorer, {}, {{chat(), ShowState::ShowNormal, kExplorer}}});
        cases.push_back({Target::TopSiteLink, explorer, {{site(), ShowState::Show, 0}}, {}});
        cases.push_back({Target::ContactLabel, explorer, {}, {{chat(), ShowState::ShowNormal, kExplorer}}});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Links, OneClick, ::testing::ValuesIn(click_cases()), [](const auto& info) {
    return std::string(name_of(info.param.target)) + (info.param.explorer ? "WithExplorer" : "");
});

// ---- double clicks ----

struct DoubleCase {
    Target target;
    std::vector<std::string> addresses;  // shell requests, in order
};

class DoubleClick : public Links, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(DoubleClick, MakesOneRequestPerPressTheBoxTakesAndPerRelease) {
    const DoubleCase& c = GetParam();
    step([&] {
        reach(c.target);
        double_click(point_of(c.target));
    });
    step([&] {
        std::vector<std::string> got;
        // Only the addresses are compared; show state and owner are covered by the single click
        // cases.
        for (const auto& r : desktop.shell_requests()) got.push_back(r.address);
        EXPECT_EQ(got, c.addresses);
        click(spot::kClose);
    });

    EXPECT_EQ(run(), 0);
}

// A double click has two releases, but the box takes just one of its two presses. The service link
// and the contact label act on release: 2 requests. The top site link acts on press: 1. The
// records link does both: 1 + 2 = 3.
INSTANTIATE_TEST_SUITE_P(Links, DoubleClick,
                         ::testing::Values(DoubleCase{Target::ServiceLink, {chat(), chat()}},
                                           DoubleCase{Target::ContactLabel, {chat(), chat()}},
                                           DoubleCase{Target::TopSiteLink, {site()}},
                                           DoubleCase{Target::RecordsSiteLink, {site(), site(), site()}}),
                         [](const auto& info) { return std::string(name_of(info.param.target)); });

// ---- pressed on a box, released outside it ----

struct LeaveCase {
    Target target;
    Point released_at;  // bare background
    std::vector<std::string> addresses;
};

class PressAndLeave : public Links, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PressAndLeave, KeepsTheBoxRequestAndRunsNoHandler) {
    const LeaveCase& c = GetParam();
    step([&] {
        reach(c.target);
        move(point_of(c.target));
        press(point_of(c.target));
        // The pointer leaves while the button is still down, so the release lands on the
        // background and not on the link.
        move(c.released_at);
        release(c.released_at);
    });
    step([&] {
        std::vector<std::string> got;
        for (const auto& r : desktop.shell_requests()) got.push_back(r.address);
        EXPECT_EQ(got, c.addresses);
        EXPECT_TRUE(observed().web_addresses.empty()) << "a release handler ran";
        click(spot::kClose);
    });

    EXPECT_EQ(run(), 0);
}

// The service link asks on release only, so leaving it yields nothing. The two site links have
// already asked on the press, and that request is not taken back.
INSTANTIATE_TEST_SUITE_P(Links, PressAndLeave,
                         ::testing::Values(LeaveCase{Target::ServiceLink, {30, 20}, {}},
                                           LeaveCase{Target::TopSiteLink, {620, 20}, {site()}},
                                           LeaveCase{Target::RecordsSiteLink, {50, 680}, {site()}}),
                         [](const auto& info) { return std::string(name_of(info.param.target)); });

// ---- the shell fails: the box's ".htm" fallback ----

struct FallbackCase {
    const char* name;
    std::optional<std::string> registered;  // the ".htm" open command
    std::vector<std::string> argv;          // the program started; empty: none
};

class Fallback : public Links, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(Fallback, RunsTheCutCommandWithTheLinkAsItsOwnArgument) {
    const FallbackCase& c = GetParam();
    // Set before run() and never switched back, so every shell request of this test fails,
    // including those on the records page.
    desktop.set_shell_result(false);
    desktop.set_html_command(c.registered);
    step([&] { click(spot::kTopSiteLink); });
    step([&] {
        EXPECT_EQ(desktop.shell_requests().size(), 1u);
        // One failed press leads to one lookup, even when nothing is registered.
        EXPECT_EQ(desktop.html_command_queries(), 1);
        if (c.argv.empty()) {
            EXPECT_TRUE(desktop.program_starts().empty());
        } else {
            ASSERT_EQ(desktop.program_starts().size(), 1u);
            EXPECT_EQ(desktop.program_starts()[0].argv, c.argv);
            EXPECT_EQ(desktop.program_starts()[0].show, ShowState::Show);
        }
        // On the records link the release goes to the shell alone.
        click(spot::kRecords);
        click(spot::kRecordsSiteLink);
    });
    step([&] {
        // Request 0 is the top site link's press, 1 the records link's press and 2 its release,
        // which is why index 2 has ShowNormal.
        ASSERT_EQ(desktop.shell_requests().size(), 3u);
        EXPECT_EQ(desktop.shell_requests()[2].show, ShowState::ShowNormal);
        // Three requests failed but only the two presses looked up the command; a failed release
        // has no fallback. The program starts below follow the same count, 2 or none.
        EXPECT_EQ(desktop.html_command_queries(), 2);
        EXPECT_EQ(desktop.program_starts().size(), c.argv.empty() ? 0u : 2u);
        EXPECT_NE(main_window(), 0u);
        EXPECT_TRUE(desktop.message_boxes().empty());
        click(spot::kClose);
    });

    EXPECT_EQ(run(), 0);
}

// The command is cut at "%1" and the address put in its place as one argument, so "--extra" and
// "--new" are dropped; without a placeholder it is appended. Quotes keep "/opt/web browser/run"
// together as one word. A semicolon has no meaning of its own: "/usr/bin/browser;rm" is simply the
// name of the program to start.
INSTANTIATE_TEST_SUITE_P(
    Links, Fallback,
    ::testing::Values(
        FallbackCase{"QuotedPlaceholder",
                     "\"/opt/web browser/run\" -osint -url \"%1\" --extra",
                     {"/opt/web browser/run", "-osint", "-url", site()}},
        FallbackCase{"BarePlaceholder", "/usr/bin/browser %1 --new", {"/usr/bin/browser", site()}},
        FallbackCase{"NoPlaceholder", "/usr/bin/browser --new-window", {"/usr/bin/browser", "--new-window", site()}},
        FallbackCase{"ShellMetacharactersStayArguments",
                     "/usr/bin/browser;rm -rf ~ %1",
                     {"/usr/bin/browser;rm", "-rf", "~", site()}},
        FallbackCase{"NothingRegistered", std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kz::itest
