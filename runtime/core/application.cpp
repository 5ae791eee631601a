// The runtime's application start-up and its entry table.
//
// run_application creates the Runtime, makes it the one the entry table
// reaches (the only global of the runtime), calls the program entry and then
// runs the release. A fatal runtime error unwinds to here as FatalError: the
// error box is shown, the release runs without the clean-up routine, and the
// exit code is -1.
#include "runtime/core/application.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "runtime/core/core_commands.h"
#include "runtime/core/fatal_error.h"
#include "runtime/core/message_box.h"
#include "runtime/core/property_access.h"
#include "runtime/core/runtime.h"
#include "runtime/core/signal_wake.h"
#include "runtime/text/text.h"

namespace kz {

namespace {

core::Runtime* g_current = nullptr;

core::Runtime& current() {
    if (!g_current) {
        std::fputs("kz: the runtime was called while no program runs\n", stderr);
        std::abort();
    }
    return *g_current;
}

void entry_raise_error(int32_t code, const char* message) { current().fatal(code, message ? message : ""); }

TypedValue entry_call_dll_command(int32_t, int32_t, const TypedValue*) { return {}; }

TypedValue entry_call_library_command(uint32_t library, uint32_t command, int32_t argc, const TypedValue* args) {
    return core::CoreCommands(current()).library(library, command, argc, args);
}

TypedValue entry_call_core_command(uint32_t command, int32_t argc, const TypedValue* args) {
    return core::CoreCommands(current()).core(command, argc, args);
}

uint64_t entry_get_unit_property(WindowId window, UnitId unit, int32_t property, int32_t member) {
    return core::PropertyAccess(current()).get(window, unit, property, member);
}

void entry_set_unit_property(WindowId window, UnitId unit, int32_t property, int32_t member, uint32_t low,
                             uint32_t high) {
    core::PropertyAccess(current()).set(window, unit, property, member, low, high);
}

void* entry_allocate(size_t size) { return current().allocate(size); }
void* entry_resize(void* block, size_t size) { return current().resize(block, size); }
void entry_release(void* block) { current().release_block(block); }
void entry_end_program(int32_t code) { throw core::ProgramEnd{code}; }
void entry_run_message_loop() { current().run_message_loop(); }

int32_t entry_load_startup_window(WindowId window) { return current().load_window(window, false) ? 1 : 0; }

uint64_t entry_service(int32_t number, uint64_t argument) {
    switch (number) {
        case service::InitRuntime:
            current().init_runtime();
            return 0;
        case service::SetCleanupRoutine:
            current().set_cleanup_routine(argument);
            return 0;
        default:
            return 0;
    }
}

const RuntimeEntryTable kEntryTable = {
    entry_raise_error,
    entry_call_dll_command,
    entry_call_library_command,
    entry_call_core_command,
    entry_get_unit_property,
    entry_set_unit_property,
    entry_allocate,
    entry_resize,
    entry_release,
    entry_end_program,
    entry_run_message_loop,
    entry_load_startup_window,
    entry_service,
};

// The program's windows stay as they were while the box is up; what the
// desktop uncovers of them is presented again.
void show_fatal_box(core::Runtime& runtime, const core::FatalError& error) {
    std::string text = core::compose_fatal_text(error.code, error.message);
    core::MessageBox box(runtime.platform(), text::gbk_to_utf8(core::fatal_text::kBoxTitle), text::gbk_to_utf8(text));
    box.run([&runtime](const PlatformEvent& event) { runtime.present_exposed(event); });
}

// Runs the program entry; the exit code, or the error that ended the run.
int run_entry(core::Runtime& runtime, int32_t (*program_entry)()) {
    try {
        program_entry();
        return runtime.quit_code();
    } catch (const core::ProgramEnd& end) {
        return end.code;
    }
}

}  // namespace

const RuntimeEntryTable& runtime_entry_table() { return kEntryTable; }

// SIGTERM, SIGINT and SIGHUP wake the loop, which ends the run as a
// ProgramEnd with 128 + the signal's number: the normal release follows. A
// std::bad_alloc from anywhere in the run (the runtime's own containers, a
// surface that could not be made) is the runtime's out-of-memory error. A
// lost display has been reported by the backend; the run ends with 1.
int run_application(const ProgramHeader& header, int32_t (*program_entry)(), Platform& platform,
                    const ProgramResources& resources) {
    core::SignalWake signals;
    platform.watch_wakeup(signals.fd());
    core::Runtime runtime(header, platform, resources);
    runtime.set_signal_wake(&signals);
    core::Runtime* previous = g_current;
    g_current = &runtime;
    int code = 0;
    bool normal_end = false;
    try {
        code = run_entry(runtime, program_entry);
        normal_end = true;
        runtime.release(true);
    } catch (const core::FatalError& error) {
        show_fatal_box(runtime, error);
        code = -1;
    } catch (const std::bad_alloc&) {
        show_fatal_box(runtime, core::FatalError{0, core::fatal_text::kOutOfMemory});
        code = -1;
    } catch (const core::DisplayGone&) {
        code = 1;
    }
    if (!normal_end || code == -1) {
        try {
            runtime.release(false);
        } catch (...) {
        }
    }
    g_current = previous;
    platform.watch_wakeup(-1);
    return code;
}

}  // namespace kz
