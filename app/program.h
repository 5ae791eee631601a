// The program's own routines: its entry, its start routine, the two empty
// hooks and the handlers of its two windows. Every one of them reaches the
// window runtime only through kz::app::runtime (app/runtime_link.h), makes
// exactly the calls its role needs, looks at no result and keeps no state but
// the galleries' page counters (gallery/page_counters.h).
#pragma once

#include <cstdint>

#include "blueprint/handler_list.h"
#include "runtime/program_header.h"

namespace kz::app {

// Start-up: InitRuntime, init_globals, free_globals as the clean-up routine,
// start_routine, the message loop; always 0.
int32_t program_entry();
void init_globals();
void free_globals();
// Loads MainWindow (not as a dialog); always 0.
int32_t start_routine();

// Handlers, declared from the handler list so that names and kinds cannot
// drift from the table.
#define KZ_DECLARE_no_args(name) void name();
#define KZ_DECLARE_mouse(name) void name(int32_t x, int32_t y, int32_t key_state);
#define KZ_DECLARE_HANDLER(name, kind) KZ_DECLARE_##kind(name)
KZ_HANDLER_LIST(KZ_DECLARE_HANDLER)
#undef KZ_DECLARE_HANDLER
#undef KZ_DECLARE_mouse
#undef KZ_DECLARE_no_args

// Shared by the two chat handlers.
void open_service_chat();

// The program's table of handler routines, in the order of the handler list;
// the template block's handler words index it.
inline constexpr uint32_t kHandlerCount = static_cast<uint32_t>(HandlerIndex::count);
extern const HandlerRoutine handler_table[kHandlerCount];

}  // namespace kz::app
