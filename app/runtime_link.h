// The program's one link to the window runtime: the entry table its routines
// call through. Start-up points it at the runtime's table; tests point it at a
// recording table.
#pragma once

#include "runtime/program_header.h"

namespace kz::app {
extern const RuntimeEntryTable* runtime;
}  // namespace kz::app
