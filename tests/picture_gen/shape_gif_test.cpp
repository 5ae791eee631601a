// The shape picture read block by block from the file, then decoded with
// giflib and compared with the main background it copies.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "runtime/templates/little_endian.h"
#include "tests/picture_gen/picture_files.h"

namespace kz::test {
namespace {

// Checks the shape GIF in two ways. The first two tests read the raw bytes: header and colour
// table at fixed offsets, then the chain of blocks up to the trailer. The last one lets giflib
// decode the file from memory through read_from and compares each pixel index with the table
// colour nearest to the same pixel of the main background. colour_table supplies the colours to
// both the header test and the pixel test.
struct ColourEntry {
    int r, g, b;
};

std::vector<ColourEntry> colour_table(const std::vector<uint8_t>& gif) {
    std::vector<ColourEntry> t;
    // The table starts at byte 13, after the 6-byte signature and the 7-byte screen descriptor,
    // and its 32 entries of 3 bytes end at byte 108. The caller's data must reach that far.
    for (int i = 0; i < 32; ++i) t.push_back({gif[13 + 3 * i], gif[14 + 3 * i], gif[15 + 3 * i]});
    return t;
}

TEST(ShapeGif, HeaderScreenAndColourTable) {
    std::vector<uint8_t> gif = read_picture_file("shape.gif");
    ASSERT_GT(gif.size(), 13u + 96u);
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
    EXPECT_EQ(get_le(gif, 6, 2), 880u);
    EXPECT_EQ(get_le(gif, 8, 2), 720u);
    EXPECT_EQ(gif[10], 0x80 | 4 << 4 | 4) << "global table, 5-bit colour resolution, not sorted, 32 entries";
    EXPECT_EQ(gif[11], 0) << "background index";
    EXPECT_EQ(gif[12], 0) << "aspect";
    std::vector<ColourEntry> t = colour_table(gif);
    auto is = [](ColourEntry e, int r, int g, int b) { return e.r == r && e.g == g && e.b == b; };
    EXPECT_TRUE(is(t[0], 255, 255, 255));
    EXPECT_TRUE(is(t[24], 255, 255, 255));
    const ColourEntry named[] = {{255, 255, 0}, {255, 0, 255}, {255, 0, 0}, {0, 255, 255}, {0, 255, 0}, {0, 0, 255}};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(is(t[1 + i], named[i].r, named[i].g, named[i].b)) << i + 1;
    EXPECT_TRUE(is(t[7], 0, 0, 0));
    EXPECT_TRUE(is(t[8], 6, 6, 6));
    EXPECT_TRUE(is(t[23], 92, 89, 89));
    // Starts at 9 because each entry is compared with the one before it, and 8 is the first grey.
    for (int i = 9; i <= 23; ++i) {
        EXPECT_LE(std::max({t[i].r, t[i].g, t[i].b}) - std::min({t[i].r, t[i].g, t[i].b}), 3) << "grey " << i;
        EXPECT_GT(t[i].r + t[i].g + t[i].b, t[i - 1].r + t[i - 1].g + t[i - 1].b) << "rising " << i;
    }
    for (int i = 25; i < 32; ++i) EXPECT_TRUE(is(t[i], 0, 0, 0)) << i;
}

TEST(ShapeGif, OneControlExtensionOneImageThenTheTrailer) {
    std::vector<uint8_t> gif = read_picture_file("shape.gif");
    size_t at = 13 + 96;
    int control_extensions = 0, other_extensions = 0, images = 0;
    while (at < gif.size() && gif[at] == 0x21) {
        uint8_t label = gif[at + 1];
        if (label == 0xF9) {
            ++control_extensions;
            ASSERT_EQ(gif[at + 2], 4);
            EXPECT_EQ(gif[at + 3], 0x01) << "transparent flag only: no disposal, no user input";
            EXPECT_EQ(get_le(gif, at + 4, 2), 0u) << "delay";
            EXPECT_EQ(gif[at + 6], 24) << "transparent index";
        } else {
            ++other_extensions;
        }
        // Steps over the label to the first block size, then from block to block up to the zero
        // that ends the chain. A control extension has a single block of 4 bytes, so it takes 8
        // bytes in all.
        at += 2;
        while (gif[at] != 0) at += gif[at] + 1;
        ++at;
    }
    ASSERT_LT(at + 11, gif.size());
    ASSERT_EQ(gif[at], 0x2C);
    ++images;
    EXPECT_EQ(get_le(gif, at + 1, 2), 0u);
    EXPECT_EQ(get_le(gif, at + 3, 2), 0u);
    EXPECT_EQ(get_le(gif, at + 5, 2), 880u);
    EXPECT_EQ(get_le(gif, at + 7, 2), 720u);
    EXPECT_EQ(gif[at + 9], 0) << "no local table, not interlaced";
    EXPECT_EQ(gif[at + 10], 5) << "LZW minimum code size";
    at += 11;
    while (at < gif.size() && gif[at] != 0) at += gif[at] + 1;
    ASSERT_LT(at + 1, gif.size());
    // The position is on the zero that ends the image data, so a trailer right behind it as the
    // last byte leaves no room for a second image.
    EXPECT_EQ(at + 2, gif.size()) << "the trailer is the last byte";
    EXPECT_EQ(gif[at + 1], 0x3B);
    EXPECT_EQ(control_extensions, 1);
    EXPECT_EQ(other_extensions, 0);
    EXPECT_EQ(images, 1);
}

// giflib hands this back through UserData. It only points to the bytes, which must outlive the
// open GIF.
struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};
int read_from(GifFileType* gif, GifByteType* out, int n) {
    auto* r = static_cast<Reader*>(gif->UserData);
    // Near the end of the data fewer than n bytes are copied, finally none, and the return value
    // tells giflib so.
    size_t take = std::min(size_t(n), r->bytes->size() - r->at);
    std::memcpy(out, r->bytes->data() + r->at, take);
    r->at += take;
    return int(take);
}

TEST(ShapeGif, PixelsAreABlackAndGreyCopyOfTheMainBackground) {
    std::vector<uint8_t> bytes = read_picture_file("shape.gif");
    Reader reader{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, read_from, &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->ImageCount, 1);
    const GifByteType* pixels = gif->SavedImages[0].RasterBits;
    std::vector<ColourEntry> table = colour_table(bytes);
    auto background = decode_jpeg(read_picture_file("main_background.jpg"));
    ASSERT_TRUE(background.has_value());
    int outside = 0, black = 0, agree = 0;
    for (int i = 0; i < 880 * 720; ++i) {
        outside += pixels[i] < 7 || pixels[i] > 23;
        black += pixels[i] == 7;
        // Indices and RGB pixels both run row by row, so one counter addresses the same pixel in
        // both pictures.
        const uint8_t* b = &background->rgb[size_t(i) * 3];
        int best = 7, best_d = 1 << 30;
        for (int k = 7; k <= 23; ++k) {
            int d = (b[0] - table[k].r) * (b[0] - table[k].r) + (b[1] - table[k].g) * (b[1] - table[k].g) +
                    (b[2] - table[k].b) * (b[2] - table[k].b);
            if (d < best_d) best = k, best_d = d;
        }
        // One step either way is accepted, since neighbouring greys lie close together: a nearest
        // entry of 12 accepts 11, 12 and 13.
        agree += std::abs(best - pixels[i]) <= 1;
    }
    // pixels points into memory owned by gif, so the file is closed only after the last pixel has
    // been read.
    DGifCloseFile(gif, &error);
    EXPECT_EQ(outside, 0) << "only black and the sixteen greys: no white, no transparent index";
    EXPECT_NEAR(black / double(880 * 720), 0.9, 0.04);
    EXPECT_GT(agree / double(880 * 720), 0.99) << "follows the main background";
}

}  // namespace
}  // namespace kz::test
