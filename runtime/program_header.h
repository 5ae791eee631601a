// The records through which the window runtime and the program find each other.
//
// ProgramHeader is the program's fixed description of itself: its start
// routine, its constants segment, its window template block and the support
// libraries it needs. The runtime reads it once, inside InitRuntime.
//
// 64-bit layout: every field that holds an address is pointer-sized; the
// fields stay in their documented order. Two fields follow the thirteen:
// the program's table of handler routines, which the handler words of the
// template block index (0xFFFFFFFF: no handler).
//
// RuntimeEntryTable is the only door from the program into the runtime: the
// program calls nothing else, so tests can put a recording table in its place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/types.h"

namespace kz {

// A handler routine of the program. Exactly one pointer is set. Handlers of
// events without arguments (Created, Clicked) take none; handlers of mouse
// events take x, y and the key state. A routine with a result may return
// Logical false to keep the input from the unit; any other result, and the
// routines without one, let the input go on.
struct HandlerRoutine {
    void (*no_args)() = nullptr;
    void (*mouse)(int32_t x, int32_t y, int32_t key_state) = nullptr;
    TypedValue (*with_result)(const int32_t* args, int32_t count) = nullptr;
};

constexpr uint32_t kNoHandler = 0xFFFFFFFF;

// Messages a support library's notification entry receives.
namespace library_message {
constexpr int32_t Initialise = 1;
constexpr int32_t ProgramEnds = 2;
}  // namespace library_message

struct SupportLibraryRecord {
    const char* name;  // GBK
    uint16_t major;
    uint16_t minor;
    uint32_t build;
    void (*notify)(int32_t message);  // may be null
};

struct ProgramHeader {
    uint32_t program_kind;        // 3
    uint32_t reserved;            // 0
    uint32_t identifier_counter;  // every serial number in the templates is below it
    int32_t (*start_routine)();
    const uint8_t* constants_start;
    uint32_t constants_size;  // 0 registers no range
    const uint8_t* templates_start;
    uint32_t templates_size;  // 0: no window templates
    int32_t library_count;
    const SupportLibraryRecord* const* library_table;
    int32_t dll_command_count;  // 0
    const char* const* dll_library_names;
    const char* const* dll_entry_names;
    // Handler words of the template block index this table.
    const HandlerRoutine* handler_table;
    uint32_t handler_count;
};

// Commands of support library 1 (entry 3).
namespace core_command {
constexpr uint32_t LoadWindow = 0;
constexpr uint32_t DestroyUnit = 1;
constexpr uint32_t SetWindowShape = 2;
}  // namespace core_command

// Support library numbers and their commands (entry 2).
namespace library {
constexpr uint32_t Core = 1;
constexpr uint32_t InterfaceOne = 2;
constexpr uint32_t InterfaceThree = 3;
constexpr uint32_t ApplicationInterface = 4;
}  // namespace library
namespace app_command {
constexpr uint32_t OpenWebAddress = 0;
}  // namespace app_command

// Numbered services (entry 12).
namespace service {
constexpr int32_t SetCleanupRoutine = 3;
constexpr int32_t InitRuntime = 6;
}  // namespace service

struct RuntimeEntryTable {
    // 0: raise a numbered runtime error (fatal; does not return).
    void (*raise_error)(int32_t code, const char* message);
    // 1: call a DLL command by its number.
    TypedValue (*call_dll_command)(int32_t number, int32_t argc, const TypedValue* args);
    // 2: call a command of a support library other than number 1.
    TypedValue (*call_library_command)(uint32_t library, uint32_t command, int32_t argc, const TypedValue* args);
    // 3: call a command of support library 1.
    TypedValue (*call_core_command)(uint32_t command, int32_t argc, const TypedValue* args);
    // 4: GetUnitProperty -> the value (low and high halves).
    uint64_t (*get_unit_property)(WindowId window, UnitId unit, int32_t property, int32_t member);
    // 5: SetUnitProperty.
    void (*set_unit_property)(WindowId window, UnitId unit, int32_t property, int32_t member, uint32_t value_low,
                              uint32_t value_high);
    // 6 to 8: memory. Allocation failure is a fatal runtime error.
    void* (*allocate)(size_t size);
    void* (*resize)(void* block, size_t size);
    void (*release)(void* block);
    // 9: end the program with an exit code.
    void (*end_program)(int32_t code);
    // 10: RunMessageLoop.
    void (*run_message_loop)();
    // 11: load a start-up window named by its identifier.
    int32_t (*load_startup_window)(WindowId window);
    // 12: numbered services; the argument's meaning depends on the service.
    uint64_t (*service)(int32_t number, uint64_t argument);
};

}  // namespace kz
