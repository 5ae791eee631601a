// JPEG files through libjpeg, read from memory.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <span>

namespace kz::picture {

// A CAIRO_FORMAT_RGB24 surface, or nullptr when the file does not decode.
cairo_surface_t* decode_jpeg(std::span<const uint8_t> bytes);

}  // namespace kz::picture
