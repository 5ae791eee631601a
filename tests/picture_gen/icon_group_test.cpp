// The generated icon group, read field by field and through read_icon_group,
// and the reader on broken and unusual files.
#include "runtime/resources/icon_group.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/templates/little_endian.h"
#include "tests/picture_gen/picture_files.h"

namespace kz::test {
namespace {

struct Expected {
    int size, bits;
};
// The entries in directory order, matched by index in both tests below. All sizes are under 256,
// so each fits the single size byte of a directory entry as it is.
constexpr Expected kImages[] = {{48, 4}, {32, 4},   {16, 4},  {48, 8},  {32, 8},
                                {16, 8}, {128, 32}, {48, 32}, {32, 32}, {16, 32}};

TEST(IconGroup, TenBitmapImagesWithMasksInOrder) {
    std::vector<uint8_t> ico = read_picture_file("DEFAULT_ICON.ico");
    // A 6-byte header and ten 16-byte entries must be there before the fields are read.
    ASSERT_GE(ico.size(), 6u + 160u);
    EXPECT_EQ(get_le(ico, 0, 2), 0u);
    EXPECT_EQ(get_le(ico, 2, 2), 1u) << "icon, not cursor";
    ASSERT_EQ(get_le(ico, 4, 2), 10u);
    for (int i = 0; i < 10; ++i) {
        size_t e = 6 + 16 * i;
        const Expected& x = kImages[i];
        EXPECT_EQ(ico[e], x.size) << i;
        EXPECT_EQ(ico[e + 1], x.size) << i;
        // The colour count is one byte, so 256 colours do not fit and are written as 0, as are the
        // 32-bit images.
        EXPECT_EQ(ico[e + 2], x.bits == 4 ? 16 : 0) << i;
        EXPECT_EQ(get_le(ico, e + 4, 2), 1u) << i;
        EXPECT_EQ(get_le(ico, e + 6, 2), uint32_t(x.bits)) << i;
        // Length and offset are 32-bit fields. The sum below is made in 64 bits so that it cannot
        // wrap and pass by mistake.
        uint32_t length = get_le(ico, e + 8), offset = get_le(ico, e + 12);
        ASSERT_LE(uint64_t(offset) + length, ico.size()) << i;
        EXPECT_NE(ico[offset], 0x89) << i << ": not PNG";
        EXPECT_EQ(get_le(ico, offset), 40u) << i << ": BITMAPINFOHEADER";
        EXPECT_EQ(get_le(ico, offset + 4), uint32_t(x.size));
        EXPECT_EQ(get_le(ico, offset + 8), uint32_t(2 * x.size)) << "colour rows and mask rows";
        EXPECT_EQ(get_le(ico, offset + 14, 2), uint32_t(x.bits));
        EXPECT_EQ(get_le(ico, offset + 16), 0u) << "uncompressed";
        size_t palette = x.bits <= 8 ? (size_t(1) << x.bits) * 4 : 0;
        // Palette entries take 4 bytes, and colour and mask rows are each padded to 32 bits. For
        // 48 pixels at 4 bits that is a palette of 64, colours of 24 * 48 = 1152 and a mask of 8 *
        // 48 = 384, so with the header the length is 1640.
        size_t colour = (size_t(x.size) * x.bits + 31) / 32 * 4 * x.size;
        size_t mask = (size_t(x.size) + 31) / 32 * 4 * x.size;
        EXPECT_EQ(length, 40 + palette + colour + mask) << i << ": the AND mask follows the colours";
    }
}

TEST(IconGroup, ReaderGivesTheImagesWithTransparentCornersAndSoftEdgesAt32Bits) {
    std::vector<IconImage> images = read_icon_group(read_picture_file("DEFAULT_ICON.ico"));
    ASSERT_EQ(images.size(), 10u);
    for (size_t i = 0; i < images.size(); ++i) {
        const IconImage& icon = images[i];
        int n = icon.size;
        ASSERT_EQ(n, kImages[i].size) << i;
        EXPECT_EQ(icon.bit_count, kImages[i].bits) << i;
        ASSERT_EQ(icon.argb.size(), size_t(n) * n);
        EXPECT_EQ(icon.argb[0] >> 24, 0u) << i << ": corner transparent";
        EXPECT_EQ(icon.argb[size_t(n / 2) * n + n / 2] >> 24, 0xFFu) << i << ": centre opaque";
        int partial = 0;
        // Counts pixels that are neither fully transparent nor fully opaque. A one-bit mask cannot
        // express those, so only the 32-bit images may have them.
        for (uint32_t p : icon.argb) partial += (p >> 24) != 0 && (p >> 24) != 0xFF;
        if (kImages[i].bits == 32)
            EXPECT_GT(partial, 0) << i << ": alpha edges";
        else
            EXPECT_EQ(partial, 0) << i << ": masked, all or nothing";
    }
    // The same picture at 16 and 256 colours and at 32 bits: mostly the same opaque pixels.
    int differ = 0;
    // Images 0 and 3 are both 48 pixels wide, at 4 and 8 bits, so an index means the same place in
    // both. The limit of 48 * 48 / 50 = 46 lets just under 2 percent of the pixels differ.
    for (size_t p = 0; p < 48 * 48; ++p) differ += (images[0].argb[p] >> 24) != (images[3].argb[p] >> 24);
    EXPECT_LT(differ, 48 * 48 / 50);
}

// A 2 x 2 DIB at `bits` per pixel whose bottom-right pixel is masked.
std::vector<uint8_t> tiny_dib(int bits) {
    std::vector<uint8_t> dib(40, 0);
    dib.reserve(40 + 256 * 4 + 16 + 8);  // room up front: g++ 12 -O3 wrongly sees the growth overflow
    // Header size 40, width 2 and height 4: an icon's DIB counts its colour rows and its mask rows
    // together, 2 + 2 here.
    set_le(dib, 0, 40), set_le(dib, 4, 2), set_le(dib, 8, 4);
    dib[12] = 1, dib[14] = uint8_t(bits);
    if (bits == 8) {
        // Entry i is blue i with no green or red, so the index can be read straight from the
        // resulting colour.
        for (int i = 0; i < 256; ++i) dib.insert(dib.end(), {uint8_t(i), 0, 0, 0});
        dib.insert(dib.end(), {1, 2, 0, 0, 3, 4, 0, 0});  // rows bottom-up: (1, 2) then (3, 4)
    } else {
        dib.insert(dib.end(), {1, 2, 3, 0x80, 4, 5, 6, 0x80, 7, 8, 9, 0x80, 10, 11, 12, 0x80});
    }
    // The mask also runs bottom-up with rows padded to 4 bytes. 0x40 in the first row sets the
    // second bit from the left, which is the bottom-right pixel.
    dib.insert(dib.end(), {0x40, 0, 0, 0, 0, 0, 0, 0});
    return dib;
}

// Lays out the header, one 16-byte entry for each DIB, then the DIBs in the same order. Entries
// always claim 2 x 2 pixels, whatever the DIB's own header says.
std::vector<uint8_t> icon_file(const std::vector<std::vector<uint8_t>>& dibs) {
    std::vector<uint8_t> ico = {0, 0, 1, 0, uint8_t(dibs.size()), 0};
    // The first DIB starts right after the directory. With two 8-bit DIBs of 1080 bytes the
    // offsets are 38 and 38 + 1080 = 1118.
    uint32_t offset = uint32_t(6 + 16 * dibs.size());
    for (const auto& dib : dibs) {
        size_t e = ico.size();
        ico.resize(e + 16);
        ico[e] = ico[e + 1] = 2, ico[e + 4] = 1, ico[e + 6] = dib[14];
        set_le(ico, e + 8, uint32_t(dib.size())), set_le(ico, e + 12, offset);
        offset += uint32_t(dib.size());
    }
    for (const auto& dib : dibs) ico.insert(ico.end(), dib.begin(), dib.end());
    return ico;
}

TEST(IconGroupReader, ReadsRowsBottomUpWithPaletteAndMask) {
    std::vector<IconImage> images = read_icon_group(icon_file({tiny_dib(8), tiny_dib(32)}));
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].size, 2);
    // The file stores (1, 2) first, but that is the bottom row, so 3 and 4 lead the result. The
    // masked pixel comes back as 0, colour included.
    EXPECT_EQ(images[0].argb, (std::vector<uint32_t>{0xFF000003, 0xFF000004, 0xFF000001, 0}));
    // Its own alpha (0x80) wins over the mask as soon as any pixel has alpha.
    EXPECT_EQ(images[1].argb, (std::vector<uint32_t>{0x80090807, 0x800C0B0A, 0x80030201, 0x80060504}));
}

