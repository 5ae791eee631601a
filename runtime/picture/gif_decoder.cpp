// GIF decoding with giflib from memory.
//
// The file is read record by record up to its first image; later images and
// the trailer are not needed. The image is drawn at its place on a surface of
// the logical screen's size, each pixel in the colour of its entry in the
// image's own colour table or else the global one. Pixels of the transparent
// index are drawn in their table colour too: the picture is opaque, and a
// window region taken from it depends on colours alone. The screen around
// the image shows the background colour's entry.
#include "runtime/picture/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "runtime/picture/picture_limits.h"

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

// The image's colour indices, row by row in picture order (interlaced files
// store their rows in four passes).
bool read_indices(GifFileType* gif, int width, int height, std::vector<uint8_t>& indices) {
    indices.assign(static_cast<size_t>(width) * height, 0);
    auto read_row = [&](int y) {
        return DGifGetLine(gif, indices.data() + static_cast<size_t>(y) * width, width) == GIF_OK;
    };
    if (!gif->Image.Interlace) {
        for (int y = 0; y < height; ++y)
            if (!read_row(y)) return false;
        return true;
    }
    static constexpr int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass])
            if (!read_row(y)) return false;
    return true;
}

uint32_t table_colour(const ColorMapObject* map, int index) {
    if (!map || index < 0 || index >= map->ColorCount) return 0;
    const GifColorType& c = map->Colors[index];
    return (uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue;
}

cairo_surface_t* render(const GifFileType* gif, const std::vector<uint8_t>& indices, int screen_w, int screen_h) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, screen_w, screen_h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    const GifImageDesc& image = gif->Image;
    const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
    uint32_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = table_colour(map, i);
    const uint32_t background = table_colour(gif->SColorMap, gif->SBackGroundColor);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < screen_h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        std::fill(row, row + screen_w, background);
        int iy = y - image.Top;
        if (iy < 0 || iy >= image.Height) continue;
        int x0 = std::max(image.Left, 0), x1 = std::min(image.Left + image.Width, screen_w);
        const uint8_t* src = indices.data() + static_cast<size_t>(iy) * image.Width;
        for (int x = x0; x < x1; ++x) row[x] = table[src[x - image.Left]];
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

cairo_surface_t* decode_gif(std::span<const uint8_t> bytes) {
    MemoryReader reader{bytes};
    int error = 0;
    GifHandle gif(DGifOpen(&reader, read_from_memory, &error));
    if (!gif || !seek_first_image(gif.get())) return nullptr;
    const GifImageDesc& image = gif->Image;
    if (!image.ColorMap && !gif->SColorMap) return nullptr;  // no colour for any pixel
    if (!fits_limits(image.Width, image.Height) || image.Left < 0 || image.Top < 0) return nullptr;
    // A screen of no size (some writers leave it 0) is taken as the image's extent.
    int screen_w = gif->SWidth > 0 ? gif->SWidth : image.Left + image.Width;
    int screen_h = gif->SHeight > 0 ? gif->SHeight : image.Top + image.Height;
    if (!fits_limits(screen_w, screen_h)) return nullptr;
    std::vector<uint8_t> indices;
    if (!read_indices(gif.get(), image.Width, image.Height, indices)) return nullptr;
    return render(gif.get(), indices, screen_w, screen_h);
}

}  // namespace kz::picture
