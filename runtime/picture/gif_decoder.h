// GIF files through giflib, read from memory: the first image only.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <span>

namespace kz::picture {

// A CAIRO_FORMAT_RGB24 surface of the logical screen's size, or nullptr when
// the file does not decode.
cairo_surface_t* decode_gif(std::span<const uint8_t> bytes);

}  // namespace kz::picture
