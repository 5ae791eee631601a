// Every routine of the program against the recording entry table: the exact
// calls it makes, in order, and nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/program.h"
#include "gallery/page_counters.h"
#include "tests/program/expected_calls.h"

namespace kz::test {
namespace {

using app::HandlerIndex;

// Runs a handler the way the runtime does: through the handler table.
std::function<void()> via_table(HandlerIndex index) {
    // The index is captured by value and the table is read only when the case runs, so a case can
    // be built and copied freely beforehand.
    return [index] {
        const HandlerRoutine& h = app::handler_table[static_cast<unsigned>(index)];
        // ASSERT macros leave only this lambda when they fail. The calling test carries on and
        // compares the recorded calls, so a bad table entry can show up as two failures.
        ASSERT_EQ(h.with_result, nullptr);
        // Comparing the two null tests works as an exclusive or: an entry with both routines set
        // fails just as one with neither does.
        ASSERT_NE(h.no_args == nullptr, h.mouse == nullptr) << "exactly one routine per entry";
        if (h.no_args) {
            h.no_args();
        } else {
            h.mouse(17, 4, 1 | 2 | 4);  // arguments the handlers must not look at
        }
    };
}

// The name becomes the test's suffix, so it must be unique and made of letters, digits and
// underscores. An empty expected list means that the routine may make no runtime call at all.
struct RoutineCase {
    std::string name;
    std::function<void()> run;
    std::vector<RecordedCall> expected;
};

void PrintTo(const RoutineCase& c, std::ostream* os) { *os << c.name; }

RecordedCall open_chat() { return library_call(4, 0, {text_at(constants::kChatAddress)}); }
RecordedCall open_site() { return library_call(4, 0, {text_at(constants::kSiteAddress)}); }
// The page number travels in the low word and the high word stays 0. Pages count from 0, so the
// hero tab is 0 and the records tab is 3.
RecordedCall set_tab(uint32_t page) { return set_property(kMainWindow, kTabControl, 12, -1, page, 0); }
// The last argument is logical 1 here, where start_routine passes logical 0 for the main window.
RecordedCall open_notice() {
    return core_call(0, {window_ref(kNoticeWindow, kNoticeWindowUnit), omitted(), logical(1)});
}

// Table handlers go through via_table, while the remaining routines are called directly.
// open_service_chat appears by itself and behind two labels, and the three cases must yield the
// same single call.
std::vector<RoutineCase> routine_cases() {
    std::vector<RoutineCase> cases = {
        {"init_globals", app::init_globals, {}},
        {"free_globals", app::free_globals, {}},
        {"start_routine",
         [] { EXPECT_EQ(app::start_routine(), 0); },
         {core_call(0, {window_ref(kMainWindow, kMainWindowUnit), omitted(), logical(0)})}},
        {"main_window_created",
         via_table(HandlerIndex::main_window_created),
         {core_call(2,
                    {window_ref(kMainWindow, kMainWindowUnit), byte_array_at(constants::kShapePicture), omitted()})}},
        {"show_hero_tab", via_table(HandlerIndex::show_hero_tab), {set_tab(0)}},
        {"show_skin_tab", via_table(HandlerIndex::show_skin_tab), {set_tab(1)}},
        {"show_other_tab", via_table(HandlerIndex::show_other_tab), {set_tab(2)}},
        {"show_records_tab", via_table(HandlerIndex::show_records_tab), {set_tab(3)}},
        {"minimize_label_released",
         via_table(HandlerIndex::minimize_label_released),
         {set_property(kMainWindow, kMainWindowUnit, 18, -1, 2, 0)}},
        {"close_label_released",
         via_table(HandlerIndex::close_label_released),
         {core_call(1, {window_ref(kMainWindow, kMainWindowUnit), omitted()})}},
        {"open_service_chat", app::open_service_chat, {open_chat()}},
        {"service_link_released", via_table(HandlerIndex::service_link_released), {open_chat()}},
        {"contact_label_released", via_table(HandlerIndex::contact_label_released), {open_chat()}},
        {"site_link_released", via_table(HandlerIndex::site_link_released), {open_site()}},
        {"ok_label_released",
         via_table(HandlerIndex::ok_label_released),
         {core_call(1, {window_ref(kNoticeWindow, kNoticeWindowUnit), omitted()})}},
    };
    // This relies on the fifteen hero_get handlers having consecutive numbers in HandlerIndex: n =
    // 1 gives first and n = 15 gives first + 14. Inserting another handler between them would make
    // these cases run the wrong routine.
    const unsigned first = static_cast<unsigned>(HandlerIndex::hero_get_1_clicked);
    for (unsigned n = 1; n <= 15; ++n) {
        cases.push_back({"hero_get_" + std::to_string(n) + "_clicked",
                         via_table(static_cast<HandlerIndex>(first + n - 1)),
                         {open_notice()}});
    }
    return cases;
}

class RoutineCalls : public testing::TestWithParam<RoutineCase> {
protected:
    // The page counters outlive a single test, so they are reset here to keep a case from
    // depending on what ran before it.
    void SetUp() override { gallery::reset_page_counters(); }
    RecordingRuntime m_runtime;
};

TEST_P(RoutineCalls, MakesExactlyItsCallsInOrder) {
    GetParam().run();
    // Whole vectors are compared, so a missing, extra or reordered call fails as surely as a wrong
    // argument.
    EXPECT_EQ(m_runtime.calls(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Program, RoutineCalls, testing::ValuesIn(routine_cases()),
                         [](const testing::TestParamInfo<RoutineCase>& info) { return info.param.name; });

TEST(ProgramEntry, StartsRuntimeRegistersCleanupLoadsMainWindowThenRunsLoop) {
    RecordingRuntime runtime;
    EXPECT_EQ(app::program_entry(), 0);
    // The cleanup routine is handed over as an integer, so the expected argument is the function's
    // address widened to 64 bits.
    const uint64_t cleanup = reinterpret_cast<uintptr_t>(&app::free_globals);
    std::vector<RecordedCall> expected = {
        service_call(6, 0),
        service_call(3, cleanup),
        core_call(0, {window_ref(kMainWindow, kMainWindowUnit), omitted(), logical(0)}),
        run_loop_call(),
    };
    EXPECT_EQ(runtime.calls(), expected);
}

TEST(MainWindowCreated, SetsTheCountersToOneAfterTheShape) {
    RecordingRuntime runtime;
    gallery::reset_page_counters();
    std::vector<int32_t> counters_at_shape;
    // The hook runs while the recorded call is still under way, so it sees the counters as they
    // stand at that moment. Three zeros show that the shape call comes before the counters are
    // set, and that no second call was made, as that would add three more entries.
    runtime.on_call = [&](const RecordedCall&) {
        for (auto g : gallery::kGalleries) counters_at_shape.push_back(gallery::page_counter(g));
    };
    app::main_window_created();
    EXPECT_EQ(counters_at_shape, (std::vector<int32_t>{0, 0, 0}));
    for (auto g : gallery::kGalleries) EXPECT_EQ(gallery::page_counter(g), 1);
}

TEST(MainWindowCreated, ResetsSteppedCountersToOne) {
    RecordingRuntime runtime;
    // Starting from 8, -3 and 2 tells a plain assignment of 1 apart from a step up or down, which
    // would leave the counters different from one another.
    gallery::page_counter(gallery::Gallery::Hero) = 8;
    gallery::page_counter(gallery::Gallery::Skin) = -3;
    gallery::page_counter(gallery::Gallery::Other) = 2;
    app::main_window_created();
    for (auto g : gallery::kGalleries) EXPECT_EQ(gallery::page_counter(g), 1);
}

}  // namespace
}  // namespace kz::test
