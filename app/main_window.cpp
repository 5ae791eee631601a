// The main window's Created handler and its window commands: the four page
// labels bring a tab page forward by writing CurrentTab, the minimize label
// writes the window's Position, the close label destroys the window (the
// runtime carries the destruction out on the next turn of its loop).
#include "app/program.h"
#include "app/runtime_calls.h"
#include "assets/constants_layout.h"
#include "assets/embedded.h"
#include "blueprint/identifiers.h"
#include "gallery/page_counters.h"

namespace kz::app {

namespace {

// Position 2: minimized.
constexpr uint32_t kMinimized = 2;

void show_tab(uint32_t page) { set_main_window_property(ids::kTabControl, prop::TabCurrentTab, page, 0); }

}  // namespace

void main_window_created() {
    // White, the default transparent colour, is in no pixel of the shape
    // picture, so the region is the whole window.
    call_core(
        core_command::SetWindowShape,
        {main_window_ref(), TypedValue::byte_array(assets::constant(constants::kShapePicture)), TypedValue::omitted()});
    gallery::page_counter(gallery::Gallery::Hero) = 1;
    gallery::page_counter(gallery::Gallery::Skin) = 1;
    gallery::page_counter(gallery::Gallery::Other) = 1;
}

void show_hero_tab(int32_t, int32_t, int32_t) { show_tab(0); }
void show_skin_tab(int32_t, int32_t, int32_t) { show_tab(1); }
void show_other_tab(int32_t, int32_t, int32_t) { show_tab(2); }
void show_records_tab(int32_t, int32_t, int32_t) { show_tab(3); }

void minimize_label_released(int32_t, int32_t, int32_t) {
    set_main_window_property(ids::kMainWindowUnit, prop::WindowPosition, kMinimized, 0);
}

void close_label_released(int32_t, int32_t, int32_t) {
    call_core(core_command::DestroyUnit, {main_window_ref(), TypedValue::omitted()});
}

}  // namespace kz::app
