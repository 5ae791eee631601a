// The files the build produced, read for the tests: the two blocks and the
// picture files they were packed from.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "runtime/templates/little_endian.h"

namespace kz::assets::test {

using Bytes = std::vector<uint8_t>;

// A set of byte strings, ordered by length and then by content. (g++ 12 at -O3
// wrongly warns that std::vector's own ordering reads out of bounds.)
struct ShorterOrLower {
    bool operator()(const Bytes& a, const Bytes& b) const {
        if (a.size() != b.size()) return a.size() < b.size();
        return !a.empty() && std::memcmp(a.data(), b.data(), a.size()) < 0;
    }
};
using DistinctBytes = std::set<Bytes, ShorterOrLower>;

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

inline Bytes picture_file(const std::string& name) { return read_bytes(KZ_PICTURE_DIR "/" + name); }

}  // namespace kz::assets::test
