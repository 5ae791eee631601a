/*
 * Checks the conversion of a picture into rectangles covering the pixels that differ from a given
 * transparent colour. Hand-painted cairo surfaces pin down the exact rectangles and their order,
 * and an irregular one is checked by counting how often each pixel is covered. GIFs written by
 * encode_gif then go two ways, through decode_picture and region_from_picture or directly through
 * region_from_picture_file, and both must give the same list.
 */
#include <gtest/gtest.h>

#include <functional>

#include "runtime/picture/picture.h"
#include "runtime/picture/picture_shape.h"
#include "tests/picture/picture_fixtures.h"

namespace kz {
namespace {

constexpr uint32_t white = 0xFFFFFF;

// Calls `colour` for every pixel and paints by writing to the surface memory. Rows are found
// through the stride, since cairo may pad them. The Picture returned takes over the surface.
Picture make_picture(int width, int height, const std::function<uint32_t(int, int)>& colour) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    uint8_t* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            // The unused top byte varies on purpose: only the colour counts.
            reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x] =
                colour(x, y) | ((x & 1) ? 0xFF000000u : 0u);
    // cairo has to be told about pixels changed behind its back before it uses the surface again.
    cairo_surface_mark_dirty(surface);
    return Picture(surface);
}

// Every seventh pixel is white and the rest are black. Only the truncation check at the end uses
// it.
test::GifImageSpec full_screen_gif() {
    test::GifImageSpec spec;
    spec.screen_w = spec.width = 40;
    spec.screen_h = spec.height = 30;
    spec.global_colours = {0x000000, white};
    spec.indices.resize(40 * 30);
    for (size_t i = 0; i < spec.indices.size(); ++i) spec.indices[i] = static_cast<uint8_t>(i % 7 == 0);
    return spec;
}

TEST(Region, PictureWithoutTransparentPixelsIsOneRectangle) {
    // The grey level is at most 92, or 0x5C5C5C, so no pixel can equal white.
    Picture picture =
        make_picture(880, 720, [](int x, int y) { return static_cast<uint32_t>((x * 7 + y) % 93) * 0x010101u; });
    EXPECT_EQ(region_from_picture(picture, white), (std::vector<Rect>{{0, 0, 880, 720}}));
}

TEST(Region, HolesSplitRowsIntoBands) {
    // 10 x 10 black with a white 3 x 3 hole at (4, 4) and a white top-right pixel.
    Picture picture = make_picture(10, 10, [](int x, int y) {
        bool hole = (x >= 4 && x < 7 && y >= 4 && y < 7) || (x == 9 && y == 0);
        return hole ? white : 0u;
    });
    // Neighbouring rows with the same spans share a band, and a change in the spans starts a new
    // one. Rows 0 and 1 differ in the last pixel, so they stay apart. The order is top to bottom,
    // then left to right.
    const std::vector<Rect> expected = {
        {0, 0, 9, 1},                 // row 0 without its last pixel
        {0, 1, 10, 3},                // rows 1 to 3
        {0, 4, 4, 3},  {7, 4, 3, 3},  // rows 4 to 6, either side of the hole
        {0, 7, 10, 3},                // rows 7 to 9
    };
    EXPECT_EQ(region_from_picture(picture, white), expected);
}

TEST(Region, OneChannelOffTheTransparentColourCounts) {
    // Pixels 1 and 2 each miss white by one step in a single channel. They must count as opaque
    // and join into one rectangle although their colours differ.
    Picture picture = make_picture(4, 1, [](int x, int) { return x == 1 ? 0xFFFEFFu : x == 2 ? 0xFEFFFFu : white; });
    EXPECT_EQ(region_from_picture(picture, white), (std::vector<Rect>{{1, 0, 2, 1}}));
    EXPECT_TRUE(region_from_picture(make_picture(5, 3, [](int, int) { return white; }), white).empty());
    EXPECT_TRUE(region_from_picture(Picture(), white).empty());
}

