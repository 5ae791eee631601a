// The three galleries stepped with the previous and next labels: the banners
// each page shows, the ends without wrap-around, the hidden fifteenth hero
// button, the scaled banners and the records page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "blueprint/identifiers.h"
#include "runtime/core/colour.h"
#include "tests/integration/program_run.h"

namespace kz::itest {
namespace {

using gallery::Gallery;

const char* name_of(Gallery g) {
    switch (g) {
        case Gallery::Hero:
            return "Hero";
        case Gallery::Skin:
            return "Skin";
        case Gallery::Other:
            break;
    }
    return "Other";
}

int channel_distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return d;
}

// The banner resampled at box point (x, y) of a placement, bilinearly
// between the four nearest source pixels (pixel centres mapped onto pixel
// centres, edges repeated), as a reference for scaled drawing.
uint32_t resampled(const Banner& b, const Rect& placed, int x, int y) {
    auto clamp = [](int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; };
    double fx = (x - placed.x + 0.5) * b.width / placed.w - 0.5;
    double fy = (y - placed.y + 0.5) * b.height / placed.h - 0.5;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    double ax = fx - x0, ay = fy - y0;
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        auto c = [&](int sx, int sy) {
            return static_cast<double>((b.at(clamp(sx, b.width - 1), clamp(sy, b.height - 1)) >> shift) & 0xFF);
        };
        double top = c(x0, y0) * (1 - ax) + c(x0 + 1, y0) * ax;
        double bottom = c(x0, y0 + 1) * (1 - ax) + c(x0 + 1, y0 + 1) * ax;
        out |= static_cast<uint32_t>(std::lround(top * (1 - ay) + bottom * ay)) << shift;
    }
    return out;
}

// Mean distance per pixel, over the part of `placed` (box coordinates) that
// the tab control shows, between the box and the resampled banner.
double mean_difference(const std::vector<uint32_t>& box, const Banner& b, const Rect& placed) {
    double sum = 0;
    size_t n = 0;
    for (int y = placed.y; y < placed.y + placed.h; ++y)
        for (int x = placed.x; x < placed.x + placed.w && x < 854; ++x) {
            sum += channel_distance(box[static_cast<size_t>(y) * 854 + static_cast<size_t>(x)],
                                    resampled(b, placed, x, y));
            ++n;
        }
    return n ? sum / static_cast<double>(n) : 1e9;
}

// Where a 862 x 169 banner lands in its box: stretched over the whole box in
// display mode 1 (hero, other), fitted at 856 x 167 from (3, 0) in mode 2 (skin).
Rect scaled_placement(Gallery g) { return g == Gallery::Skin ? Rect{3, 0, 856, 167} : Rect{0, 0, 862, 168}; }

// Filtering and rounding leave small differences; a wrong banner or a wrong
// placement is far off.
constexpr double kScaledTolerance = 4.0;

class Galleries : public ProgramRun {
protected:
    void expect_page(Gallery g, int32_t page) {
        EXPECT_EQ(counter(g), page) << name_of(g);
        for (int row = 1; row <= 3; ++row) {
            const Banner& b = decoded_banner(g, page, row);
            ASSERT_FALSE(b.rgb.empty()) << name_of(g) << " " << page << "." << row << " does not decode";
            std::vector<uint32_t> view = unscaled_view(b);
            if (!view.empty()) {
                EXPECT_EQ(differing(box_pixels(row), view), 0u) << name_of(g) << " " << page << "." << row;
            } else {
                EXPECT_LT(mean_difference(box_pixels(row), b, scaled_placement(g)), kScaledTolerance)
                    << name_of(g) << " " << page << "." << row;
            }
        }
    }
    std::vector<std::vector<uint32_t>> boxes() { return {box_pixels(1), box_pixels(2), box_pixels(3)}; }
    std::vector<int32_t> counters_with(Gallery g, int32_t page) {
        std::vector<int32_t> c{1, 1, 1};
        c[static_cast<size_t>(g)] = page;
        return c;
    }
    void expect_button_15_state(Gallery g, int32_t page) {
        uint32_t button = g == Gallery::Hero   ? ids::kHeroButton15
                          : g == Gallery::Skin ? ids::kSkinButtons[14]
                                               : ids::kOtherButtons[14];
        bool hidden = g == Gallery::Hero && page == 8;
        EXPECT_EQ(shown(button), !hidden) << name_of(g) << " page " << page;
    }
};

// ---- every gallery to its end and back ----

class EveryGallery : public Galleries, public ::testing::WithParamInterface<Gallery> {};

