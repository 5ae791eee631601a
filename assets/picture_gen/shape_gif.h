// The main window's shape picture: a GIF89a with a 32-entry colour table,
// one graphic control extension (transparent index 24) and one 880 x 720
// image that copies the main background in black and sixteen dark greys.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/picture_gen/canvas.h"

namespace kz::pictures {

// Maps every pixel of `background` to the nearest of entries 7 to 23 and
// encodes the result.
std::vector<uint8_t> encode_shape_gif(const RgbImage& background);

}  // namespace kz::pictures
