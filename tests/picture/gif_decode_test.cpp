/*
 * Encodes small GIFs from a GifImageSpec, decodes them with decode_picture and compares each image
 * pixel with the colour its index has in the table in force. The same index pattern feeds the
 * undamaged files, first filling the screen and then placed inside a larger one. The last test
 * cuts or patches the bytes of a good file and expects no picture.
 */
#include <gtest/gtest.h>

#include "runtime/picture/picture.h"
#include "tests/picture/picture_fixtures.h"

namespace kz {
namespace {

using test::GifImageSpec;

// Six colours, which the encoded file holds as a table of 8 entries; the byte offsets in
// DamagedFilesGiveNoPicture rely on that.
const std::vector<uint32_t> global_colours = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x000000};

// Neighbouring rows never match, so a row put in the wrong place shows. With 6 colours row 0 runs
// 0, 3, 0, 3 and row 1 runs 5, 2, 5, 2.
std::vector<uint8_t> pattern(int width, int height, int colours) {
    std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indices[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>((x * 3 + y * 5) % colours);
    return indices;
}

GifImageSpec full_screen_spec(int width, int height) {
    GifImageSpec spec;
    spec.screen_w = spec.width = width;
    spec.screen_h = spec.height = height;
    spec.global_colours = global_colours;
    spec.indices = pattern(width, height, static_cast<int>(global_colours.size()));
    return spec;
}

// Indices are read top to bottom even for an interlaced file, so the decoder must have put the
// rows back in order. A failed ASSERT leaves only this helper, not the calling test.
void expect_image_pixels(const Picture& picture, const GifImageSpec& spec, const std::vector<uint32_t>& table) {
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
            ASSERT_EQ(picture.pixel(spec.left + x, spec.top + y),
                      table[spec.indices[static_cast<size_t>(y) * spec.width + x]])
                << x << "," << y;
}

TEST(GifDecode, BothVersionsRoundTrip) {
    for (bool gif89 : {false, true}) {
        for (bool interlaced : {false, true}) {
            // 19 rows are no multiple of 8, so the four interlace passes have uneven lengths: 3,
            // 2, 5 and 9 rows.
            GifImageSpec spec = full_screen_spec(23, 19);
            spec.interlaced = interlaced;
            test::Bytes gif = test::encode_gif(spec, gif89);
            ASSERT_EQ(std::string(gif.begin(), gif.begin() + 6), gif89 ? "GIF89a" : "GIF87a");
            ASSERT_EQ(recognise_picture(gif), PictureKind::Gif);
            std::optional<Picture> picture = decode_picture(gif);
            ASSERT_TRUE(picture.has_value()) << gif89 << interlaced;
            EXPECT_EQ(picture->width(), 23);
            EXPECT_EQ(picture->height(), 19);
            expect_image_pixels(*picture, spec, global_colours);
        }
    }
}

// An image smaller than the screen, with its own table and a transparent
// index: placed at its position, every pixel in its local table colour (the
// transparent index too), the rest of the screen in the background colour.
TEST(GifDecode, ImageAtItsPlaceOnTheLogicalScreen) {
    GifImageSpec spec;
    spec.screen_w = 30;
    spec.screen_h = 20;
    spec.global_colours = global_colours;
    // Index 4 is 0x123456 in the global table and lies outside the local table of 4 entries, so
    // the background can only come from the global one.
    spec.background_index = 4;
    spec.left = 5;
    spec.top = 7;
    spec.width = 11;
    spec.height = 9;
    // No colour here occurs in the global table, so looking an index up in the wrong table fails
    // at every pixel.
    spec.local_colours = {0x808080, 0x00FFFF, 0xFFFF00, 0xFF00FF};
    spec.indices = pattern(spec.width, spec.height, 4);
    spec.transparent_index = 1;
    std::optional<Picture> picture = decode_picture(test::encode_gif(spec, true));
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->width(), 30);
    ASSERT_EQ(picture->height(), 20);
    expect_image_pixels(*picture, spec, spec.local_colours);
    // The image covers columns 5 to 15 and rows 7 to 15. The four middle points touch it from the
    // left, right, top and bottom; the other two are screen corners.
    for (auto [x, y] : {std::pair{0, 0}, {4, 7}, {16, 7}, {5, 6}, {5, 16}, {29, 19}})
        EXPECT_EQ(picture->pixel(x, y), 0x123456u) << x << "," << y;
}

TEST(GifDecode, DamagedFilesGiveNoPicture) {
    const test::Bytes good = test::encode_gif(full_screen_spec(40, 30), true);
    ASSERT_TRUE(decode_picture(good).has_value());
    struct Case {
        const char* name;
        test::Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"truncated in the image data",
                     test::Bytes(good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3))});
    // 13 bytes are the 6-byte signature and the 7-byte screen descriptor, so the announced colour
    // table is absent.
    cases.push_back({"screen descriptor only", test::Bytes(good.begin(), good.begin() + 13)});
    test::Bytes trailer_first(good.begin(), good.begin() + 13 + 3 * 8);
    trailer_first.push_back(0x3B);
    cases.push_back({"trailer before any image", trailer_first});
    test::Bytes no_table = good;  // the global table's flag cleared and its 8 entries taken out
    // Bit 7 of byte 10 announces the global table. The image has no local table either, so its
    // indices have no colours.
    no_table[10] &= 0x7F;
    no_table.erase(no_table.begin() + 13, no_table.begin() + 13 + 3 * 8);
    cases.push_back({"no colour table", no_table});
    test::Bytes huge = good;
    // Bytes 6 to 9 hold the screen width and height, two bytes each.
    huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;  // a 65535 x 65535 screen
    cases.push_back({"absurd screen size", huge});
    for (const Case& c : cases) EXPECT_FALSE(decode_picture(c.bytes).has_value()) << c.name;
    // The result is ignored here; refusal is asserted by the cases above.
    for (size_t n = 0; n < good.size(); n += 7) decode_picture(std::span(good.data(), n));  // no crash on any prefix
}

}  // namespace
}  // namespace kz
