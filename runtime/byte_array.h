// A ByteArray as it lies in memory (a constant of the constants segment, or
// any array the program hands to the runtime): the dimension count, always
// 1, and the length n as little-endian 32-bit words, then the n bytes. A
// ByteArray value holds the address of its dimension count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/templates/little_endian.h"

namespace kz::byte_array {

inline constexpr size_t kHeaderSize = 8;  // dimension count and length

// The bytes of the array at `array`; none for a null address or a length
// that is 0 or negative. The array itself is never written.
inline std::span<const uint8_t> contents(const uint8_t* array) {
    if (!array) return {};
    const auto length = static_cast<int32_t>(get_le(std::span(array, kHeaderSize), 4));
    if (length <= 0) return {};
    return {array + kHeaderSize, static_cast<size_t>(length)};
}

// Appends `bytes` laid out as a ByteArray.
inline void append(std::vector<uint8_t>& out, std::span<const uint8_t> bytes) {
    put_le(out, 1);
    put_le(out, static_cast<uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace kz::byte_array