// Over an irregular picture the rectangles cover each opaque pixel exactly
// once and no transparent pixel.
TEST(Region, CoversExactlyTheOpaquePixels) {
    auto colour = [](int x, int y) { return ((x * x + 3 * y) % 7 < 3 || (y > 20 && x < 9)) ? 0x20A040u : 0x0000FFu; };
    Picture picture = make_picture(37, 29, colour);
    // One counter for each pixel: a gap shows as 0 and an overlap as 2, so the check does not
    // depend on how the area is cut up.
    std::vector<int> cover(37 * 29, 0);
    for (const Rect& r : region_from_picture(picture, 0x0000FF))
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) ++cover[y * 37 + x];
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 37; ++x) ASSERT_EQ(cover[y * 37 + x], colour(x, y) != 0x0000FFu ? 1 : 0) << x << "," << y;
}

// The window shape's case: a GIF with no white pixel keeps the whole window.
TEST(Region, DecodedGifShapeWithoutWhiteIsTheWholeRectangle) {
    test::GifImageSpec spec;
    spec.screen_w = spec.width = 880;
    spec.screen_h = spec.height = 720;
    spec.global_colours.assign(32, 0x000000);
    // White stands in the table twice, and entry 24 is also the transparent index, yet no pixel
    // uses either entry. The region has to follow the pixels, not the table.
    spec.global_colours[0] = spec.global_colours[24] = white;
    for (int i = 8; i < 24; ++i) spec.global_colours[i] = static_cast<uint32_t>(6 + (i - 8) * 5) * 0x010101u;
    spec.transparent_index = 24;
    spec.indices.resize(880 * 720);
    // Multiples of 10 get 8 + i % 16, which is even and runs from 8 to 22, and all others get 7.
    // At i = 10 the index is 18, the grey 6 + 10 * 5 = 56.
    for (size_t i = 0; i < spec.indices.size(); ++i) spec.indices[i] = static_cast<uint8_t>(i % 10 ? 7 : 8 + i % 16);
    std::optional<Picture> shape = decode_picture(test::encode_gif(spec, true));
    ASSERT_TRUE(shape.has_value());
    EXPECT_EQ(region_from_picture(*shape, white), (std::vector<Rect>{{0, 0, 880, 720}}));
}

// A GIF's region is made from its colour rows without a surface; it must be
// the region of the decoded picture, whatever the image's place, tables,
// interlacing and transparent colour.
TEST(Region, FromGifFileEqualsTheDecodedPicturesRegion) {
    struct Case {
        const char* name;
        int left, top, width, height;
        bool local_table, interlaced;
        uint32_t transparent;
    };
    // 0x112233 is global entry 0, which is also the background index. 0x00FF00 is entry 0 of the
    // local table but entry 3 of the global one, so reading the wrong table would move the holes.
    const Case cases[] = {
        {"full screen", 0, 0, 40, 30, false, false, white},
        {"inside a larger screen", 5, 7, 20, 11, false, false, white},
        {"screen background transparent", 5, 7, 20, 11, false, false, 0x112233},
        {"local table, interlaced", 3, 0, 30, 30, true, true, 0x00FF00},
    };
    for (const Case& c : cases) {
        test::GifImageSpec spec;
        spec.screen_w = 40;
        spec.screen_h = 30;
        spec.global_colours = {0x112233, white, 0x000000, 0x00FF00};
        if (c.local_table) spec.local_colours = {0x00FF00, 0xFF0000, white, 0x0000FF};
        spec.left = c.left;
        spec.top = c.top;
        spec.width = c.width;
        spec.height = c.height;
        spec.interlaced = c.interlaced;
        // Index 1 is white in the global table and red in the local one, so in the last case the
        // GIF's transparent index and the colour asked for are different things.
        spec.transparent_index = 1;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                spec.indices.push_back(static_cast<uint8_t>((x * x + y * 3) % 11 < 4 ? 1 : (x + y) % 4));
        test::Bytes gif = test::encode_gif(spec, true);
        std::optional<Picture> decoded = decode_picture(gif);
        ASSERT_TRUE(decoded) << c.name;
        std::optional<std::vector<Rect>> region = region_from_picture_file(gif, c.transparent);
        ASSERT_TRUE(region) << c.name;
        // The expected region comes from the decoded picture, so this tests that the two paths
        // agree, not a fixed list.
        EXPECT_EQ(*region, region_from_picture(*decoded, c.transparent)) << c.name;
    }
    // A file cut in half and an empty one must give no value at all, which is distinct from an
    // empty region.
    test::Bytes cut = test::encode_gif(full_screen_gif(), true);
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(region_from_picture_file(cut, white));
    EXPECT_FALSE(region_from_picture_file({}, white));
}

}  // namespace
}  // namespace kz
