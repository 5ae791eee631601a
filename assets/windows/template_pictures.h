// The picture files the two window templates hold, by role. The nine initial
// banners are the page 1 banners of the galleries, the very bytes that the
// constants segment also carries.
#pragma once

#include <array>

#include "runtime/template_model.h"

namespace kz::assets {

struct TemplatePictures {
    tpl::Bytes main_background;  // MainWindow's BackgroundPicture
    tpl::Bytes notice;           // NoticeWindow's BackgroundPicture
    tpl::Bytes button_normal;    // NormalPicture of all 45 picture buttons
    tpl::Bytes button_hot;       // HotPicture and PressedPicture of all 45
    // Page 1 banners, [gallery][row - 1] in the order hero, skin, other.
    std::array<std::array<tpl::Bytes, 3>, 3> first_page;
};

}  // namespace kz::assets
