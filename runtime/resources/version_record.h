// The program's version record, kept in the executable in the layout of a
// Windows VS_VERSIONINFO resource.
//
// The record is a tree of nodes. Each node is
//
//   uint16 length        bytes of the whole node, children included
//   uint16 value_length  text values: UTF-16 units with the final NUL;
//                        binary values: bytes
//   uint16 type          1 text, 0 binary
//   key                  UTF-16LE, NUL-terminated
//   padding              to a multiple of four from the start of the record
//   value
//   padding              to a multiple of four
//   children             nodes, each starting on a multiple of four
//
// all little-endian. The tree is
//
//   "VS_VERSION_INFO"    binary value: VS_FIXEDFILEINFO (13 uint32: signature
//                        0xFEEF04BD, structure version 0x00010000, file
//                        version high and low, product version high and low,
//                        flags mask, flags, operating system, file type, file
//                        subtype, file date high and low)
//     "StringFileInfo"
//       "080404B0"       one string table; its children are the strings, in
//                        order, each a text node: key = name, value = text
//     "VarFileInfo"
//       "Translation"    binary value: pairs of uint16 (language, code page)
//
// A version number a.b.c.d is stored as high = a << 16 | b, low = c << 16 | d.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kz {

struct VersionRecord {
    std::array<uint16_t, 4> file_version{};
    std::array<uint16_t, 4> product_version{};
    uint32_t file_flags = 0;
    uint32_t file_os = 0;                                      // 4: 32-bit Windows
    uint32_t file_type = 0;                                    // 1: application
    std::string string_table_key;                              // language and code page in hexadecimal, "080404B0"
    std::vector<std::pair<std::string, std::string>> strings;  // UTF-8, in table order
    std::vector<std::pair<uint16_t, uint16_t>> translations;   // language, code page
    friend bool operator==(const VersionRecord&, const VersionRecord&) = default;
};

constexpr uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
constexpr uint32_t kFileOsWindows32 = 4;
constexpr uint32_t kFileTypeApplication = 1;

// Writes the record in the layout above.
std::vector<uint8_t> encode_version_record(const VersionRecord& record);

// Reads a record in the layout above; nullopt when the bytes are not one.
std::optional<VersionRecord> read_version_record(std::span<const uint8_t> bytes);

}  // namespace kz
