// The generated header assets/constants_layout.h: the sizes of the two
// blocks and the offset of every constant the program names, so that the
// program refers to constants by the offsets the build computed and never by
// hand-typed numbers.
#pragma once

#include <cstdint>
#include <string>

#include "assets/pack/constants_segment.h"

namespace kz::assets {

std::string layout_header(const ConstantsSegment& segment, uint32_t template_block_size);

}  // namespace kz::assets
