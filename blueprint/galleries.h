// The three picture galleries of the main window, as both the program and the
// build tools see them: how many pages each has, the file names of their
// banners, and the units that show them. The window descriptions (initial
// banners, gallery units), the constants segment (every banner of every page)
// and the program's page table are all driven by this one table; the page
// counts below are the only place they are written down.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "blueprint/identifiers.h"

namespace kz::gallery {

// A gallery is named by the tab page it lies on: the value of CurrentTab
// that shows it.
enum class Gallery : int32_t { Hero = 0, Skin = 1, Other = 2 };

inline constexpr std::array<Gallery, 3> kGalleries{Gallery::Hero, Gallery::Skin, Gallery::Other};
inline constexpr int kRows = 3;  // banners per page, one per picture box
inline constexpr int kButtonsPerPage = 15;

struct GalleryInfo {
    int pages;
    std::string_view file_prefix;  // banner P.R is <prefix>_P_R.jpg
    std::string_view box_name;     // 图片框_<role>R
    std::string_view button_name;  // <button_name>N
    uint32_t display_mode;         // of its picture boxes
    const uint32_t* box_ids;       // rows 1 to 3
    const uint32_t* button_ids;    // N = 1 to 15
};

// Indexed by Gallery.
inline constexpr GalleryInfo kGalleryTable[] = {
    {8, "hero", "图片框_英雄", "图形按钮_英雄获取", 1, ids::kHeroBoxes, ids::kHeroButtons},
    {17, "skin", "图片框_皮肤", "图形按钮_皮肤获取", 2, ids::kSkinBoxes, ids::kSkinButtons},
    {3, "other", "图片框_其他", "图形按钮_其他", 1, ids::kOtherBoxes, ids::kOtherButtons},
};
static_assert(std::size(kGalleryTable) == kGalleries.size());

constexpr const GalleryInfo& gallery_info(Gallery g) { return kGalleryTable[static_cast<size_t>(g)]; }

// "hero_5_1.jpg", "skin_13_2.jpg", "other_3_3.jpg".
inline std::string banner_file_name(Gallery g, int page, int row) {
    return std::string(gallery_info(g).file_prefix) + "_" + std::to_string(page) + "_" + std::to_string(row) + ".jpg";
}

}  // namespace kz::gallery
