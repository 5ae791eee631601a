/*
 * Keeps one page number per gallery in file-local variables and hands out references to them, so a
 * caller that assigns through page_counter changes the stored counter itself.
 */
#include "gallery/page_counters.h"

namespace kz::gallery {

namespace {
int32_t hero_page = 0;
int32_t skin_page = 0;
int32_t other_page = 0;
}  // namespace

int32_t& page_counter(Gallery gallery) {
    switch (gallery) {
        case Gallery::Hero:
            return hero_page;
        case Gallery::Skin:
            return skin_page;
        case Gallery::Other:
            break;
    }
    return other_page;
}

void reset_page_counters() {
    hero_page = 0;
    skin_page = 0;
    other_page = 0;
}

}  // namespace kz::gallery
