// The window region a picture gives: every pixel whose colour differs from
// the transparent colour, merged row by row into bands (RegionBuilder).
#include <cstring>

#include "runtime/picture/gif_decoder.h"
#include "runtime/picture/picture.h"
#include "runtime/picture/picture_shape.h"
#include "runtime/picture/region_builder.h"

namespace kz {

namespace picture {

// Rows go in from top to bottom, and a band stays open while the rows repeat its runs; its
// rectangles are written only when a differing row or finish() closes it. region_from_picture
// feeds the rows of a Cairo surface through this, while region_from_picture_file hands a GIF to
// gif_region and decodes other pictures to a surface first.
RegionBuilder::RegionBuilder(int width, uint32_t transparent_rgb)
    : m_width(width), m_transparent(transparent_rgb & 0x00FFFFFFu) {}

void RegionBuilder::add_row(const uint32_t* row) {
    m_current.clear();
    int x = 0;
    while (x < m_width) {
        while (x < m_width && (row[x] & 0x00FFFFFFu) == m_transparent) ++x;
        if (x == m_width) break;
        int start = x;
        while (x < m_width && (row[x] & 0x00FFFFFFu) != m_transparent) ++x;
        // A row T A A T B, with T transparent, gives the runs [1, 3) and [4, 5).
        m_current.push_back({start, x});
    }
    // m_band is still empty at row 0, so emit_band adds nothing then. If rows 0 to 2 match and row
    // 3 differs, emit_band(3) writes height 3 and the new band starts at 3.
    if (m_row == 0 || m_current != m_band) {
        emit_band(m_row);
        m_band.swap(m_current);
        m_band_top = m_row;
    }
    ++m_row;
}

void RegionBuilder::emit_band(int end_row) {
    for (const Run& run : m_band) m_rects.push_back({run.x0, m_band_top, run.x1 - run.x0, end_row - m_band_top});
}

std::vector<Rect> RegionBuilder::finish() {
    // No differing row follows the last band, so the row count closes it.
    emit_band(m_row);
    m_band.clear();
    return std::move(m_rects);
}

}  // namespace picture

std::vector<Rect> region_from_picture(const Picture& picture, uint32_t transparent_rgb) {
    if (picture.empty()) return {};
    cairo_surface_t* surface = picture.surface();
    // Pending Cairo drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    picture::RegionBuilder builder(picture.width(), transparent_rgb);
    for (int y = 0; y < picture.height(); ++y)
        builder.add_row(reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride));
    return builder.finish();
}

}  // namespace kz

namespace kz {

std::optional<std::vector<Rect>> region_from_picture_file(std::span<const uint8_t> bytes, uint32_t transparent_rgb) {
    if (recognise_picture(bytes) == PictureKind::Gif) return picture::gif_region(bytes, transparent_rgb);
    std::optional<Picture> decoded = decode_picture(bytes);
    if (!decoded) return std::nullopt;
    return region_from_picture(*decoded, transparent_rgb);
}

}  // namespace kz
