// Each image is drawn with Cairo: a rounded blue-violet square bearing a
// white K (plain blue at 16 colours). The 16-colour images take
// the standard VGA palette, the 256-colour images a 6 x 6 x 6 cube plus greys;
// both map pixels to the nearest entry and mask out pixels under half alpha.
// 32-bit images keep their alpha and carry a mask of the fully transparent
// pixels.
#include "assets/picture_gen/icon_group_writer.h"

#include <cmath>

#include "assets/picture_gen/canvas.h"
#include "runtime/templates/little_endian.h"

namespace kz::pictures {
namespace {

struct Format {
    int size;
    int bits;
};
// This order is the order of both the directory entries and the image data in the finished file.
constexpr Format kFormats[] = {{48, 4}, {32, 4},   {16, 4},  {48, 8},  {32, 8},
                               {16, 8}, {128, 32}, {48, 32}, {32, 32}, {16, 32}};

// `flat`: one blue instead of the gradient, which 16 colours cannot show.
std::vector<uint32_t> paint_icon(int size, bool flat) {
    // An alpha canvas leaves the area outside the rounded square transparent, and the masks are
    // later derived from that.
    Canvas c(size, size, true);
    cairo_t* cr = c.cr();
    // Corner radius and margin scale with the size: at 48 pixels they are 9.6 and 1.92.
    double s = size, r = s * 0.2, m = s * 0.04;
    // Starts afresh so that no line is drawn to the first arc. Cairo joins the following arcs with
    // straight edges, clockwise from the top right corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, s - m - r, m + r, r, -M_PI / 2, 0);
    cairo_arc(cr, s - m - r, s - m - r, r, 0, M_PI / 2);
    cairo_arc(cr, m + r, s - m - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, m + r, m + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, s, s);
    if (flat) {
        cairo_pattern_add_color_stop_rgb(g, 0, 0.12, 0.24, 0.9);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.12, 0.24, 0.9);
    } else {
        cairo_pattern_add_color_stop_rgb(g, 0, 0.16, 0.44, 0.88);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.47, 0.16, 0.72);
    }
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, s * 0.13);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, s * 0.34, s * 0.24), cairo_line_to(cr, s * 0.34, s * 0.76);
    cairo_move_to(cr, s * 0.70, s * 0.24), cairo_line_to(cr, s * 0.38, s * 0.52), cairo_line_to(cr, s * 0.70, s * 0.76);
    cairo_stroke(cr);
    return c.argb();
}

// Entries are 0x00RRGGBB. 32-bit images have no table and get an empty one.
std::vector<uint32_t> palette_for(int bits) {
    std::vector<uint32_t> p;
    if (bits == 4) {
        p = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
             0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    } else if (bits == 8) {
        // The cube takes 216 entries, with colour (r, g, b) at index r * 36 + g * 6 + b, in steps
        // of 51 from 0 to 255.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    p.push_back(uint32_t(r * 51) << 16 | uint32_t(g * 51) << 8 | uint32_t(b * 51));
        // 40 greys fill the table to exactly 256 entries. The multiplication copies the level into
        // the three channels: i = 20 gives 130, or 0x828282.
        for (int i = 0; i < 40; ++i) p.push_back(uint32_t(i * 255 / 39) * 0x010101u);
    }
    return p;
}

// Picks the smallest squared RGB distance and ignores alpha. A tie keeps the earlier entry, so
// black maps to index 0 of the cube and not to the black among the greys.
uint8_t nearest(const std::vector<uint32_t>& palette, uint32_t argb) {
    int best = 0;
    long best_d = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        long dr = long(argb >> 16 & 0xFF) - long(palette[i] >> 16 & 0xFF);
        long dg = long(argb >> 8 & 0xFF) - long(palette[i] >> 8 & 0xFF);
        long db = long(argb & 0xFF) - long(palette[i] & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) best = int(i), best_d = d;
    }
    return uint8_t(best);
}

bool masked(uint32_t argb, int bits) { return bits == 32 ? (argb >> 24) == 0 : (argb >> 24) < 128; }

