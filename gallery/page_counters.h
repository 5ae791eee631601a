// The program's only variables: one page counter per gallery, the page that
// its picture boxes show. They are 0 when the process starts; the main
// window's Created handler sets them to 1, and after that only the paging
// handlers change them. Everything runs on the user-interface thread.
#pragma once

#include <cstdint>

#include "gallery/page_table.h"

namespace kz::gallery {

// hero_page, skin_page, other_page.
int32_t& page_counter(Gallery gallery);

// Puts all three counters back to 0, the state at process start.
void reset_page_counters();

}  // namespace kz::gallery
