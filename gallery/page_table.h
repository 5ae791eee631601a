// The three picture galleries of the main window: which picture box shows
// which row, how many pages each gallery has, and which built-in banner each
// box shows on each page.
//
// A gallery is named by the tab page it lies on (hero 0, skin 1, other 2).
// Banners are constants of the constants segment, referred to by the address
// of their ByteArray's dimension count; the addresses come from the offsets
// that the build generates, so nothing here is typed in by hand.
#pragma once

#include <cstdint>

#include "runtime/types.h"

namespace kz::gallery {

// Gallery = the value of CurrentTab that shows it.
enum class Gallery : int32_t { Hero = 0, Skin = 1, Other = 2 };

inline constexpr Gallery kGalleries[] = {Gallery::Hero, Gallery::Skin, Gallery::Other};
inline constexpr int kRows = 3;  // banners per page, one per picture box

// Number of pages: hero 8, skin 17, other 3.
int32_t page_count(Gallery gallery);

// The picture box of row 1 to 3.
UnitId picture_box(Gallery gallery, int row);

// The BuiltInPicture of banner page.row (page 1 to page_count, row 1 to 3):
// the address of its dimension count. Null outside those ranges.
const uint8_t* banner(Gallery gallery, int32_t page, int row);

}  // namespace kz::gallery
