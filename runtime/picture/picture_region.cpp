// The window region a picture gives: every pixel whose colour differs from
// the transparent colour.
//
// Each row is cut into runs of such pixels. Consecutive rows with the same
// runs form one band, and each run of a band becomes one rectangle as high
// as the band, so the rectangles come out sorted by band and then by column,
// and a picture with no transparent pixel gives a single rectangle.
#include <cstring>

#include "runtime/picture/picture.h"

namespace kz {
namespace {

struct Run {
    int x0 = 0, x1 = 0;  // columns [x0, x1)
    friend bool operator==(const Run&, const Run&) = default;
};

void row_runs(const uint32_t* row, int width, uint32_t transparent, std::vector<Run>& runs) {
    runs.clear();
    int x = 0;
    while (x < width) {
        while (x < width && (row[x] & 0x00FFFFFFu) == transparent) ++x;
        if (x == width) break;
        int start = x;
        while (x < width && (row[x] & 0x00FFFFFFu) != transparent) ++x;
        runs.push_back({start, x});
    }
}

void emit_band(const std::vector<Run>& runs, int y, int height, std::vector<Rect>& out) {
    for (const Run& run : runs) out.push_back({run.x0, y, run.x1 - run.x0, height});
}

}  // namespace

std::vector<Rect> region_from_picture(const Picture& picture, uint32_t transparent_rgb) {
    std::vector<Rect> rects;
    if (picture.empty()) return rects;
    cairo_surface_t* surface = picture.surface();
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = picture.width(), height = picture.height();
    const uint32_t transparent = transparent_rgb & 0x00FFFFFFu;
    std::vector<Run> band, current;
    int band_top = 0;
    for (int y = 0; y < height; ++y) {
        row_runs(reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride), width, transparent,
                 current);
        if (y > 0 && current == band) continue;
        emit_band(band, band_top, y - band_top, rects);
        band.swap(current);
        band_top = y;
    }
    emit_band(band, band_top, height - band_top, rects);
    return rects;
}

}  // namespace kz
