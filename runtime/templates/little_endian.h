// Little-endian fields of 1 to 4 bytes, the byte order of every binary
// format here: the window template block, the constants segment and its
// ByteArrays, icon and bitmap records, and the TIFF inside an Exif segment.
// ByteReader and ByteWriter read and write their words with these; so does
// every other reader or writer of such fields. Readers check their bounds
// before they call get_le.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kz {

// Appends the low `width` bytes of `value`, lowest first.
inline void put_le(std::vector<uint8_t>& out, uint32_t value, int width = 4) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The `width`-byte field at `at`.
inline uint32_t get_le(std::span<const uint8_t> bytes, size_t at, int width = 4) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) value |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
    return value;
}

// Overwrites the `width`-byte field at `at`.
inline void set_le(std::span<uint8_t> bytes, size_t at, uint32_t value, int width = 4) {
    for (int i = 0; i < width; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace kz
