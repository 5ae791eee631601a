// The program's description of itself that the window runtime reads once,
// inside InitRuntime. Defined in its own target, kz_program_header, because
// its library table names the runtime's support-library records: the
// executable links it together with the runtime, while the program's
// routines (kz_program) stay free of the runtime.
#pragma once

#include "runtime/program_header.h"

namespace kz::app {
extern const ProgramHeader program_header;
}  // namespace kz::app
