// The program's view of the three picture galleries: which picture box shows
// which row, how many pages each gallery has, and which built-in banner each
// box shows on each page. The galleries themselves (Gallery, kGalleries,
// kRows) are those of blueprint/galleries.h.
//
// Banners are constants of the constants segment, referred to by the address
// of their ByteArray's dimension count; the addresses come from the offsets
// that the build generates, so nothing here is typed in by hand.
#pragma once

#include <cstdint>

#include "blueprint/galleries.h"
#include "runtime/types.h"

namespace kz::gallery {

// Number of pages, as many as the build generated banner rows for.
int32_t page_count(Gallery gallery);

// The picture box of row 1 to 3.
UnitId picture_box(Gallery gallery, int row);

// The BuiltInPicture of banner page.row (page 1 to page_count, row 1 to 3):
// the address of its dimension count. Null outside those ranges.
const uint8_t* banner(Gallery gallery, int32_t page, int row);

}  // namespace kz::gallery
