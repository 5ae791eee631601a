// The constants of the segment and their order. The order is that of first
// mention: reading the routines that name constants in the program's order of
// routines (open_service_chat, site_link_released, previous_page,
// main_window_created, next_page), each constant takes its place where it is
// named for the first time. The routines' mentions are modelled here the way
// the routines name them, and the order falls out of dropping repeats.
#pragma once

#include <vector>

#include "blueprint/galleries.h"

namespace kz::assets {

struct Constant {
    enum class Kind { ChatAddress, SiteAddress, Banner, ShapePicture } kind = Kind::Banner;
    gallery::Gallery gallery = gallery::Gallery::Hero;  // banners only
    int page = 0;                                       // banners only, from 1
    int row = 0;                                        // banners only, 1 to 3
    bool operator==(const Constant&) const = default;
};

// Every constant named by each routine, in routine order, repeats included.
std::vector<Constant> mentions_in_routine_order();
// The segment's items: the mentions without repeats.
std::vector<Constant> constants_in_order_of_first_mention();

}  // namespace kz::assets
