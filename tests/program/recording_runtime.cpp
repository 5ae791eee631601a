/*
 * Stands in for the runtime by installing a table of entry functions that note their arguments and
 * return fixed or scripted results. The program calls through app::runtime; the entry function
 * packs its arguments into a RecordedCall, and record stores it in the active instance and then
 * tells on_call. Property readings alone draw on the script. The builders at the end make expected
 * calls with the same packing, so a test can compare them directly with what was recorded. One
 * instance may live at a time, from before the first call until after the last.
 */
#include "tests/program/recording_runtime.h"

#include <cstdlib>
#include <utility>

#include "app/runtime_link.h"

namespace kz {
// Compares the raw bits and the type, so two texts are equal when their addresses are, whatever
// their characters.
bool operator==(const TypedValue& a, const TypedValue& b) { return a.value == b.value && a.type == b.type; }
}  // namespace kz

namespace kz::test {

namespace {

// Sign-extends, so -1 becomes 0xFFFFFFFFFFFFFFFF. Recorder and builders both use it; a plain
// uint32_t word of 0xFFFFFFFF would not compare equal.
uint64_t word(int32_t v) { return static_cast<uint64_t>(static_cast<int64_t>(v)); }

// Copies the arguments during the call, because the caller's array need not outlive it. A count of
// zero or less, or a null array, gives an empty list.
std::vector<TypedValue> values_of(int32_t argc, const TypedValue* args) {
    if (argc <= 0 || args == nullptr) return {};
    return std::vector<TypedValue>(args, args + argc);
}

}  // namespace

bool operator==(const RecordedCall& a, const RecordedCall& b) {
    return a.entry == b.entry && a.words == b.words && a.values == b.values;
}

void PrintTo(const RecordedCall& call, std::ostream* os) {
    *os << "entry " << static_cast<int>(call.entry) << " (" << std::hex;
    for (uint64_t w : call.words) *os << " 0x" << w;
    *os << " )";
    for (const TypedValue& v : call.values) {
        *os << " [type 0x" << static_cast<uint32_t>(v.type) << " value 0x" << v.value << "]";
    }
    *os << std::dec;
}

// The table holds plain function pointers with no object to go with them, so the entry functions
// find their recorder here.
RecordingRuntime* RecordingRuntime::s_active = nullptr;

const RuntimeEntryTable RecordingRuntime::kTable{
    &raise_error,
    &call_dll_command,
    &call_library_command,
    &call_core_command,
    &get_unit_property,
    &set_unit_property,
    &allocate,
    &resize,
    &release,
    &end_program,
    &run_message_loop,
    &load_startup_window,
    &service,
};

RecordingRuntime::RecordingRuntime() {
    // A second recorder would take over the first one's calls, so the test program stops at once.
    if (s_active != nullptr) std::abort();
    s_active = this;
    app::runtime = &kTable;
}

RecordingRuntime::~RecordingRuntime() {
    app::runtime = nullptr;
    s_active = nullptr;
}

void RecordingRuntime::script_readings(std::vector<uint64_t> readings) {
    m_readings = std::move(readings);
    // Keeps the list from being empty, since next_reading indexes it without a check; an empty
    // script reads as 0.
    if (m_readings.empty()) m_readings.push_back(0);
    m_next_reading = 0;
}

void RecordingRuntime::record(RecordedCall call) {
    // Stored before the callback runs, so on_call already finds the call in the list. The
    // reference it gets is into the vector and may dangle after the next call is recorded.
    s_active->m_calls.push_back(std::move(call));
    if (s_active->on_call) s_active->on_call(s_active->m_calls.back());
}

uint64_t RecordingRuntime::next_reading() {
    RecordingRuntime& r = *s_active;
    uint64_t value = r.m_readings[r.m_next_reading];
    // Stops at the last value instead of running out: {9, 9, 2} reads 9, 9, 2, 2 and so on.
    if (r.m_next_reading + 1 < r.m_readings.size()) ++r.m_next_reading;
    return value;
}

// The code alone is kept; the second argument is dropped and cannot be compared.
void RecordingRuntime::raise_error(int32_t code, const char*) { record({Entry::RaiseError, {word(code)}, {}}); }

TypedValue RecordingRuntime::call_dll_command(int32_t number, int32_t argc, const TypedValue* args) {
    record({Entry::CallDll, {word(number), word(argc)}, values_of(argc, args)});
    return {};
}

TypedValue RecordingRuntime::call_library_command(uint32_t library, uint32_t command, int32_t argc,
                                                  const TypedValue* args) {
    record({Entry::CallLibrary, {library, command, word(argc)}, values_of(argc, args)});
    return {};
}

TypedValue RecordingRuntime::call_core_command(uint32_t command, int32_t argc, const TypedValue* args) {
    record({Entry::CallCore, {command, word(argc)}, values_of(argc, args)});
    // A result the program must not look at.
    return TypedValue::logical(false);
}

uint64_t RecordingRuntime::get_unit_property(WindowId window, UnitId unit, int32_t property, int32_t member) {
    // Recorded first, so on_call runs before the reading is taken from the script.
    record({Entry::GetUnitProperty, {window, unit, word(property), word(member)}, {}});
    return next_reading();
}

void RecordingRuntime::set_unit_property(WindowId window, UnitId unit, int32_t property, int32_t member, uint32_t low,
                                         uint32_t high) {
    record({Entry::SetUnitProperty, {window, unit, word(property), word(member), low, high}, {}});
}

void* RecordingRuntime::allocate(size_t size) {
    record({Entry::Allocate, {size}, {}});
    return nullptr;
}

// The size is recorded without the old pointer, and null is returned, so no memory changes hands.
void* RecordingRuntime::resize(void*, size_t size) {
    record({Entry::Resize, {size}, {}});
    return nullptr;
}

void RecordingRuntime::release(void*) { record({Entry::Release, {}, {}}); }

void RecordingRuntime::end_program(int32_t code) { record({Entry::EndProgram, {word(code)}, {}}); }

void RecordingRuntime::run_message_loop() { record({Entry::RunMessageLoop, {}, {}}); }

int32_t RecordingRuntime::load_startup_window(WindowId window) {
    record({Entry::LoadStartupWindow, {window}, {}});
    return 0;
}

uint64_t RecordingRuntime::service(int32_t number, uint64_t argument) {
    record({Entry::Service, {word(number), argument}, {}});
    return 0;
}

RecordedCall core_call(uint32_t command, std::vector<TypedValue> args) {
    // Taken before args is moved from; afterwards the count could be lost.
    uint64_t argc = args.size();
    return {Entry::CallCore, {command, argc}, std::move(args)};
}

RecordedCall library_call(uint32_t library, uint32_t command, std::vector<TypedValue> args) {
    uint64_t argc = args.size();
    return {Entry::CallLibrary, {library, command, argc}, std::move(args)};
}

RecordedCall get_property(uint32_t window, uint32_t unit, int32_t property, int32_t member) {
    return {Entry::GetUnitProperty, {window, unit, word(property), word(member)}, {}};
}

RecordedCall set_property(uint32_t window, uint32_t unit, int32_t property, int32_t member, uint32_t low,
                          uint32_t high) {
    return {Entry::SetUnitProperty, {window, unit, word(property), word(member), low, high}, {}};
}

RecordedCall service_call(int32_t number, uint64_t argument) { return {Entry::Service, {word(number), argument}, {}}; }

RecordedCall run_loop_call() { return {Entry::RunMessageLoop, {}, {}}; }

}  // namespace kz::test
