// Our LZW decoder against giflib: the same indices for files giflib writes
// and for hand-made code streams, and a refusal for streams it leaves to
// giflib, whose answer the region path must then give unchanged.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "runtime/picture/lzw_decoder.h"
#include "runtime/picture/picture.h"
#include "runtime/picture/picture_shape.h"
#include "tests/picture/picture_fixtures.h"

namespace kz {
namespace {

using test::Bytes;

// Where the image data of a file's first image starts: the minimum code size byte.
size_t image_data_offset(const Bytes& gif) {
    size_t at = 13;
    if (gif[10] & 0x80) at += 3u << ((gif[10] & 7) + 1);
    while (gif.at(at) == 0x21) {  // extensions
        at += 2;
        while (gif.at(at) != 0) at += gif[at] + 1u;
        ++at;
    }
    EXPECT_EQ(gif.at(at), 0x2C);
    const uint8_t flags = gif.at(at + 9);
    at += 10;
    if (flags & 0x80) at += 3u << ((flags & 7) + 1);
    return at;
}

struct MemoryReader {
    const Bytes* bytes;
    size_t at = 0;
};

int read_memory(GifFileType* gif, GifByteType* buffer, int length) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    size_t count = std::min<size_t>(static_cast<size_t>(length), reader->bytes->size() - reader->at);
    std::memcpy(buffer, reader->bytes->data() + reader->at, count);
    reader->at += count;
    return static_cast<int>(count);
}

// giflib's indices of the first image, in the order the file stores them;
// nullopt when giflib fails.
std::optional<Bytes> giflib_indices(const Bytes& file) {
    MemoryReader reader{&file};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, read_memory, &error);
    if (!gif) return std::nullopt;
    GifRecordType type;
    bool ok = DGifGetRecordType(gif, &type) == GIF_OK;
    while (ok && type == EXTENSION_RECORD_TYPE) {
        int code;
        GifByteType* block = nullptr;
        ok = DGifGetExtension(gif, &code, &block) == GIF_OK;
        while (ok && block) ok = DGifGetExtensionNext(gif, &block) == GIF_OK;
        ok = ok && DGifGetRecordType(gif, &type) == GIF_OK;
    }
    ok = ok && type == IMAGE_DESC_RECORD_TYPE && DGifGetImageDesc(gif) == GIF_OK;
    Bytes out;
    if (ok) out.resize(static_cast<size_t>(gif->Image.Width) * gif->Image.Height);
    for (int y = 0; ok && y < gif->Image.Height; ++y)
        ok = DGifGetLine(gif, out.data() + static_cast<size_t>(y) * gif->Image.Width, gif->Image.Width) == GIF_OK;
    DGifCloseFile(gif, &error);
    if (!ok) return std::nullopt;
    return out;
}

// Our decoder on the first image of `file`; nullopt when it refuses.
std::optional<Bytes> our_indices(const Bytes& file, size_t count) {
    const size_t at = image_data_offset(file);
    Bytes out(count);
    if (!picture::decode_lzw(file[at], std::span(file).subspan(at + 1), out)) return std::nullopt;
    return out;
}

test::GifImageSpec image(int width, int height, int colours, int run, bool interlaced, unsigned seed) {
    test::GifImageSpec spec;
    spec.screen_w = spec.width = width;
    spec.screen_h = spec.height = height;
    for (int i = 0; i < colours; ++i) spec.global_colours.push_back(static_cast<uint32_t>(i) * 0x010203u);
    std::mt19937 random(seed);
    spec.indices.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < spec.indices.size(); ++i)  // runs of `run` pixels of one random colour
        spec.indices[i] = i % run == 0 ? static_cast<uint8_t>(random() % colours) : spec.indices[i - 1];
    spec.interlaced = interlaced;
    return spec;
}

TEST(LzwDecode, SameIndicesAsGiflibForFilesGiflibWrites) {
    struct Case {
        int width, height, colours, run;
        bool interlaced;
    };
    const Case cases[] = {
        {1, 1, 2, 1, false},        {7, 3, 2, 1, false},       {64, 64, 4, 1, false},
        {100, 80, 16, 3, true},     {300, 200, 256, 1, false},  // noise: the table fills and giflib writes clear codes
        {880, 720, 2, 5000, false},  // long runs: long strings and codes used as they are defined
        {333, 257, 256, 7, true},   {500, 400, 8, 40, false},
    };
    for (const Case& c : cases) {
        const Bytes file = test::encode_gif(image(c.width, c.height, c.colours, c.run, c.interlaced, 7), true);
        std::optional<Bytes> expected = giflib_indices(file);
        ASSERT_TRUE(expected) << c.width << "x" << c.height;
        std::optional<Bytes> ours = our_indices(file, expected->size());
        ASSERT_TRUE(ours) << c.width << "x" << c.height;
        EXPECT_TRUE(*ours == *expected) << c.width << "x" << c.height << " colours " << c.colours;
    }
}

