// The program's icon group DEFAULT_ICON as a standard .ico file: ten DIB
// images with AND masks, none PNG-compressed, in this order: 48, 32, 16 at
// 4 bits (16 colours); 48, 32, 16 at 8 bits (256 colours); 128, 48, 32, 16 at
// 32 bits with alpha.
#pragma once

#include <cstdint>
#include <vector>

namespace kz::pictures {

std::vector<uint8_t> build_icon_group();

}  // namespace kz::pictures
