// The built-in data linked read-only into the executable: the constants
// segment, the window template block and the program's resources. Offsets and
// sizes come from the generated assets/constants_layout.h.
#pragma once

#include <cstdint>

extern "C" {
extern const uint8_t kz_constants_segment[];
extern const uint8_t kz_template_block[];
extern const uint8_t kz_icon_group[];
extern const uint8_t kz_icon_group_end[];
extern const uint8_t kz_version_record[];
extern const uint8_t kz_version_record_end[];
}

namespace kz::assets {

// The constant whose first byte lies `offset` bytes into the segment.
inline const uint8_t* constant(uint32_t offset) { return kz_constants_segment + offset; }

}  // namespace kz::assets
