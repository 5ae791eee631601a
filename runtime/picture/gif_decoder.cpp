// GIF decoding with giflib from memory.
//
// The file is read record by record up to its first image; later images and
// the trailer are not needed. The image is drawn at its place on a surface of
// the logical screen's size, each pixel in the colour of its entry in the
// image's own colour table or else the global one. Pixels of the transparent
// index are drawn in their table colour too: the picture is opaque, and a
// window region taken from it depends on colours alone. The screen around
// the image shows the background colour's entry. A window region is made
// from the same colour rows, one at a time, with no surface at all; for it
// the image data goes through our own LZW decoder (lzw_decoder.h), and giflib
// takes over wherever that decoder gives up. On the main window's shape
// picture ours takes about a twentieth of giflib's time (bench/decode), and
// that time is spent on the way to the first frame.
#include "runtime/picture/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/picture/lzw_decoder.h"
#include "runtime/picture/picture_limits.h"
#include "runtime/picture/picture_surface.h"
#include "runtime/picture/region_builder.h"

namespace kz::picture {
namespace {

struct MemoryReader {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

int read_from_memory(GifFileType* gif, GifByteType* buffer, int length) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    size_t count = std::min(static_cast<size_t>(std::max(length, 0)), reader->bytes.size() - reader->position);
    std::memcpy(buffer, reader->bytes.data() + reader->position, count);
    reader->position += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// Skips extensions until the first image descriptor has been read.
bool seek_first_image(GifFileType* gif) {
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK) return false;
        if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) == GIF_OK;
        if (type != EXTENSION_RECORD_TYPE) return false;  // the trailer before any image
        int code;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
        while (block)
            if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    }
}

// Calls `row(y)` for the rows of an image in the order its file stores them
// (interlaced files store their rows in four passes); false as soon as a call is.
template <typename RowFunction>
bool for_rows_in_file_order(bool interlaced, int height, RowFunction row) {
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            if (!row(y)) return false;
        return true;
    }
    static constexpr int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass])
            if (!row(y)) return false;
    return true;
}

// The image's colour indices through our own LZW decoder, from the data that
// follows the image descriptor (`at`, just after the minimum code size);
// false where it leaves the stream to giflib.
bool decode_indices_directly(std::span<const uint8_t> bytes, size_t at, const GifImageDesc& image,
                             std::vector<uint8_t>& indices) {
    if (at == 0 || at > bytes.size()) return false;
    const size_t count = static_cast<size_t>(image.Width) * image.Height;
    if (!image.Interlace) {
        indices.resize(count);
        return decode_lzw(bytes[at - 1], bytes.subspan(at), indices);
    }
    std::vector<uint8_t> stream(count);
    if (!decode_lzw(bytes[at - 1], bytes.subspan(at), stream)) return false;
    indices.resize(count);
    const uint8_t* from = stream.data();
    return for_rows_in_file_order(true, image.Height, [&](int y) {
        std::memcpy(indices.data() + static_cast<size_t>(y) * image.Width, from, image.Width);
        from += image.Width;
        return true;
    });
}

// The image's colour indices, row by row in picture order.
bool read_indices(GifFileType* gif, int width, int height, std::vector<uint8_t>& indices) {
    indices.assign(static_cast<size_t>(width) * height, 0);
    return for_rows_in_file_order(gif->Image.Interlace, height, [&](int y) {
        return DGifGetLine(gif, indices.data() + static_cast<size_t>(y) * width, width) == GIF_OK;
    });
}

uint32_t table_colour(const ColorMapObject* map, int index) {
    if (!map || index < 0 || index >= map->ColorCount) return 0;
    const GifColorType& c = map->Colors[index];
    return (uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue;
}

// The first image of a file as colour indices, with its place on the logical
// screen and the colours that the indices and the rest of the screen show.
struct GifImage {
    int screen_w = 0, screen_h = 0;
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> indices;
    uint32_t table[256] = {};
    uint32_t background = 0;

    // Whether row `y` of the screen shows the same colours as row y - 1.
    bool same_as_row_above(int y) const {
        const int iy = y - top;
        const bool inside = iy >= 0 && iy < height, above_inside = iy - 1 >= 0 && iy - 1 < height;
        if (inside != above_inside) return false;
        if (!inside) return true;
        const uint8_t* row = indices.data() + static_cast<size_t>(iy) * width;
        return std::memcmp(row, row - width, static_cast<size_t>(width)) == 0;
    }

    // Row `y` of the screen in colours, into `row` (screen_w words).
    void colour_row(int y, uint32_t* row) const {
        std::fill(row, row + screen_w, background);
        int iy = y - top;
        if (iy < 0 || iy >= height) return;
        int x0 = std::max(left, 0), x1 = std::min(left + width, screen_w);
        const uint8_t* src = indices.data() + static_cast<size_t>(iy) * width;
        for (int x = x0; x < x1; ++x) row[x] = table[src[x - left]];
    }
};

// `direct`: decode the LZW data ourselves where it is plain (decode_lzw).
std::optional<GifImage> read_gif(std::span<const uint8_t> bytes, bool direct) {
    MemoryReader reader{bytes};
    int error = 0;
    GifHandle gif(DGifOpen(&reader, read_from_memory, &error));
    if (!gif || !seek_first_image(gif.get())) return std::nullopt;
    const GifImageDesc& image = gif->Image;
    if (!image.ColorMap && !gif->SColorMap) return std::nullopt;  // no colour for any pixel
    if (!fits_limits(image.Width, image.Height) || image.Left < 0 || image.Top < 0) return std::nullopt;
    GifImage out;
    // A screen of no size (some writers leave it 0) is taken as the image's extent.
    out.screen_w = gif->SWidth > 0 ? gif->SWidth : image.Left + image.Width;
    out.screen_h = gif->SHeight > 0 ? gif->SHeight : image.Top + image.Height;
    if (!fits_limits(out.screen_w, out.screen_h)) return std::nullopt;
    if (!(direct && decode_indices_directly(bytes, reader.position, image, out.indices)) &&
        !read_indices(gif.get(), image.Width, image.Height, out.indices))
        return std::nullopt;
    out.left = image.Left;
    out.top = image.Top;
    out.width = image.Width;
    out.height = image.Height;
    const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
    for (int i = 0; i < 256; ++i) out.table[i] = table_colour(map, i);
    out.background = table_colour(gif->SColorMap, gif->SBackGroundColor);
    return out;
}

}  // namespace

cairo_surface_t* decode_gif(std::span<const uint8_t> bytes) {
    std::optional<GifImage> gif = read_gif(bytes, false);
    if (!gif) return nullptr;
    cairo_surface_t* surface = create_picture_surface(gif->screen_w, gif->screen_h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < gif->screen_h; ++y)
        gif->colour_row(y, reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride));
    cairo_surface_mark_dirty(surface);
    return surface;
}

std::optional<std::vector<Rect>> gif_region(std::span<const uint8_t> bytes, uint32_t transparent_rgb,
                                            LzwReader reader) {
    std::optional<GifImage> gif = read_gif(bytes, reader == LzwReader::Own);
    if (!gif) return std::nullopt;
    std::vector<uint32_t> row(static_cast<size_t>(gif->screen_w));
    RegionBuilder builder(gif->screen_w, transparent_rgb);
    for (int y = 0; y < gif->screen_h; ++y) {
        if (y > 0 && gif->same_as_row_above(y)) {
            builder.repeat_row();
            continue;
        }
        gif->colour_row(y, row.data());
        builder.add_row(row.data());
    }
    return builder.finish();
}

}  // namespace kz::picture
