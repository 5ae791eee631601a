// GIF files through giflib, read from memory: the first image only.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "runtime/platform.h"

namespace kz::picture {

// A CAIRO_FORMAT_RGB24 surface of the logical screen's size, or nullptr when
// the file does not decode.
cairo_surface_t* decode_gif(std::span<const uint8_t> bytes);

// Which LZW decoder reads the image data for a region: our own where the
// stream is a plain one (giflib takes over where it gives up), or giflib alone.
enum class LzwReader { Own, Giflib };

// The region that the decoded picture would give (region_from_picture), made
// from the colour indices row by row without a surface; nullopt when the
// file does not decode.
std::optional<std::vector<Rect>> gif_region(std::span<const uint8_t> bytes, uint32_t transparent_rgb,
                                            LzwReader reader = LzwReader::Own);

}  // namespace kz::picture
