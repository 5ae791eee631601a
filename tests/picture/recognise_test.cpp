/*
 * Checks how pictures are told apart by their leading bytes and how a Picture holds its cairo
 * surface. Byte strings go through recognise_picture, and those it gives no kind must be refused
 * by decode_picture too. The second test follows one surface through a move construction and a
 * move assignment, reading size and pixels on the way.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/picture/picture.h"

namespace kz {
namespace {

using namespace std::literals;

std::vector<uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

TEST(RecognisePicture, KindComesFromTheFirstBytesAlone) {
    struct Case {
        std::string_view bytes;
        PictureKind kind;
    };
    // The sv suffix takes the length from the literal, so embedded zero bytes count. The second
    // entry is split in two because a hex escape would otherwise swallow the letters a to f.
    const Case cases[] = {
        {"\xFF\xD8\xFF\xE0\x00\x10"sv, PictureKind::Jpeg},
        {"\xFF\xD8"
         "abcdefgh"sv,
         PictureKind::Jpeg},  // only FF D8 matters
        {"GIF89a"sv, PictureKind::Gif},
        {"GIF87a\x10\x00"sv, PictureKind::Gif},
        {"GIF88a"sv, PictureKind::None},
        {"gif89a"sv, PictureKind::None},
        {"BM\x36\x00\x00\x00"sv, PictureKind::None},
        {"\xFF\xD9\xFF\xD8\x00\x00"sv, PictureKind::None},
        {"\x89PNG\r\n\x1a\n"sv, PictureKind::None},
        // Fewer than six bytes is no picture, whatever they begin with.
        {""sv, PictureKind::None},
        {"\xFF\xD8"sv, PictureKind::None},
        {"\xFF\xD8\xFF\xE0\x00"sv, PictureKind::None},
        {"GIF89"sv, PictureKind::None},
    };
    for (const Case& c : cases) {
        auto bytes = bytes_of(c.bytes);
        EXPECT_EQ(recognise_picture(bytes), c.kind) << testing::PrintToString(c.bytes);
        if (c.kind == PictureKind::None) {
            EXPECT_FALSE(decode_picture(bytes).has_value());
        }
    }
}

TEST(Picture, OwnsItsSurfaceAcrossMoves) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3, 2);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1.0, 0.0, 128 / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    Picture a(surface);
    // A count of 1 shows that Picture took over the creator's reference and added none.
    EXPECT_EQ(cairo_surface_get_reference_count(surface), 1u);
    Picture b(std::move(a));
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.width(), 0);
    EXPECT_EQ(a.pixel(0, 0), 0u);
    ASSERT_EQ(b.surface(), surface);
    EXPECT_EQ(b.width(), 3);
    EXPECT_EQ(b.height(), 2);
    // The paint of 1.0, 0.0 and 128/255 reads back as FF, 00 and 80.
    EXPECT_EQ(b.pixel(2, 1), 0xFF0080u);
    EXPECT_EQ(b.pixel(3, 0), 0u);  // outside
    EXPECT_EQ(b.pixel(-1, 0), 0u);
    Picture c;
    c = std::move(b);
    EXPECT_EQ(c.surface(), surface);
    EXPECT_TRUE(b.empty());
}

}  // namespace
}  // namespace kz
