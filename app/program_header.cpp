// The ProgramHeader: kind 3, the identifier counter of the templates, the
// start routine, the two built-in blocks with their generated sizes, the four
// support libraries in library-number order (the table that the executable's
// wiring fills with the runtime's records), no DLL commands, and the handler
// table that the template block's handler words index.
#include "app/program_header.h"

#include "app/program.h"
#include "assets/constants_layout.h"
#include "assets/embedded.h"
#include "blueprint/identifiers.h"

namespace kz::app {

namespace {

constexpr uint32_t kProgramKind = 3;

}  // namespace

const ProgramHeader program_header{
    .program_kind = kProgramKind,
    .reserved = 0,
    .identifier_counter = ids::kIdentifierCounter,
    .start_routine = &start_routine,
    .constants_start = kz_constants_segment,
    .constants_size = constants::kSegmentSize,
    .templates_start = kz_template_block,
    .templates_size = constants::kTemplateBlockSize,
    .library_count = kLibraryCount,
    .library_table = library_table,
    .dll_command_count = 0,
    .dll_library_names = nullptr,
    .dll_entry_names = nullptr,
    .handler_table = handler_table,
    .handler_count = kHandlerCount,
};

}  // namespace kz::app
