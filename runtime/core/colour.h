// Template colours are 0x00BBGGRR words; drawing takes 0x00RRGGBB. The value
// 0xFF000000 stands for the system's button-face colour.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "runtime/types.h"

namespace kz::core {

constexpr uint32_t kButtonFaceRgb = 0xF0F0F0;

inline uint32_t rgb_from_colour_word(uint32_t word) {
    if (word == kButtonFaceColour) return kButtonFaceRgb;
    return ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >> 16) & 0xFF);
}

inline void set_source_rgb(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

}  // namespace kz::core
