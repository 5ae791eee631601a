// The page table: per gallery the generated segment offsets of its banners,
// indexed [page - 1][row - 1]; the page count is the number of rows the
// build generated, and the picture boxes come from the gallery table.
#include "gallery/page_table.h"

#include <iterator>
#include <span>

#include "assets/constants_layout.h"
#include "assets/embedded.h"

namespace kz::gallery {

namespace {

using BannerRows = std::span<const uint32_t[kRows]>;

BannerRows banners_of(Gallery gallery) {
    switch (gallery) {
        case Gallery::Hero:
            return constants::kHeroBanners;
        case Gallery::Skin:
            return constants::kSkinBanners;
        case Gallery::Other:
            break;
    }
    return constants::kOtherBanners;
}

static_assert(static_cast<int>(std::size(constants::kHeroBanners)) == gallery_info(Gallery::Hero).pages);
static_assert(static_cast<int>(std::size(constants::kSkinBanners)) == gallery_info(Gallery::Skin).pages);
static_assert(static_cast<int>(std::size(constants::kOtherBanners)) == gallery_info(Gallery::Other).pages);

}  // namespace

int32_t page_count(Gallery gallery) { return static_cast<int32_t>(banners_of(gallery).size()); }

UnitId picture_box(Gallery gallery, int row) {
    if (row < 1 || row > kRows) return 0;
    return gallery_info(gallery).box_ids[row - 1];
}

const uint8_t* banner(Gallery gallery, int32_t page, int row) {
    const BannerRows rows = banners_of(gallery);
    if (page < 1 || page > page_count(gallery) || row < 1 || row > kRows) return nullptr;
    return assets::constant(rows[static_cast<size_t>(page - 1)][row - 1]);
}

}  // namespace kz::gallery
