// The files the build produced, read for the tests: the two blocks and the
// picture files they were packed from.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/templates/little_endian.h"

namespace kz::assets::test {

using Bytes = std::vector<uint8_t>;

inline Bytes read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline const Bytes& constants_file() {
    static const Bytes bytes = read_bytes(KZ_ASSET_DIR "/constants.bin");
    return bytes;
}

inline const Bytes& templates_file() {
    static const Bytes bytes = read_bytes(KZ_ASSET_DIR "/templates.bin");
    return bytes;
}

inline Bytes picture_file(const std::string& name) { return read_bytes(KZ_BLOCK_PICTURE_DIR "/" + name); }

}  // namespace kz::assets::test
