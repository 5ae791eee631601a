// A pass-through entry table between the program and the real runtime.
//
// Every entry forwards to kz::runtime_entry_table(); three of them also note
// what went through: the commands of support library 1 (LoadWindow,
// DestroyUnit, SetWindowShape), the commands of the other libraries
// (OpenWebAddress) and the clean-up routine handed to SetCleanupRoutine. The
// routine registered with the runtime is a counting trampoline that calls the
// program's own, so a test sees whether and how often the runtime runs the
// clean-up at the end. Nothing is changed on the way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/program_header.h"

namespace kz::itest {

struct ObservedCalls {
    std::vector<uint32_t> core_commands;     // command numbers, in call order
    std::vector<std::string> web_addresses;  // OpenWebAddress texts, in call order
    uint64_t cleanup_registered = 0;         // the routine the program registered
    int cleanup_calls = 0;                   // times the runtime called it
    int count(uint32_t core_command) const;
};

// Cleared by reset_observed(); filled while a run goes on.
ObservedCalls& observed();
void reset_observed();

// The table to put in kz::app::runtime.
const RuntimeEntryTable& observed_entry_table();

}  // namespace kz::itest