TEST(IconGroupReader, BrokenDirectoriesGiveNoImages) {
    const std::vector<uint8_t> good = icon_file({tiny_dib(8), tiny_dib(8)});
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        bool word;  // 16-bit field
    };
    // Only one field is changed each time, and a single bad entry must empty the whole result
    // although the other image is intact. With a count of 9, the third entry falls on the first
    // DIB's header, where the offset field reads 0x00080001, far past the end.
    const Case cases[] = {
        {"cursor type", 2, 2, true},
        {"no images", 4, 0, true},
        {"more images than entries", 4, 9, true},
        {"offset past the end", 6 + 16 + 12, 5000, false},
        {"length past the end", 6 + 8, 100000, false},
        {"zero length", 6 + 8, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        if (c.word)
            set_le(bad, c.at, c.value, 2);
        else
            set_le(bad, c.at, c.value);
        EXPECT_TRUE(read_icon_group(bad).empty()) << c.what;
    }
    EXPECT_TRUE(read_icon_group({}).empty());
    // One byte less than the 6-byte header.
    EXPECT_TRUE(read_icon_group(std::span(good.data(), 5)).empty());
}

TEST(IconGroupReader, EntriesOfKindsNotReadArePassedOver) {
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // Here `at` counts from the start of the DIB, not of the file. The directory stays sound, so
    // only this image is dropped, unlike in the broken directories above.
    const Case cases[] = {
        {"unknown bit count", 14, 7}, {"run-length compressed", 16, 1}, {"not square", 4, 3},
        {"larger than 256", 4, 512},  {"header too short", 0, 12},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> odd = tiny_dib(8);
        set_le(odd, c.at, c.value);
        if (c.at == 14) odd[16] = odd[17] = 0;
        std::vector<IconImage> images = read_icon_group(icon_file({odd, tiny_dib(32)}));
        ASSERT_EQ(images.size(), 1u) << c.what;
        // The top-left pixel of the 32-bit DIB shows that the image left over is the intact second
        // one.
        EXPECT_EQ(images[0].argb[0], 0x80090807u) << c.what;
    }
    std::vector<uint8_t> png = tiny_dib(8);
    // Overwrites the header size and the width with the PNG signature, and the entry still points
    // at it.
    std::memcpy(png.data(), "\x89PNG\r\n\x1a\n", 8);
    EXPECT_EQ(read_icon_group(icon_file({png, tiny_dib(32)})).size(), 1u) << "PNG";
}

TEST(IconGroupReader, EveryTruncationIsSafe) {
    std::vector<uint8_t> ico = read_picture_file("DEFAULT_ICON.ico");
    // Every length up to 400 is tried, which takes in the header, the directory that ends at byte
    // 166 and the start of the image data. Larger strides then keep the run short. The full length
    // is never reached, so every cut must give an empty result.
    for (size_t n = 0; n < ico.size(); n += n < 400 ? 1 : 997) {
        std::vector<IconImage> images = read_icon_group(std::span(ico.data(), n));
        EXPECT_TRUE(images.empty()) << n << ": an entry reaches past the cut";
    }
}

}  // namespace
}  // namespace kz::test
