// The three picture galleries as the build sees them: their page counts, the
// file names of their banners, and the units that show them. Both the window
// descriptions (initial banners, gallery units) and the constants segment
// (every banner of every page) are driven by this one table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/identifiers.h"

namespace kz::assets {

enum class Gallery { Hero, Skin, Other };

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

inline const GalleryInfo& gallery_info(Gallery g) {
    static const GalleryInfo hero{8, "hero", "图片框_英雄", "图形按钮_英雄获取", 1, ids::kHeroBoxes, ids::kHeroButtons};
    static const GalleryInfo skin{17, "skin",          "图片框_皮肤",    "图形按钮_皮肤获取",
                                  2,  ids::kSkinBoxes, ids::kSkinButtons};
    static const GalleryInfo other{3, "other", "图片框_其他", "图形按钮_其他", 1, ids::kOtherBoxes, ids::kOtherButtons};
    switch (g) {
        case Gallery::Hero:
            return hero;
        case Gallery::Skin:
            return skin;
        case Gallery::Other:
            break;
    }
    return other;
}

inline std::string banner_file_name(Gallery g, int page, int row) {
    return std::string(gallery_info(g).file_prefix) + "_" + std::to_string(page) + "_" + std::to_string(row) + ".jpg";
}

}  // namespace kz::assets
