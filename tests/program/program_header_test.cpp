// The ProgramHeader's fields. The four support-library records belong to the
// runtime, which this test does not link: stand-ins give them addresses.
#include "app/program_header.h"

#include <gtest/gtest.h>

#include "app/program.h"
#include "assets/constants_layout.h"
#include "assets/embedded.h"
#include "runtime/core/libraries.h"

namespace kz {
const SupportLibraryRecord kCoreLibrary{"core", 5, 0, 64, nullptr};
const SupportLibraryRecord kInterfaceLibraryOne{"one", 2, 0, 2, nullptr};
const SupportLibraryRecord kInterfaceLibraryThree{"three", 3, 0, 2, nullptr};
const SupportLibraryRecord kApplicationLibrary{"application", 3, 0, 0, nullptr};
}  // namespace kz

namespace kz::test {
namespace {

TEST(ProgramHeader, DescribesTheProgram) {
    const ProgramHeader& h = app::program_header;
    EXPECT_EQ(h.program_kind, 3u);
    EXPECT_EQ(h.reserved, 0u);
    EXPECT_EQ(h.identifier_counter, 0x13740u);
    EXPECT_EQ(h.start_routine, &app::start_routine);
    EXPECT_EQ(h.constants_start, kz_constants_segment);
    EXPECT_EQ(h.constants_size, constants::kSegmentSize);
    EXPECT_EQ(h.templates_start, kz_template_block);
    EXPECT_EQ(h.templates_size, constants::kTemplateBlockSize);
    EXPECT_EQ(h.dll_command_count, 0);
    EXPECT_EQ(h.dll_library_names, nullptr);
    EXPECT_EQ(h.dll_entry_names, nullptr);
}

TEST(ProgramHeader, ListsTheFourLibrariesInLibraryNumberOrder) {
    const ProgramHeader& h = app::program_header;
    ASSERT_EQ(h.library_count, 4);
    EXPECT_EQ(h.library_table[0], &kCoreLibrary);
    EXPECT_EQ(h.library_table[1], &kInterfaceLibraryOne);
    EXPECT_EQ(h.library_table[2], &kInterfaceLibraryThree);
    EXPECT_EQ(h.library_table[3], &kApplicationLibrary);
}

// Created and Clicked handlers take no arguments; the 12 others are mouse
// handlers. Which routine stands at each index is checked by running the
// table in the program's routine tests.
TEST(ProgramHeader, HandlerTableHasOneRoutineOfTheRightKindPerEntry) {
    const ProgramHeader& h = app::program_header;
    ASSERT_EQ(h.handler_table, app::handler_table);
    ASSERT_EQ(h.handler_count, 28u);
    for (uint32_t i = 0; i < h.handler_count; ++i) {
        const HandlerRoutine& r = h.handler_table[i];
        const bool no_args = i == 0 || (i >= 12 && i <= 26);
        EXPECT_EQ(r.no_args != nullptr, no_args) << "entry " << i;
        EXPECT_EQ(r.mouse != nullptr, !no_args) << "entry " << i;
        EXPECT_EQ(r.with_result, nullptr) << "entry " << i;
    }
}

}  // namespace
}  // namespace kz::test