TEST_P(EveryGallery, StepsToItsLastPageAndBackWithoutWrapping) {
    const Gallery g = GetParam();
    const int32_t pages = gallery::page_count(g);
    std::vector<std::vector<uint32_t>> first, last;

    step([&] { click(gallery_label(g)); });
    step([&] {
        EXPECT_EQ(current_tab(), static_cast<int>(g));
        first = boxes();
        expect_page(g, 1);
    });
    for (int32_t p = 2; p <= pages; ++p) {
        step([&] { click(spot::kNext); });
        step([&, p] {
            expect_page(g, p);
            expect_button_15_state(g, p);
            EXPECT_EQ(counters(), counters_with(g, p));
        });
    }
    // Further nexts on the last page change nothing.
    step([&] {
        last = boxes();
        click(spot::kNext);
        click(spot::kNext);
    });
    step([&] {
        EXPECT_EQ(counters(), counters_with(g, pages));
        EXPECT_EQ(boxes(), last);
        expect_button_15_state(g, pages);
    });
    for (int32_t p = pages - 1; p >= 1; --p) {
        step([&] { click(spot::kPrevious); });
        step([&, p] {
            expect_page(g, p);
            expect_button_15_state(g, p);
            EXPECT_EQ(counters(), counters_with(g, p));
        });
    }
    // Back on page 1, byte for byte the first look; further previouses change nothing.
    step([&] {
        EXPECT_EQ(boxes(), first);
        click(spot::kPrevious);
        click(spot::kPrevious);
    });
    step([&] {
        EXPECT_EQ(counters(), (std::vector<int32_t>{1, 1, 1}));
        EXPECT_EQ(boxes(), first);
        click(spot::kClose);
    });

    EXPECT_EQ(run(), 0);
}

INSTANTIATE_TEST_SUITE_P(Galleries, EveryGallery, ::testing::Values(Gallery::Hero, Gallery::Skin, Gallery::Other),
                         [](const auto& info) { return std::string(name_of(info.param)); });

// ---- the fifteenth hero button ----

TEST_F(Galleries, HeroPageEightHidesButtonFifteenAcrossATabRoundTrip) {
    const Rect place15 = gallery_button_rect(15);
    const Rect place14 = gallery_button_rect(14);
    std::vector<uint32_t> face;

    step([&] {
        face = pixels(place14);
        EXPECT_EQ(pixels(place15), face) << "all hero buttons share one face";
        for (int i = 0; i < 7; ++i) click(spot::kNext);
    });
    step([&] {
        expect_page(Gallery::Hero, 8);
        EXPECT_FALSE(shown(ids::kHeroButton15));
        // The tab control's black page shows where the button was.
        EXPECT_EQ(pixels(place15), std::vector<uint32_t>(place15.w * place15.h, 0x000000u));
        EXPECT_EQ(pixels(place14), face);
        click(gallery_button(15));
    });
    step([&] {
        EXPECT_TRUE(other_windows().empty()) << "the hidden button opened the notice";
        EXPECT_EQ(observed().count(core_command::LoadWindow), 1);
        // Round trip over the skin gallery, which is stepped meanwhile.
        click(spot::kSkin);
        click(spot::kNext);
        click(spot::kHero);
    });
    step([&] {
        EXPECT_EQ(current_tab(), 0);
        EXPECT_EQ(counters(), (std::vector<int32_t>{8, 2, 1}));
        expect_page(Gallery::Hero, 8);
        EXPECT_FALSE(shown(ids::kHeroButton15));
        for (int n = 1; n <= 14; ++n) EXPECT_TRUE(shown(ids::kHeroButtons[n - 1])) << n;
        EXPECT_EQ(pixels(place15), std::vector<uint32_t>(place15.w * place15.h, 0x000000u));
        click(spot::kNext);  // nothing on the last page
    });
    step([&] {
        EXPECT_FALSE(shown(ids::kHeroButton15));
        EXPECT_EQ(counter(Gallery::Hero), 8);
        click(spot::kPrevious);
    });
    step([&] {
        expect_page(Gallery::Hero, 7);
        EXPECT_TRUE(shown(ids::kHeroButton15));
        EXPECT_EQ(pixels(place15), face);
        click(spot::kNext);
    });
    step([&] {
        EXPECT_FALSE(shown(ids::kHeroButton15));
        EXPECT_EQ(counters(), (std::vector<int32_t>{8, 2, 1}));
        click(spot::kClose);
    });

    EXPECT_EQ(run(), 0);
}

// ---- banners that do not fit their box exactly ----

struct ScaledCase {
    Gallery gallery;
    int32_t page;
    int row;
};

class ScaledBanner : public Galleries, public ::testing::WithParamInterface<ScaledCase> {};

