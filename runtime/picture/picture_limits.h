// Size limits both decoders apply before they allocate anything, so that a
// damaged or crafted header cannot make them exhaust memory.
#pragma once

#include <cstdint>

namespace kz::picture {

constexpr uint64_t max_pixels = 64u * 1024 * 1024;
constexpr int max_side = 32767;  // Cairo's own limit on an image surface's side

inline bool fits_limits(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= max_side && height <= max_side && width * height <= max_pixels;
}

}  // namespace kz::picture
