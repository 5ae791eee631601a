// Starting the program the way the runtime's application start-up does.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/platform.h"
#include "runtime/program_header.h"

namespace kz {

// The program file's resources that the runtime looks up by name.
struct ProgramResources {
    std::span<const uint8_t> icon_group;  // DEFAULT_ICON, in .ico form
};

// The runtime's entry table: every entry reaches the runtime that
// run_application is running.
const RuntimeEntryTable& runtime_entry_table();

// Creates the runtime on `platform` for the program described by `header`,
// calls `program_entry` once, runs the release and returns the exit code:
// the quit message's code (0), or -1 after a fatal runtime error.
int run_application(const ProgramHeader& header, int32_t (*program_entry)(), Platform& platform,
                    const ProgramResources& resources = {});

}  // namespace kz