void colour_rows(std::vector<uint8_t>& out, const std::vector<uint32_t>& argb, int size, int bits,
                 const std::vector<uint32_t>& palette) {
    // DIB rows are padded to 4 bytes: 16 pixels at 4 bits give 8 bytes, 48 pixels at 4 bits give
    // 24.
    size_t stride = (size_t(size) * bits + 31) / 32 * 4;
    // DIB rows are stored bottom-up, while the canvas rows are top-down.
    for (int y = size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < size; ++x) {
            uint32_t p = argb[size_t(y) * size + x];
            if (bits == 32) {
                // Lowest byte first puts blue, green, red and alpha in the order a 32-bit DIB
                // uses.
                for (int k = 0; k < 4; ++k) row[size_t(x) * 4 + k] = uint8_t(p >> (8 * k));
            } else {
                // Masked pixels take index 0, black in both palettes. Where the mask is set, the
                // colour is combined with the background by XOR, and any other colour would tint
                // it.
                uint8_t index = masked(p, bits) ? 0 : nearest(palette, p);
                // At 4 bits two pixels share a byte, the left one in the high half: indices 4 and
                // 15 give 0x4F.
                if (bits == 8)
                    row[x] = index;
                else
                    row[x / 2] |= uint8_t(x % 2 ? index : index << 4);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

void mask_rows(std::vector<uint8_t>& out, const std::vector<uint32_t>& argb, int size, int bits) {
    // One bit per pixel, padded like the colour rows: 48 pixels need 6 bytes and take 8.
    size_t stride = (size_t(size) + 31) / 32 * 4;
    for (int y = size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        // A set bit means transparent, and the leftmost pixel is the highest bit: x = 10 sets 0x20
        // in byte 1.
        for (int x = 0; x < size; ++x)
            if (masked(argb[size_t(y) * size + x], bits)) row[x / 8] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
}

std::vector<uint8_t> encode_dib(const std::vector<uint32_t>& argb, int size, int bits) {
    std::vector<uint32_t> palette = palette_for(bits);
    std::vector<uint8_t> out;
    // The height is doubled because the colour rows and the mask rows follow one header.
    put_le(out, 40), put_le(out, uint32_t(size)), put_le(out, uint32_t(size * 2));
    put_le(out, 1, 2), put_le(out, uint32_t(bits), 2);
    put_le(out, 0);                              // BI_RGB
    // Zero colours used means a full table for the bit depth, so palette_for has to return exactly
    // 16 or 256 entries.
    for (int i = 0; i < 5; ++i) put_le(out, 0);  // image size, resolutions, colours used and important
    for (uint32_t c : palette) put_le(out, c);   // RGBQUAD: blue, green, red, 0
    colour_rows(out, argb, size, bits, palette);
    mask_rows(out, argb, size, bits);
    return out;
}

}  // namespace

std::vector<uint8_t> build_icon_group() {
    constexpr size_t kCount = std::size(kFormats);
    std::vector<std::vector<uint8_t>> images;
    // Encodes the images before the directory is written, because its entries need their sizes.
    for (const Format& f : kFormats) images.push_back(encode_dib(paint_icon(f.size, f.bits == 4), f.size, f.bits));
    std::vector<uint8_t> out;
    put_le(out, 0, 2), put_le(out, 1, 2), put_le(out, kCount, 2);
    // Image data begins after the 6-byte header and ten 16-byte entries, at 166.
    uint32_t offset = uint32_t(6 + 16 * kCount);
    for (size_t i = 0; i < kCount; ++i) {
        const Format& f = kFormats[i];
        out.push_back(uint8_t(f.size)), out.push_back(uint8_t(f.size));
        // The colour count is a single byte, so 256 colours or more are written as 0.
        out.push_back(f.bits == 4 ? 16 : 0), out.push_back(0);
        put_le(out, 1, 2), put_le(out, uint32_t(f.bits), 2);
        put_le(out, uint32_t(images[i].size())), put_le(out, offset);
        offset += uint32_t(images[i].size());
    }
    // The offsets above assume the images follow in directory order with no gaps.
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace kz::pictures