// A GIF file of one image, width × 1, with the given LZW codes written at
// the widths a decoder reads them (minimum code size `min`), in sub-blocks of
// up to 255 bytes; `terminate`: end the sub-blocks with an empty one.
Bytes file_from_codes(int min, const std::vector<int>& codes, int width, bool terminate = true) {
    Bytes data;
    uint32_t buffer = 0;
    int count = 0, bits = min + 1, next = (1 << min) + 2;
    bool previous = false;
    for (int code : codes) {
        buffer |= static_cast<uint32_t>(code) << count;
        for (count += bits; count >= 8; count -= 8, buffer >>= 8) data.push_back(static_cast<uint8_t>(buffer));
        if (code == 1 << min) {
            bits = min + 1;
            next = (1 << min) + 2;
            previous = false;
            continue;
        }
        if (previous && next < 4096 && ++next == 1 << bits && bits < 12) ++bits;
        previous = true;
    }
    if (count > 0) data.push_back(static_cast<uint8_t>(buffer));
    Bytes file{'G',
               'I',
               'F',
               '8',
               '9',
               'a',
               static_cast<uint8_t>(width),
               static_cast<uint8_t>(width >> 8),
               1,
               0,
               static_cast<uint8_t>(0x80 | (min - 1)),
               0,
               0};
    for (int i = 0; i < 3 << min; ++i) file.push_back(static_cast<uint8_t>(i));
    const uint8_t descriptor[] = {0x2C, 0, 0, 0, 0, static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                                  1,    0, 0};
    file.insert(file.end(), std::begin(descriptor), std::end(descriptor));
    file.push_back(static_cast<uint8_t>(min));
    for (size_t at = 0; at < data.size(); at += 255) {
        size_t length = std::min<size_t>(255, data.size() - at);
        file.push_back(static_cast<uint8_t>(length));
        file.insert(file.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + length));
    }
    if (terminate) file.push_back(0);
    file.push_back(0x3B);
    return file;
}

// Literals that fill the table with no clear code, then codes from the full
// table at 12 bits: the table stays as it is until the next clear code.
std::vector<int> codes_past_a_full_table(int& pixels) {
    std::vector<int> codes{4};
    std::vector<int> length(4096, 1);
    std::mt19937 random(3);
    int next = 6;
    auto add = [&](int code, int previous) {
        pixels += length[code];
        if (previous >= 0 && next < 4096) length[next++] = length[previous] + 1;
    };
    int previous = -1;
    for (int i = 0; i < 4200; ++i) {
        int code = i < 4100 ? static_cast<int>(random() % 4) : 6 + static_cast<int>(random() % 4090);
        if (i == 50) code = next;  // a code used in the step that defines it
        codes.push_back(code);
        add(code, previous);
        previous = code;
    }
    codes.push_back(4);  // clear, then a few more
    for (int code : {1, 2, 6, 7}) {
        codes.push_back(code);
        pixels += code < 4 ? 1 : 2;
    }
    codes.push_back(5);
    return codes;
}

TEST(LzwDecode, HandMadeStreamsDecodeAsGiflibDoesOrAreLeftToIt) {
    int pixels = 0;
    const std::vector<int> full_table = codes_past_a_full_table(pixels);
    struct Case {
        const char* what;
        Bytes file;
        size_t pixels;
        bool ours;  // whether our decoder takes the stream
    };
    const std::vector<Case> cases{
        {"a full table", file_from_codes(2, full_table, pixels), static_cast<size_t>(pixels), true},
        {"codes after the last pixel", file_from_codes(2, {4, 1, 2, 6, 3, 5}, 4), 4, true},
        {"no clear code first, 8 bits", file_from_codes(8, {1, 2, 258, 259, 257}, 6), 6, true},
        {"a code used as it is defined", file_from_codes(3, {8, 1, 10, 10, 9}, 5), 5, true},
        {"the end code too early", file_from_codes(2, {4, 1, 2, 5}, 5), 5, false},
        {"a code not yet in the table", file_from_codes(2, {4, 1, 2, 8, 5}, 5), 5, false},
        {"a table code first", file_from_codes(2, {4, 6, 1, 5}, 3), 3, false},
        {"data ends before the last pixel", file_from_codes(2, {4, 1, 2, 3, 5}, 9), 9, false},
        {"no empty block at the end", file_from_codes(2, {4, 1, 2, 3, 5}, 3, false), 3, false},
        {"minimum code size 1", file_from_codes(1, {2, 1, 0, 1, 3}, 3), 3, false},
    };
    for (const Case& c : cases) {
        std::optional<Bytes> ours = our_indices(c.file, c.pixels);
        EXPECT_EQ(ours.has_value(), c.ours) << c.what;
        std::optional<Bytes> expected = giflib_indices(c.file);
        if (c.ours) {
            ASSERT_TRUE(expected) << c.what;
            EXPECT_TRUE(ours && *ours == *expected) << c.what;
        }
        // The region path gives what giflib's decoding gives, whoever decodes.
        std::optional<Picture> picture = decode_picture(c.file);
        std::optional<std::vector<Rect>> region = region_from_picture_file(c.file, 0x000000);
        ASSERT_EQ(region.has_value(), picture.has_value()) << c.what;
        if (picture) {
            EXPECT_EQ(*region, region_from_picture(*picture, 0x000000)) << c.what;
        }
    }
}

}  // namespace
}  // namespace kz
