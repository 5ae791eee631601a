// The pass-through entry table: copies of the runtime's entries, with three
// replaced by recording wrappers that forward unchanged.
#include "tests/integration/observed_runtime.h"

#include <algorithm>

#include "runtime/core/application.h"

namespace kz::itest {

namespace {

// The wrappers are plain function pointers without a context argument, so what they record has to
// live in globals.
ObservedCalls g_observed;
void (*g_program_cleanup)() = nullptr;

const RuntimeEntryTable& real() { return runtime_entry_table(); }

void counting_cleanup() {
    ++g_observed.cleanup_calls;
    // The trampoline is registered even when the program hands over address 0, and then there is
    // nothing to forward to.
    if (g_program_cleanup) g_program_cleanup();
}

TypedValue observe_core(uint32_t command, int32_t argc, const TypedValue* args) {
    // Noted before forwarding, so a command that issues others while it runs still stands ahead of
    // them.
    g_observed.core_commands.push_back(command);
    return real().call_core_command(command, argc, args);
}

TypedValue observe_library(uint32_t library, uint32_t command, int32_t argc, const TypedValue* args) {
    // The text is read only when the first argument is a non-null Text. It is copied into the log,
    // which therefore does not depend on the argument's lifetime.
    if (library == library::ApplicationInterface && command == app_command::OpenWebAddress && argc > 0 &&
        args[0].type == DataType::Text && args[0].value != 0)
        g_observed.web_addresses.emplace_back(args[0].pointer<const char>());
    return real().call_library_command(library, command, argc, args);
}

uint64_t observe_service(int32_t number, uint64_t argument) {
    // Other services pass straight through. For this one the log keeps the program's address while
    // the runtime receives the trampoline's.
    if (number != service::SetCleanupRoutine) return real().service(number, argument);
    g_observed.cleanup_registered = argument;
    g_program_cleanup = reinterpret_cast<void (*)()>(static_cast<uintptr_t>(argument));
    return real().service(number, reinterpret_cast<uintptr_t>(&counting_cleanup));
}

RuntimeEntryTable make_table() {
    RuntimeEntryTable t = real();
    t.call_core_command = observe_core;
    t.call_library_command = observe_library;
    t.service = observe_service;
    return t;
}

}  // namespace

int ObservedCalls::count(uint32_t core_command) const {
    return static_cast<int>(std::count(core_commands.begin(), core_commands.end(), core_command));
}

ObservedCalls& observed() { return g_observed; }

void reset_observed() {
    // Both are cleared together, or a later run could call the routine of an earlier one.
    g_observed = {};
    g_program_cleanup = nullptr;
}

const RuntimeEntryTable& observed_entry_table() {
    // Built once and static, because app::runtime keeps a pointer to it during a run.
    static const RuntimeEntryTable table = make_table();
    return table;
}

}  // namespace kz::itest
