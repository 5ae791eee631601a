/*
 * Turns the program's argument lists and property values into calls through the shared pointer
 * runtime, which is null until start-up sets it, so no calling function here may run before that.
 */
#include "app/runtime_calls.h"

#include "app/runtime_link.h"
#include "blueprint/identifiers.h"

namespace kz::app {

TypedValue main_window_ref() { return TypedValue::window_ref(ids::kMainWindow, ids::kMainWindowUnit); }

TypedValue notice_window_ref() { return TypedValue::window_ref(ids::kNoticeWindow, ids::kNoticeWindowUnit); }

void call_core(uint32_t command, std::initializer_list<TypedValue> args) {
    // The list's array lives only until the caller's full expression ends, so the pointer passed
    // here is good for this call alone.
    runtime->call_core_command(command, static_cast<int32_t>(args.size()), args.begin());
}

void call_library(uint32_t library, uint32_t command, std::initializer_list<TypedValue> args) {
    runtime->call_library_command(library, command, static_cast<int32_t>(args.size()), args.begin());
}

void set_main_window_property(UnitId unit, int32_t property, uint32_t value_low, uint32_t value_high) {
    runtime->set_unit_property(ids::kMainWindow, unit, property, prop::WholeValue, value_low, value_high);
}

void set_main_window_property(UnitId unit, int32_t property, const void* address) {
    set_main_window_property(unit, property, low_half(address), high_half(address));
}

int32_t read_current_tab() {
    uint64_t value =
        runtime->get_unit_property(ids::kMainWindow, ids::kTabControl, prop::TabCurrentTab, prop::WholeValue);
    // The upper half is dropped before the sign is applied: a low half of 0xFFFFFFFF comes back as
    // -1.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace kz::app
