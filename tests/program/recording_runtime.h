// A RuntimeEntryTable that records every call the program makes, with its
// arguments, and answers GetUnitProperty with scripted CurrentTab readings.
// Constructing a RecordingRuntime installs its table into kz::app::runtime;
// destroying it takes the table out again. One may be active at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "runtime/program_header.h"

namespace kz {
// Equal value and type (found by argument-dependent lookup).
bool operator==(const TypedValue& a, const TypedValue& b);
}  // namespace kz

namespace kz::test {

// Entry numbers of the entry table.
enum class Entry : int {
    RaiseError = 0,
    CallDll = 1,
    CallLibrary = 2,
    CallCore = 3,
    GetUnitProperty = 4,
    SetUnitProperty = 5,
    Allocate = 6,
    Resize = 7,
    Release = 8,
    EndProgram = 9,
    RunMessageLoop = 10,
    LoadStartupWindow = 11,
    Service = 12,
};

// One call: its entry, its scalar arguments in order, and its TypedValue
// arguments (entries 1 to 3), first to last.
struct RecordedCall {
    Entry entry = Entry::RaiseError;
    std::vector<uint64_t> words;
    std::vector<TypedValue> values;
};

bool operator==(const RecordedCall& a, const RecordedCall& b);
void PrintTo(const RecordedCall& call, std::ostream* os);

class RecordingRuntime {
public:
    RecordingRuntime();
    ~RecordingRuntime();
    RecordingRuntime(const RecordingRuntime&) = delete;
    RecordingRuntime& operator=(const RecordingRuntime&) = delete;

    const std::vector<RecordedCall>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

    // GetUnitProperty gives these values in turn, then repeats the last.
    void script_readings(std::vector<uint64_t> readings);

    // Called after each call has been recorded.
    std::function<void(const RecordedCall&)> on_call;

private:
    static RecordingRuntime* s_active;
    static void record(RecordedCall call);
    static uint64_t next_reading();

    static const RuntimeEntryTable kTable;
    static void raise_error(int32_t code, const char* message);
    static TypedValue call_dll_command(int32_t number, int32_t argc, const TypedValue* args);
    static TypedValue call_library_command(uint32_t library, uint32_t command, int32_t argc, const TypedValue* args);
    static TypedValue call_core_command(uint32_t command, int32_t argc, const TypedValue* args);
    static uint64_t get_unit_property(WindowId window, UnitId unit, int32_t property, int32_t member);
    static void set_unit_property(WindowId window, UnitId unit, int32_t property, int32_t member, uint32_t low,
                                  uint32_t high);
    static void* allocate(size_t size);
    static void* resize(void* block, size_t size);
    static void release(void* block);
    static void end_program(int32_t code);
    static void run_message_loop();
    static int32_t load_startup_window(WindowId window);
    static uint64_t service(int32_t number, uint64_t argument);

    std::vector<RecordedCall> m_calls;
    std::vector<uint64_t> m_readings{0};
    size_t m_next_reading = 0;
};

// Expected calls, spelled with the numbers the runtime receives.
RecordedCall core_call(uint32_t command, std::vector<TypedValue> args);
RecordedCall library_call(uint32_t library, uint32_t command, std::vector<TypedValue> args);
RecordedCall get_property(uint32_t window, uint32_t unit, int32_t property, int32_t member);
RecordedCall set_property(uint32_t window, uint32_t unit, int32_t property, int32_t member, uint32_t low,
                          uint32_t high);
RecordedCall service_call(int32_t number, uint64_t argument);
RecordedCall run_loop_call();

}  // namespace kz::test
