// The blocks linked into a program through kz_embedded are the files the
// build wrote, byte for byte.
#include "assets/embedded.h"

#include <gtest/gtest.h>

#include <cstring>

#include "assets/constants_layout.h"
#include "tests/assets/asset_files.h"

namespace kz::assets::test {
namespace {

// The sizes are compared first, so memcmp never reads past the file; an empty block skips it,
// since data() of an empty vector may be null.
bool same(const uint8_t* begin, size_t size, const Bytes& file) {
    return size == file.size() && (size == 0 || std::memcmp(begin, file.data(), size) == 0);
}

TEST(EmbeddedBlocks, SymbolsHoldTheBuiltFiles) {
    EXPECT_TRUE(same(kz_constants_segment, constants::kSegmentSize, constants_file()));
    EXPECT_TRUE(same(kz_template_block, constants::kTemplateBlockSize, templates_file()));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(kz_template_block) % 4, 0u);
    // These two have no size constant; the length is the distance between the start and end
    // symbols.
    EXPECT_TRUE(same(kz_icon_group, size_t(kz_icon_group_end - kz_icon_group), picture_file("DEFAULT_ICON.ico")));
    EXPECT_TRUE(
        same(kz_version_record, size_t(kz_version_record_end - kz_version_record), picture_file("version.bin")));
    // constant() must point into the linked segment, not at a copy.
    EXPECT_EQ(kz::assets::constant(constants::kSiteAddress), kz_constants_segment + constants::kSiteAddress);
}

}  // namespace
}  // namespace kz::assets::test
