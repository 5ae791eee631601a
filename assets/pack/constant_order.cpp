// previous_page names the banners of every page it can step back to (pages 1
// to last - 1), next_page those of every page it can step forward to (pages 2
// to last), each gallery by gallery (hero, skin, other), page upward, rows
// 1 to 3. Only each gallery's last page is new by the time next_page is read.
#include "assets/pack/constant_order.h"

#include <algorithm>

namespace kz::assets {

using gallery::Gallery;
using gallery::kGalleries;
using gallery::kRows;
namespace {

void name_banners(std::vector<Constant>& out, int first_page, int last_page_offset) {
    for (Gallery g : kGalleries) {
        const int last = gallery_info(g).pages + last_page_offset;
        for (int page = first_page; page <= last; ++page)
            for (int row = 1; row <= kRows; ++row) out.push_back({Constant::Kind::Banner, g, page, row});
    }
}

}  // namespace

std::vector<Constant> mentions_in_routine_order() {
    std::vector<Constant> out;
    out.push_back({Constant::Kind::ChatAddress});   // open_service_chat
    out.push_back({Constant::Kind::SiteAddress});   // site_link_released
    name_banners(out, 1, -1);                       // previous_page
    out.push_back({Constant::Kind::ShapePicture});  // main_window_created
    name_banners(out, 2, 0);                        // next_page
    return out;
}

std::vector<Constant> constants_in_order_of_first_mention() {
    std::vector<Constant> order;
    for (const Constant& c : mentions_in_routine_order())
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    return order;
}

}  // namespace kz::assets
