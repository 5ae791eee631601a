// The program's own block, as the build writes it to assets/templates.bin:
// both windows with their units and bindings, and a read error for the block
// cut at every item boundary. Skipped when the file has not been built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "runtime/templates/templates.h"
#include "tests/templates/sample_block.h"

namespace kz::tpl::test {
namespace {

Bytes load_real_block() {
    const char* path = std::getenv("KZ_TEMPLATES_BIN");
    std::ifstream in(path != nullptr ? path : KZ_TEMPLATES_BIN, std::ios::binary);
    if (!in) return {};
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Block positions where an item's length word and its body begin, found from
// the raw words of each window entry.
std::vector<size_t> item_boundaries(const Bytes& b) {
    std::vector<size_t> at;
    const uint32_t list_size = get_le(b, 0);
    size_t pos = 4 + list_size;
    for (uint32_t w = 0; w < list_size / 8; ++w) {
        pos += 8;
        for (int text = 0; text < 2; ++text) {
            const auto count = static_cast<int32_t>(get_le(b, pos));
            pos += 4 + (count > 0 ? static_cast<size_t>(count) : 0);
        }
        const uint32_t units = get_le(b, pos);
        const uint32_t buffer = get_le(b, pos + 4);
        const size_t offsets = pos + 8 + 4 * size_t{units};
        const size_t items = offsets + 4 * size_t{units};
        for (uint32_t u = 0; u < units; ++u) {
            const size_t item = items + get_le(b, offsets + 4 * u);
            at.push_back(item);
            at.push_back(item + 4);
        }
        pos += 8 + buffer;
    }
    return at;
}

TEST(RealBlock, HoldsBothWindowsAndEveryBinding) {
    const Bytes bytes = load_real_block();
    if (bytes.empty()) GTEST_SKIP() << "templates.bin has not been built";
    const Block block = read_block(bytes);
    ASSERT_EQ(block.windows.size(), 2u);
    EXPECT_EQ(block.windows[0].window_id, 0x52010003u);
    EXPECT_EQ(block.windows[1].window_id, 0x52010303u);
    EXPECT_EQ(block.windows[0].units.size(), 69u);
    EXPECT_EQ(block.windows[1].units.size(), 2u);
    size_t bindings = 0;
    for (const WindowEntry& w : block.windows) {
        EXPECT_EQ(w.unit_ids.size(), w.units.size());
        EXPECT_EQ(w.units.at(0).control_type, kWindowType);
        for (const UnitItem& u : w.units) {
            for (const Binding& b : u.bindings) {
                EXPECT_NE(b.handler, kNoHandler);
                ++bindings;
            }
        }
    }
    EXPECT_EQ(bindings, 28u);
    EXPECT_TRUE(read_window_data(block.windows[0].units[0].type_data).has_value());
}

TEST(RealBlock, CutAtAnyItemBoundaryIsAReadError) {
    const Bytes bytes = load_real_block();
    if (bytes.empty()) GTEST_SKIP() << "templates.bin has not been built";
    std::vector<size_t> cuts = item_boundaries(bytes);
    ASSERT_EQ(cuts.size(), 2u * 71u);
    cuts.push_back(bytes.size() - 1);
    for (size_t cut : cuts) {
        EXPECT_THROW(read_block(std::span(bytes).first(cut)), TemplateReadError) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace kz::tpl::test
