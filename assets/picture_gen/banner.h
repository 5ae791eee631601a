// The gallery banners: 84 strips of five framed tiles, one tile above each of
// the five picture buttons of the row beneath. Each tile shows a drawn
// picture (a character, a character in another outfit, or an item) under a
// caption along its top edge, and carries the banner's name, such as
// "英雄 5.1", large at its foot, so every banner can be told apart.
#pragma once

#include <string>

#include "assets/picture_gen/canvas.h"
#include "blueprint/galleries.h"

namespace kz::pictures {

using gallery::Gallery;

struct BannerId {
    Gallery gallery = Gallery::Hero;
    int page = 1;
    int row = 1;
};

// "英雄 5.1", "皮肤 13.2", "其他 3.3".
std::string banner_label(const BannerId& id);
// "hero_5_1.jpg", "skin_13_2.jpg", "other_3_3.jpg".
std::string banner_file_name(const BannerId& id);

constexpr int kBannerWidth = 862;

RgbImage paint_banner(const BannerId& id, int height);

}  // namespace kz::pictures
