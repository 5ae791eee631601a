// Stepping the gallery of the tab page shown one page back or forward.
//
// The gallery is found by reading CurrentTab afresh before each comparison
// (tab page 0 costs one reading, 1 two, anything else three). A step acts
// only when the counter lies in its range (next: 1 to pages - 1, previous:
// 2 to pages): it writes the new page's three banners into boxes 1 to 3,
// then, in the hero gallery only, shows or hides the fifteenth button around
// the last page, and last moves the counter. Out of range, nothing is written.
#include <optional>

#include "app/program.h"
#include "app/runtime_calls.h"
#include "blueprint/identifiers.h"
#include "gallery/page_counters.h"
#include "gallery/page_table.h"

namespace kz::app {

namespace {

using gallery::Gallery;

std::optional<Gallery> shown_gallery() {
    if (read_current_tab() == static_cast<int32_t>(Gallery::Hero)) return Gallery::Hero;
    if (read_current_tab() == static_cast<int32_t>(Gallery::Skin)) return Gallery::Skin;
    if (read_current_tab() == static_cast<int32_t>(Gallery::Other)) return Gallery::Other;
    return std::nullopt;
}

void show_banners(Gallery g, int32_t page) {
    for (int row = 1; row <= gallery::kRows; ++row) {
        set_main_window_property(gallery::picture_box(g, row), prop::PictureBoxPicture, gallery::banner(g, page, row));
    }
}

void set_hero_button_15_visible(bool visible) {
    set_main_window_property(ids::kHeroButton15, prop::Visible, visible ? 1u : 0u, 0);
}

}  // namespace

void next_page(int32_t, int32_t, int32_t) {
    std::optional<Gallery> g = shown_gallery();
    if (!g) return;
    int32_t& counter = gallery::page_counter(*g);
    const int32_t k = counter;
    const int32_t last = gallery::page_count(*g);
    if (k < 1 || k > last - 1) return;
    show_banners(*g, k + 1);
    // The hero gallery's last page has no fifteenth button.
    if (*g == Gallery::Hero && k == last - 1) set_hero_button_15_visible(false);
    counter = k + 1;
}

void previous_page(int32_t, int32_t, int32_t) {
    std::optional<Gallery> g = shown_gallery();
    if (!g) return;
    int32_t& counter = gallery::page_counter(*g);
    const int32_t k = counter;
    const int32_t last = gallery::page_count(*g);
    if (k < 2 || k > last) return;
    show_banners(*g, k - 1);
    if (*g == Gallery::Hero && k == last) set_hero_button_15_visible(true);
    counter = k - 1;
}

}  // namespace kz::app
