// Everything kz_picture_gen writes, by file name: the 84 banners, the window
// pictures, the shape picture, the icon group and the version record.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kz::pictures {

struct GeneratedFile {
    std::string name;
    std::function<std::vector<uint8_t>()> make;
};

// In a fixed order; the main background comes before the shape picture
// drawn from it.
std::vector<GeneratedFile> generated_files();

}  // namespace kz::pictures
