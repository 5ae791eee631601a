// The page table: per gallery its page count, its three picture boxes and the
// generated segment offsets of its banners, indexed [page - 1][row - 1].
#include "gallery/page_table.h"

#include "app/identifiers.h"
#include "assets/constants_layout.h"
#include "assets/embedded.h"

namespace kz::gallery {

namespace {

struct GalleryPages {
    int32_t pages;
    const uint32_t* boxes;
    const uint32_t (*banners)[kRows];
};

const GalleryPages& pages_of(Gallery gallery) {
    static const GalleryPages hero{8, ids::kHeroBoxes, constants::kHeroBanners};
    static const GalleryPages skin{17, ids::kSkinBoxes, constants::kSkinBanners};
    static const GalleryPages other{3, ids::kOtherBoxes, constants::kOtherBanners};
    switch (gallery) {
        case Gallery::Hero:
            return hero;
        case Gallery::Skin:
            return skin;
        case Gallery::Other:
            break;
    }
    return other;
}

}  // namespace

int32_t page_count(Gallery gallery) { return pages_of(gallery).pages; }

UnitId picture_box(Gallery gallery, int row) {
    if (row < 1 || row > kRows) return 0;
    return pages_of(gallery).boxes[row - 1];
}

const uint8_t* banner(Gallery gallery, int32_t page, int row) {
    const GalleryPages& g = pages_of(gallery);
    if (page < 1 || page > g.pages || row < 1 || row > kRows) return nullptr;
    return assets::constant(g.banners[page - 1][row - 1]);
}

}  // namespace kz::gallery