TEST_P(ScaledBanner, IsDrawnAtItsPlacementWithTheBoxColourAround) {
    const ScaledCase c = GetParam();
    step([&] {
        click(gallery_label(c.gallery));
        for (int32_t p = 1; p < c.page; ++p) click(spot::kNext);
    });
    step([&] {
        const Banner& b = decoded_banner(c.gallery, c.page, c.row);
        ASSERT_EQ(b.width, 862);
        ASSERT_EQ(b.height, 169);
        std::vector<uint32_t> box = box_pixels(c.row);
        Rect placed = scaled_placement(c.gallery);
        EXPECT_LT(mean_difference(box, b, placed), kScaledTolerance);
        // The box's own colour wherever the picture is not: the left columns
        // and the bottom row in fit mode, nowhere when stretched.
        size_t face = 0, expected_face = 0;
        for (int y = 0; y < 168; ++y)
            for (int x = 0; x < 854; ++x) {
                bool outside = !placed.contains(x, y);
                expected_face += outside;
                if (outside) face += box[static_cast<size_t>(y) * 854 + static_cast<size_t>(x)] == core::kButtonFaceRgb;
            }
        EXPECT_EQ(face, expected_face);
        EXPECT_EQ(expected_face, c.gallery == Gallery::Skin ? size_t{3 * 167 + 854} : size_t{0});
        // The picture's own last row is the box's last painted row: squeezed
        // or scaled, not cut off.
        const int last = placed.y + placed.h - 1;
        int to_last = 0, to_cut = 0;
        for (int x = placed.x; x < 854; ++x) {
            int sx = (x - placed.x) * b.width / placed.w;
            to_last += channel_distance(box[static_cast<size_t>(last) * 854 + static_cast<size_t>(x)], b.at(sx, 168));
            to_cut += channel_distance(box[static_cast<size_t>(last) * 854 + static_cast<size_t>(x)], b.at(sx, last));
        }
        if (to_last != to_cut) {
            EXPECT_LT(to_last, to_cut) << "the banner's bottom row is cut off";
        }
        click(spot::kClose);
    });

    EXPECT_EQ(run(), 0);
}

INSTANTIATE_TEST_SUITE_P(Galleries, ScaledBanner,
                         ::testing::Values(ScaledCase{Gallery::Hero, 5, 1}, ScaledCase{Gallery::Skin, 13, 2}),
                         [](const auto& info) { return std::string(name_of(info.param.gallery)); });

// ---- double click on next, records page ----

TEST_F(Galleries, DoubleClickOnNextStepsTwoPagesButNotPastTheEnd) {
    step([&] { double_click(spot::kNext); });
    step([&] {
        expect_page(Gallery::Hero, 3);
        click(spot::kOther);
        click(spot::kNext);
    });
    step([&] {
        EXPECT_EQ(counters(), (std::vector<int32_t>{3, 1, 2}));
        double_click(spot::kNext);
    });
    step([&] {
        expect_page(Gallery::Other, 3);
        EXPECT_EQ(counters(), (std::vector<int32_t>{3, 1, 3}));
        click(spot::kClose);
    });

    EXPECT_EQ(run(), 0);
}

TEST_F(Galleries, RecordsPageShowsItsUnitsAndIgnoresPaging) {
    const Rect notice_text{127, 165, 624, 386};
    const Rect site_link{263, 624, 352, 24};
    std::vector<uint32_t> whole;

    step([&] {
        click(spot::kNext);  // hero on page 2, so the counters differ from the start
        click(spot::kRecords);
    });
    step([&] {
        EXPECT_EQ(current_tab(), 3);
        EXPECT_TRUE(shown(ids::kNoticeTextLabel));
        EXPECT_TRUE(shown(ids::kRecordsSiteLink));
        for (uint32_t box : ids::kHeroBoxes) EXPECT_FALSE(shown(box));
        for (uint32_t button : ids::kHeroButtons) EXPECT_FALSE(shown(button));
        // Grey text on the black page; red caption on the black link box.
        size_t text = 0, red = 0;
        for (uint32_t p : pixels(notice_text)) text += p != 0;
        for (uint32_t p : pixels(site_link)) red += ((p >> 16) & 0xFF) > 160 && ((p >> 8) & 0xFF) < 80;
        EXPECT_GT(text, 500u) << "no notice text";
        EXPECT_GT(red, 20u) << "no red link caption";
        whole = pixels({0, 0, 880, 720});
        click(spot::kNext);
        click(spot::kPrevious);
        click(spot::kPrevious);
        click(spot::kNext);
    });
    step([&] {
        EXPECT_EQ(counters(), (std::vector<int32_t>{2, 1, 1}));
        EXPECT_EQ(current_tab(), 3);
        EXPECT_EQ(differing(pixels({0, 0, 880, 720}), whole), 0u);
        click(spot::kSkin);
    });
    step([&] {
        EXPECT_FALSE(shown(ids::kNoticeTextLabel));
        EXPECT_FALSE(shown(ids::kRecordsSiteLink));
        for (uint32_t box : ids::kSkinBoxes) EXPECT_TRUE(shown(box));
        click(spot::kHero);
    });
    step([&] {
        expect_page(Gallery::Hero, 2);
        EXPECT_FALSE(shown(ids::kNoticeTextLabel));
        click(spot::kClose);
    });

    EXPECT_EQ(run(), 0);
}

}  // namespace
}  // namespace kz::itest
