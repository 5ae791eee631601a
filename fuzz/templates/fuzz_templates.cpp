// Feeds arbitrary bytes to the template block reader and everything that
// works on what it reads: handler binding and lookup, every type-data reader,
// the page list, mouse pointers and the working template. The same bytes also
// go straight to each type-data reader, which rarely sees a whole block. A
// damaged block may only end in TemplateReadError.
#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/templates/templates.h"

namespace {

using namespace kz::tpl;

bool raises_events(uint32_t type) { return type != 0x00010001u + 0x100u; }

void read_type_data(std::span<const uint8_t> bytes) {
    (void)read_window_data(bytes);
    (void)read_picture_box_data(bytes);
    (void)read_hyperlink_data(bytes);
    (void)read_picture_button_data(bytes);
    (void)read_label_data(bytes);
    if (auto tab = read_tab_control_data(bytes)) {
        (void)read_page_list(tab->tab_list);
        (void)image_list_present(tab->tab_images);
    }
    (void)read_page_list(bytes);
    (void)image_list_present(bytes);
    (void)font_present(bytes);
    const MousePointer pointer = resolve_mouse_pointer(bytes);
    if (!pointer.cursor_file.empty()) (void)pointer.cursor_file.back();
}

void exercise_window(const Block& block, const BoundBindings& bound, const WindowEntry& window) {
    WorkingTemplate working(window);
    for (size_t u = 0; u < window.units.size(); ++u) {
        const UnitItem& unit = window.units[u];
        read_type_data(unit.type_data);
        (void)resolve_mouse_pointer(unit.mouse_pointer);
        const uint32_t id = u < window.unit_ids.size() ? window.unit_ids[u] : 0;
        for (int32_t event : {0, -2, unit.bindings.empty() ? 1 : unit.bindings[0].event}) {
            (void)find_handler(block, bound, window.window_id, id, event, raises_events);
        }
        const int index = static_cast<int>(u);
        for (int32_t property = 0; property < 8; ++property) {
            working.set_common(index, property, working.get_common(index, property) + 70000);
        }
    }
    working.restore();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    read_type_data(bytes);
    try {
        const Block block = read_block(bytes);
        static const kz::HandlerRoutine table[16] = {};
        const BoundBindings bound = bind_handlers(block, table, 16);
        for (const WindowEntry& window : block.windows) exercise_window(block, bound, window);
    } catch (const TemplateReadError&) {
        // A damaged block: the runtime makes this the fatal start-up error.
    }
    return 0;
}
