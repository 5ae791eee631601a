// A window region straight from a picture file.
//
// The region is the one region_from_picture gives for the decoded picture;
// a GIF is not drawn onto a surface for it, its colour rows go straight into
// the region. Nothing of the decoded picture is kept.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "runtime/platform.h"

namespace kz {

// nullopt when the bytes are no picture or do not decode.
std::optional<std::vector<Rect>> region_from_picture_file(std::span<const uint8_t> bytes, uint32_t transparent_rgb);

}  // namespace kz
