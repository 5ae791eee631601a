// The LZW data of a GIF image, decoded without giflib for speed.
//
// Only a plain stream is decoded: a minimum code size of 2 to 8, every code
// already in the table (or the one being defined), no end code before the
// last pixel and sub-blocks that run on to their empty terminator. For
// anything else it gives up, and the caller lets giflib decide what the data
// holds; where it succeeds, its indices are the ones giflib gives.
#pragma once

#include <cstdint>
#include <span>

namespace kz::picture {

// Decodes the sub-blocks `blocks` (from the first block's length byte on)
// into exactly out.size() colour indices, in stream order. False when the
// stream is not a plain one (see above); `out` then holds no result.
bool decode_lzw(int min_code_size, std::span<const uint8_t> blocks, std::span<uint8_t> out);

}  // namespace kz::picture
