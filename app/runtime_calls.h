// The few shapes in which the program's routines call the window runtime,
// each one entry of the entry table with the program's fixed identifiers.
// Nothing here looks at a result.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "runtime/types.h"

namespace kz::app {

TypedValue main_window_ref();
TypedValue notice_window_ref();

// Entry 3: a command of support library 1, its arguments first to last.
void call_core(uint32_t command, std::initializer_list<TypedValue> args);
// Entry 2: a command of another support library.
void call_library(uint32_t library, uint32_t command, std::initializer_list<TypedValue> args);

// Entry 5 on a unit of MainWindow, the whole value (member selector -1).
void set_main_window_property(UnitId unit, int32_t property, uint32_t value_low, uint32_t value_high);
// Entry 5 with an address split into its low and high 32 bits.
void set_main_window_property(UnitId unit, int32_t property, const void* address);

// Entry 4: CurrentTab of the tab control, the low 32 bits of the value.
int32_t read_current_tab();

}  // namespace kz::app
