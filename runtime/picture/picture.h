// Built-in pictures: recognising their kind from the first bytes and decoding
// them once into a surface that painting reuses.
//
// A JPEG is decoded with libjpeg from memory, with its default settings, into
// 8-bit RGB (grey repeated into the three channels); no ICC profile or Exif
// orientation is applied. A file whose data is cut short or damaged gives no
// picture. A GIF gives its first image, drawn at its place on a surface of the
// logical screen's size, each pixel the colour of its entry in the local or
// else the global colour table (the transparent index too: pictures are
// opaque); the rest of the screen shows the background colour. Anything that
// cannot be recognised or decoded, or is larger than 64 M pixels or 32767 on
// a side, gives no picture and no report.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "runtime/platform.h"

namespace kz {

enum class PictureKind { None, Jpeg, Gif };

// FF D8: JPEG; "GIF89a" or "GIF87a": GIF; fewer than six bytes or anything else: none.
PictureKind recognise_picture(std::span<const uint8_t> bytes);

// A decoded picture held as an opaque Cairo image surface (CAIRO_FORMAT_RGB24).
class Picture {
public:
    Picture() = default;
    explicit Picture(cairo_surface_t* surface);  // takes ownership
    ~Picture();
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int width() const;
    int height() const;
    bool empty() const { return m_surface == nullptr; }
    cairo_surface_t* surface() const { return m_surface; }
    // 0x00RRGGBB of one pixel.
    uint32_t pixel(int x, int y) const;

private:
    cairo_surface_t* m_surface = nullptr;
};

// Decodes a whole picture file; nullopt when it is no picture or fails to decode.
std::optional<Picture> decode_picture(std::span<const uint8_t> bytes);

// The region of pixels whose colour differs from `transparent_rgb` (0x00RRGGBB)
// in at least one channel, as rectangles in picture coordinates (runs merged
// row by row into bands).
std::vector<Rect> region_from_picture(const Picture& picture, uint32_t transparent_rgb);

}  // namespace kz
