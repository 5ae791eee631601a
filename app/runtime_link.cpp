#include "app/runtime_link.h"

namespace kz::app {
// Set by the start-up before program_entry runs, or by a test.
const RuntimeEntryTable* runtime = nullptr;
}  // namespace kz::app
