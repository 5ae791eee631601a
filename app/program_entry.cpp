// The program's start and end. program_entry brings the runtime up, registers
// the clean-up hook, loads the main window through start_routine and then
// lives inside the message loop until the last window is gone. The two hooks
// are empty: the program has no globals to set up or free beyond the page
// counters, which start at 0 in static storage.
#include <cstdint>

#include "app/program.h"
#include "app/runtime_calls.h"
#include "app/runtime_link.h"
#include "blueprint/identifiers.h"

namespace kz::app {

int32_t program_entry() {
    runtime->service(service::InitRuntime, 0);
    init_globals();
    runtime->service(service::SetCleanupRoutine, reinterpret_cast<uintptr_t>(&free_globals));
    start_routine();
    runtime->run_message_loop();
    return 0;
}

void init_globals() {}

void free_globals() {}

int32_t start_routine() {
    call_core(core_command::LoadWindow, {main_window_ref(), TypedValue::omitted(), TypedValue::logical(false)});
    return 0;
}

}  // namespace kz::app
