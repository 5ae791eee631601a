// The program's table of handler routines, expanded from the handler list so
// that a routine's index is its position in that list.
#include "app/program.h"

namespace kz::app {

#define KZ_TABLE_ENTRY(name, kind) HandlerRoutine{.kind = &name},
const HandlerRoutine handler_table[kHandlerCount] = {KZ_HANDLER_LIST(KZ_TABLE_ENTRY)};
#undef KZ_TABLE_ENTRY

}  // namespace kz::app
