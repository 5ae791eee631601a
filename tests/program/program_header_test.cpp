// The ProgramHeader's fields, with the support-library table as the
// executable links it: the runtime's own records.
#include "app/program_header.h"

#include <gtest/gtest.h>

#include <string>

#include "app/program.h"
#include "assets/constants_layout.h"
#include "assets/embedded.h"
#include "runtime/core/libraries.h"
#include "runtime/text/text.h"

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

    struct Expected {
        const char* name;  // UTF-8
        uint16_t major, minor;
        uint32_t build;
    };
    const Expected expected[] = {
        {"核心运行库", 5, 0, 64}, {"界面扩展库一", 2, 0, 2}, {"界面扩展库三", 3, 0, 2}, {"应用服务库", 3, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const SupportLibraryRecord& r = *h.library_table[i];
        EXPECT_EQ(text::gbk_to_utf8(r.name), expected[i].name) << i;
        EXPECT_EQ(r.major, expected[i].major) << i;
        EXPECT_EQ(r.minor, expected[i].minor) << i;
        EXPECT_EQ(r.build, expected[i].build) << i;
    }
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
