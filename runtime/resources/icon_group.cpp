// Reads an .ico file entry by entry; see icon_group.h for the layout. Every
// read goes through a bounds-checked view, so no input can make the reader
// look outside the bytes it was given.
#include "runtime/resources/icon_group.h"

#include <optional>

#include "runtime/templates/little_endian.h"

namespace kz {
namespace {

// Turns the directory of an .ico file into 32-bit ARGB images, kept in directory order. Each
// entry's bytes are cut out, PNG ones are skipped, and lay_out_dib fixes every offset before
// decode_dib reads a pixel; the pixel helpers therefore need a layout made from the same bytes. A
// bad directory or an entry reaching outside the file empties the whole result, while an image of
// an unread kind is left out alone.
constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kInfoHeaderSize = 40;
constexpr int kMaxIconSize = 256;

struct DibLayout {
    int size = 0;
    int bits = 0;
    size_t palette_at = 0;
    size_t palette_entries = 0;
    size_t colour_at = 0;
    size_t colour_stride = 0;
    size_t mask_at = 0;
    size_t mask_stride = 0;
    bool has_mask = false;
};

bool is_png(std::span<const uint8_t> image) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (image.size() < 8) return false;
    for (int i = 0; i < 8; ++i)
        if (image[i] != kSignature[i]) return false;
    return true;
}

// Works out where the parts of one DIB image lie; nullopt for a kind not read.
std::optional<DibLayout> lay_out_dib(std::span<const uint8_t> image) {
    if (image.size() < kInfoHeaderSize) return std::nullopt;
    uint32_t header_size = get_le(image, 0);
    int32_t width = int32_t(get_le(image, 4));
    int32_t height = int32_t(get_le(image, 8));
    uint32_t bits = get_le(image, 14, 2);
    uint32_t compression = get_le(image, 16);
    uint32_t colours_used = get_le(image, 32);
    if (header_size < kInfoHeaderSize || header_size > image.size()) return std::nullopt;
    // The height counts the colour rows and the mask rows together, so a 32-pixel icon states 64.
    // A negative height, which would mean top-down rows, fails here too.
    if (width <= 0 || width > kMaxIconSize || height != 2 * width) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    if (compression != 0 && !(compression == 3 && bits == 32)) return std::nullopt;
    DibLayout d;
    d.size = width;
    d.bits = int(bits);
    d.palette_at = header_size + (compression == 3 ? 12 : 0);
    size_t full_palette = bits <= 8 ? size_t(1) << bits : 0;
    // Zero or an oversized count means the full palette. At 4 bits, a count of 10 gives 10
    // entries, and 0 or 200 gives 16.
    d.palette_entries = colours_used != 0 && colours_used < full_palette ? colours_used : full_palette;
    d.colour_at = d.palette_at + d.palette_entries * 4;
    // Rows are padded to whole 4-byte words: 17 pixels at 4 bits are 68 bits, which take 12 bytes.
    d.colour_stride = (size_t(width) * bits + 31) / 32 * 4;
    d.mask_at = d.colour_at + d.colour_stride * size_t(width);
    d.mask_stride = (size_t(width) + 31) / 32 * 4;
    if (d.mask_at > image.size()) return std::nullopt;
    d.has_mask = d.mask_at + d.mask_stride * size_t(width) <= image.size();
    // Only a 32-bit image can do without the mask, since its pixels carry their own alpha.
    if (!d.has_mask && bits != 32) return std::nullopt;
    return d;
}

uint32_t palette_colour(std::span<const uint8_t> image, const DibLayout& d, uint32_t index) {
    // A shortened palette can leave pixel indices past its end; they become opaque black instead
    // of reading colour data as palette.
    if (index >= d.palette_entries) return 0xFF000000;
    size_t at = d.palette_at + index * 4;
    return 0xFF000000 | (image[at + 2] << 16) | (image[at + 1] << 8) | image[at];
}

// The colour of pixel x in one bottom-up colour row, alpha included for 32 bits.
uint32_t colour_at(std::span<const uint8_t> image, const DibLayout& d, size_t row, int x) {
    switch (d.bits) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 takes bit 5 of the second byte.
            return palette_colour(image, d, (image[row + x / 8] >> (7 - x % 8)) & 1);
        case 4:
            // The even pixel of each pair sits in the high half of the byte.
            return palette_colour(image, d, (image[row + x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
        case 8:
            return palette_colour(image, d, image[row + x]);
        case 24: {
            size_t at = row + size_t(x) * 3;
            return 0xFF000000 | (image[at + 2] << 16) | (image[at + 1] << 8) | image[at];
        }
        default:
            return get_le(image, row + size_t(x) * 4);
    }
}

bool all_alpha_zero(const IconImage& icon) {
    for (uint32_t p : icon.argb)
        if (p >> 24) return false;
    return true;
}

IconImage decode_dib(std::span<const uint8_t> image, const DibLayout& d) {
    IconImage icon;
    icon.size = d.size;
    icon.bit_count = d.bits;
    icon.argb.resize(size_t(d.size) * d.size);
    for (int y = 0; y < d.size; ++y) {
        // Rows are stored bottom first, so in a 32-pixel icon y = 0 reads stored row 31.
        size_t row = d.colour_at + d.colour_stride * size_t(d.size - 1 - y);
        for (int x = 0; x < d.size; ++x) icon.argb[size_t(y) * d.size + x] = colour_at(image, d, row, x);
    }
    // A 32-bit image with some nonzero alpha keeps it and ignores the mask. If its alpha is zero
    // throughout, the channel is taken as unused and the mask decides, as at lower depths.
    bool use_mask = d.has_mask && (d.bits != 32 || all_alpha_zero(icon));
    if (!use_mask) return icon;
    for (int y = 0; y < d.size; ++y) {
        size_t row = d.mask_at + d.mask_stride * size_t(d.size - 1 - y);
        for (int x = 0; x < d.size; ++x) {
            uint32_t& p = icon.argb[size_t(y) * d.size + x];
            bool transparent = (image[row + x / 8] >> (7 - x % 8)) & 1;
            // Setting full alpha matters for 32-bit pixels whose alpha was zero, which would
            // otherwise stay invisible.
            p = transparent ? 0 : (p | 0xFF000000);
        }
    }
    return icon;
}

}  // namespace

std::vector<IconImage> read_icon_group(std::span<const uint8_t> ico) {
    if (ico.size() < kDirectorySize || get_le(ico, 0, 2) != 0 || get_le(ico, 2, 2) != 1) return {};
    size_t count = get_le(ico, 4, 2);
    if (count == 0 || ico.size() < kDirectorySize + count * kEntrySize) return {};
    std::vector<IconImage> images;
    for (size_t i = 0; i < count; ++i) {
        size_t entry = kDirectorySize + i * kEntrySize;
        uint64_t length = get_le(ico, entry + 8);
        uint64_t offset = get_le(ico, entry + 12);
        // The sum is made in 64 bits because two 32-bit values could wrap: offset 0xFFFFFFFF with
        // length 2 would come out as 1 and pass.
        if (length == 0 || offset + length > ico.size()) return {};
        std::span<const uint8_t> image = ico.subspan(size_t(offset), size_t(length));
        if (is_png(image)) continue;
        if (auto layout = lay_out_dib(image)) images.push_back(decode_dib(image, *layout));
    }
    return images;
}

}  // namespace kz
