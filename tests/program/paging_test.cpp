// next_page and previous_page against the recording entry table: how many
// times CurrentTab is read, which gallery acts, the guards on each counter,
// the three picture writes, the hero gallery's fifteenth button and the
// counter, which moves last.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/program.h"
#include "gallery/page_counters.h"
#include "tests/program/expected_calls.h"

namespace kz::test {
namespace {

using gallery::Gallery;
using gallery::page_counter;

enum class Step { Next, Previous };

void click(Step step) {
    if (step == Step::Next) {
        app::next_page(440, 10, 0);
    } else {
        app::previous_page(440, 10, 0);
    }
}

// Counters of the galleries that are not being stepped.
constexpr int32_t kOtherCounters[3] = {4, 9, 2};

// One click: the scripted readings and the counter k go in; the number of readings, whether the
// gallery steps and the button's new state are expected out.
struct PagingCase {
    std::string name;
    Step step;
    // When the click reads more often than the list is long, the last value repeats. {kOther} thus
    // reads 2, 2, 2: it differs from 0 and from 1, then matches the third comparison, which makes
    // three readings.
    std::vector<uint64_t> readings;  // CurrentTab, in turn
    G gallery;                       // the gallery whose counter is k
    int32_t k;
    int reads;         // CurrentTab readings expected
    bool acts;         // pictures and counter written
    // -1 means that no write to the button is expected, which differs from writing 0.
    int visible = -1;  // Visible of hero button 15 written with this value
};

// Found by GoogleTest through the argument's namespace; a failure then shows the case's name
// instead of the raw bytes of the struct.
void PrintTo(const PagingCase& c, std::ostream* os) { *os << c.name; }

// Tab numbers as CurrentTab returns them. kRecords has no gallery, so it fails the three
// comparisons and nothing is written.
constexpr uint64_t kHero = 0, kSkin = 1, kOther = 2, kRecords = 3;

// The comparisons run in the order hero 0, skin 1, other 2, with a fresh reading for each. In
// next_no_reading_matches_its_place the readings 5, 0, 1 meet 0, 1, 2 in turn, so no gallery acts
// although 0 and 1 are valid tabs. The high half case reads 0x0000000700000001 and still counts as
// tab 1, because just the low 32 bits are compared.
std::vector<PagingCase> paging_cases() {
    const auto N = Step::Next;
    const auto P = Step::Previous;
    return {
        // Which gallery: one reading per comparison, each compared as read.
        {"next_tab0_hero", N, {kHero}, G::Hero, 3, 1, true},
        {"next_tab1_skin", N, {kSkin}, G::Skin, 5, 2, true},
        {"next_tab2_other", N, {kOther}, G::Other, 2, 3, true},
        {"next_tab3_records", N, {kRecords}, G::Hero, 3, 3, false},
        {"next_tab4", N, {4}, G::Hero, 3, 3, false},
        {"next_tab_minus1", N, {0xFFFFFFFF}, G::Hero, 3, 3, false},
        {"next_tab1_high_half_ignored", N, {0x0000000700000001}, G::Skin, 5, 2, true},
        {"next_second_reading_decides", N, {9, kSkin}, G::Skin, 5, 2, true},
        {"next_third_reading_decides", N, {9, 9, kOther}, G::Other, 2, 3, true},
        {"next_no_reading_matches_its_place", N, {5, kHero, kSkin}, G::Hero, 3, 3, false},
        {"previous_tab0_hero", P, {kHero}, G::Hero, 3, 1, true},
        {"previous_tab1_skin", P, {kSkin}, G::Skin, 5, 2, true},
        {"previous_tab2_other", P, {kOther}, G::Other, 2, 3, true},
        {"previous_tab3_records", P, {kRecords}, G::Hero, 3, 3, false},
        {"previous_third_reading_decides", P, {9, 9, kOther}, G::Other, 3, 3, true},
        // next: acts on 1 to pages - 1.
        {"next_hero_min", N, {kHero}, G::Hero, INT_MIN, 1, false},
        {"next_hero_minus1", N, {kHero}, G::Hero, -1, 1, false},
        {"next_hero_0", N, {kHero}, G::Hero, 0, 1, false},
        {"next_hero_1", N, {kHero}, G::Hero, 1, 1, true},
        {"next_hero_6", N, {kHero}, G::Hero, 6, 1, true},
        {"next_hero_7_hides_button_15", N, {kHero}, G::Hero, 7, 1, true, 0},
        {"next_hero_8_last", N, {kHero}, G::Hero, 8, 1, false},
        {"next_hero_9", N, {kHero}, G::Hero, 9, 1, false},
        {"next_skin_minus1", N, {kSkin}, G::Skin, -1, 2, false},
        {"next_skin_0", N, {kSkin}, G::Skin, 0, 2, false},
        {"next_skin_1", N, {kSkin}, G::Skin, 1, 2, true},
        {"next_skin_7", N, {kSkin}, G::Skin, 7, 2, true},
        {"next_skin_16", N, {kSkin}, G::Skin, 16, 2, true},
        {"next_skin_17_last", N, {kSkin}, G::Skin, 17, 2, false},
        {"next_skin_18", N, {kSkin}, G::Skin, 18, 2, false},
        {"next_other_minus1", N, {kOther}, G::Other, -1, 3, false},
        {"next_other_0", N, {kOther}, G::Other, 0, 3, false},
        {"next_other_1", N, {kOther}, G::Other, 1, 3, true},
        {"next_other_2", N, {kOther}, G::Other, 2, 3, true},
        {"next_other_3_last", N, {kOther}, G::Other, 3, 3, false},
        {"next_other_4", N, {kOther}, G::Other, 4, 3, false},
        // previous: acts on 2 to pages.
        {"previous_hero_minus1", P, {kHero}, G::Hero, -1, 1, false},
        {"previous_hero_0", P, {kHero}, G::Hero, 0, 1, false},
        {"previous_hero_1_first", P, {kHero}, G::Hero, 1, 1, false},
        {"previous_hero_2", P, {kHero}, G::Hero, 2, 1, true},
        {"previous_hero_7", P, {kHero}, G::Hero, 7, 1, true},
        {"previous_hero_8_shows_button_15", P, {kHero}, G::Hero, 8, 1, true, 1},
        {"previous_hero_9", P, {kHero}, G::Hero, 9, 1, false},
        {"previous_hero_max", P, {kHero}, G::Hero, INT_MAX, 1, false},
        {"previous_skin_minus1", P, {kSkin}, G::Skin, -1, 2, false},
        {"previous_skin_0", P, {kSkin}, G::Skin, 0, 2, false},
        {"previous_skin_1_first", P, {kSkin}, G::Skin, 1, 2, false},
        {"previous_skin_2", P, {kSkin}, G::Skin, 2, 2, true},
        {"previous_skin_13", P, {kSkin}, G::Skin, 13, 2, true},
        {"previous_skin_17", P, {kSkin}, G::Skin, 17, 2, true},
        {"previous_skin_18", P, {kSkin}, G::Skin, 18, 2, false},
        {"previous_other_minus1", P, {kOther}, G::Other, -1, 3, false},
        {"previous_other_0", P, {kOther}, G::Other, 0, 3, false},
        {"previous_other_1_first", P, {kOther}, G::Other, 1, 3, false},
        {"previous_other_2", P, {kOther}, G::Other, 2, 3, true},
        {"previous_other_3", P, {kOther}, G::Other, 3, 3, true},
        {"previous_other_4", P, {kOther}, G::Other, 4, 3, false},
    };
}

// The cast relies on G and Gallery numbering the galleries alike.
int32_t counter_of(G g) { return page_counter(static_cast<Gallery>(g)); }

class Paging : public testing::TestWithParam<PagingCase> {
protected:
    // The counters outlive a test, so they are set anew each time. 4, 9 and 2 are pages from which
    // their galleries can step both ways, so a click that moved the wrong gallery would show in
    // the final counters.
    void SetUp() override {
        for (int g = 0; g < 3; ++g) page_counter(static_cast<Gallery>(g)) = kOtherCounters[g];
    }
    // Built before SetUp and destroyed after the test body, so the entry table is in place for the
    // click. Two of these cannot be alive together.
    RecordingRuntime m_runtime;
};

TEST_P(Paging, ReadsTheTabAndStepsOnlyInRange) {
    const PagingCase& c = GetParam();
    // Replaces the value SetUp gave this gallery; the other two keep theirs.
    page_counter(static_cast<Gallery>(c.gallery)) = c.k;
    m_runtime.script_readings(c.readings);

    click(c.step);

    // The readings come first in the expected calls, and they are made even when the gallery then
    // refuses to step.
    std::vector<RecordedCall> expected(c.reads, tab_reading());
    int32_t final_counters[3] = {kOtherCounters[0], kOtherCounters[1], kOtherCounters[2]};
    final_counters[static_cast<int>(c.gallery)] = c.k;
    if (c.acts) {
        // The new page picks the banners: hero at 7 with Next gives page 8, so the rows come from
        // page 8 and the counter ends at 8.
        const int32_t page = c.step == Step::Next ? c.k + 1 : c.k - 1;
        for (int row = 1; row <= 3; ++row) expected.push_back(picture_write(c.gallery, page, row));
        // Hero button 15 follows the pictures, and the comparison below depends on this order.
        if (c.visible >= 0) expected.push_back(button_15_visible(static_cast<uint32_t>(c.visible)));
        final_counters[static_cast<int>(c.gallery)] = page;
    }
    // The complete sequence is compared, so an additional, missing or reordered call fails as
    // surely as a wrong argument.
    EXPECT_EQ(m_runtime.calls(), expected);
    for (int g = 0; g < 3; ++g) EXPECT_EQ(counter_of(static_cast<G>(g)), final_counters[g]) << "gallery " << g;
}

// GoogleTest accepts letters, digits and underscores in these names and needs them to be unique,
// which binds the names in the table.
INSTANTIATE_TEST_SUITE_P(Program, Paging, testing::ValuesIn(paging_cases()),
                         [](const testing::TestParamInfo<PagingCase>& info) { return info.param.name; });

// Every gallery walked from page 1 to its end and back: each step writes the
// banners of exactly the next page, a click past either end writes nothing.
class PagingWalk : public testing::TestWithParam<G> {
protected:
    RecordingRuntime m_runtime;
};

// The calls of one click that steps: the tab readings, the three rows of the page arrived at, then
// the button unless visible is negative.
std::vector<RecordedCall> step_calls(G g, int32_t to_page, int reads, int visible) {
    std::vector<RecordedCall> calls(reads, tab_reading());
    for (int row = 1; row <= 3; ++row) calls.push_back(picture_write(g, to_page, row));
    if (visible >= 0) calls.push_back(button_15_visible(static_cast<uint32_t>(visible)));
    return calls;
}

TEST_P(PagingWalk, ToTheLastPageAndBackWithoutWrapping) {
    const G g = GetParam();
    const int gi = static_cast<int>(g);
    const int32_t last = kPages[gi];
    // The gallery's place in the comparisons fixes the readings per click: hero 1, skin 2, other
    // 3.
    const int reads = gi + 1;
    // The reset leaves the other counters at 0, as the end of the test checks. This gallery then
    // starts at 1, because a counter of 0 does not step.
    gallery::reset_page_counters();
    page_counter(static_cast<Gallery>(g)) = 1;
    // Scripted once for the whole walk, since the last reading keeps repeating.
    m_runtime.script_readings({static_cast<uint64_t>(gi)});

    std::vector<RecordedCall> expected;
    auto append = [&](std::vector<RecordedCall> calls) { expected.insert(expected.end(), calls.begin(), calls.end()); };
    // For skin this is 16 clicks of 2 readings and 3 writes, 80 calls, before the click past the
    // end adds 2 readings. Hero hides its button on arriving at page 8.
    for (int32_t page = 2; page <= last; ++page) {
        click(Step::Next);
        append(step_calls(g, page, reads, g == G::Hero && page == 8 ? 0 : -1));
    }
    // On the last page a click still reads the tab but must neither write nor wrap round to page
    // 1.
    click(Step::Next);
    append(std::vector<RecordedCall>(reads, tab_reading()));
    EXPECT_EQ(counter_of(g), last);

    // Hero shows its button again on arriving at page 7, the mirror of hiding it at 8.
    for (int32_t page = last - 1; page >= 1; --page) {
        click(Step::Previous);
        append(step_calls(g, page, reads, g == G::Hero && page == 7 ? 1 : -1));
    }
    click(Step::Previous);
    append(std::vector<RecordedCall>(reads, tab_reading()));
    EXPECT_EQ(counter_of(g), 1);

    EXPECT_EQ(m_runtime.calls(), expected);
    // The galleries that were not walked must still hold the 0 from the reset.
    for (int other = 0; other < 3; ++other) {
        if (other != gi) {
            EXPECT_EQ(counter_of(static_cast<G>(other)), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Program, PagingWalk, testing::Values(G::Hero, G::Skin, G::Other), [](const testing::TestParamInfo<G>& info) {
        return std::string(info.param == G::Hero ? "hero" : info.param == G::Skin ? "skin" : "other");
    });

// The fifteenth hero button changes after the three pictures and while the
// counter still names the old page: the counter is written last.
TEST(PagingHeroButton15, WrittenAfterPicturesAndBeforeTheCounter) {
    struct Turn {
        Step step;
        int32_t from;
        uint32_t visible;
    };
    // The two clicks that touch the button: 7 to 8 hides it with 0, and 8 to 7 shows it with 1.
    for (Turn turn : {Turn{Step::Next, 7, 0}, Turn{Step::Previous, 8, 1}}) {
        // Made inside the loop so that each turn starts with no recorded calls; the previous one
        // is gone before the next is built, as its constructor demands.
        RecordingRuntime runtime;
        page_counter(Gallery::Hero) = turn.from;
        runtime.script_readings({kHero});
        std::vector<int32_t> counter_at_call;
        // Runs during the program's call, so it samples the counter at that moment and not after
        // the click has finished.
        runtime.on_call = [&](const RecordedCall&) { counter_at_call.push_back(page_counter(Gallery::Hero)); };

        click(turn.step);

        // One tab reading, three pictures and the button, which is therefore at index 4.
        ASSERT_EQ(runtime.calls().size(), 5u);
        EXPECT_EQ(runtime.calls()[4], button_15_visible(turn.visible));
        // Five samples of the old page: had the counter moved before the button write, the last
        // sample would already be the new page.
        EXPECT_EQ(counter_at_call, std::vector<int32_t>(5, turn.from));
        EXPECT_EQ(page_counter(Gallery::Hero), turn.step == Step::Next ? 8 : 7);
    }
}

}  // namespace
}  // namespace kz::test
