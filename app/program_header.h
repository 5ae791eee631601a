// The program's description of itself that the window runtime reads once,
// inside InitRuntime. Defined in its own target, kz_program_header, because
// its library table points at the runtime's support-library records: the
// program only declares that table, and whoever links the program with a
// runtime defines it (entry/library_table.cpp for the executable), so the
// program's routines (kz_program) stay free of the runtime.
#pragma once

#include <cstdint>

#include "runtime/program_header.h"

namespace kz::app {

extern const ProgramHeader program_header;

// The support libraries the program needs, in library-number order: the core
// runtime library, interface extension libraries one and three, and the
// application services library.
inline constexpr int32_t kLibraryCount = 4;
extern const SupportLibraryRecord* const library_table[kLibraryCount];

}  // namespace kz::app
