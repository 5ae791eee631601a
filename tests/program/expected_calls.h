// The program's identifiers and arguments as the runtime must receive them,
// written out as plain numbers so that the tests do not share the program's
// own constants, plus the expected calls that several tests build.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/constants_layout.h"
#include "assets/embedded.h"
#include "tests/program/recording_runtime.h"

namespace kz::test {

constexpr uint32_t kMainWindow = 0x52010003;
constexpr uint32_t kMainWindowUnit = 0x06010002;
constexpr uint32_t kNoticeWindow = 0x52010303;
constexpr uint32_t kNoticeWindowUnit = 0x06010302;
constexpr uint32_t kTabControl = 0x16010014;
constexpr uint32_t kHeroButton15 = 0x1601002b;

enum class G { Hero, Skin, Other };
constexpr int32_t kPages[3] = {8, 17, 3};
constexpr uint32_t kBoxes[3][3] = {
    {0x16010018, 0x16010019, 0x1601001a},
    {0x16010115, 0x16010116, 0x16010117},
    {0x16010268, 0x16010266, 0x16010260},
};

inline TypedValue window_ref(uint32_t window, uint32_t unit) {
    return TypedValue{(uint64_t{unit} << 32) | window, static_cast<DataType>(0x00010001)};
}
inline TypedValue omitted() { return TypedValue{0, static_cast<DataType>(0)}; }
inline TypedValue logical(uint64_t v) { return TypedValue{v, static_cast<DataType>(0x80000002)}; }
inline TypedValue text_at(uint32_t offset) {
    return TypedValue{reinterpret_cast<uintptr_t>(kz_constants_segment + offset), static_cast<DataType>(0x80000004)};
}
inline TypedValue byte_array_at(uint32_t offset) {
    return TypedValue{reinterpret_cast<uintptr_t>(kz_constants_segment + offset), static_cast<DataType>(0x80000005)};
}

// Offset of banner page.row (both from 1) in the generated layout.
inline uint32_t banner_offset(G g, int32_t page, int row) {
    switch (g) {
        case G::Hero:
            return constants::kHeroBanners[page - 1][row - 1];
        case G::Skin:
            return constants::kSkinBanners[page - 1][row - 1];
        case G::Other:
            break;
    }
    return constants::kOtherBanners[page - 1][row - 1];
}

// One CurrentTab reading.
inline RecordedCall tab_reading() { return get_property(kMainWindow, kTabControl, 12, -1); }

// Picture (property 10) of box `row` of gallery g := banner page.row.
inline RecordedCall picture_write(G g, int32_t page, int row) {
    uintptr_t address = reinterpret_cast<uintptr_t>(kz_constants_segment + banner_offset(g, page, row));
    return set_property(kMainWindow, kBoxes[static_cast<int>(g)][row - 1], 10, -1, static_cast<uint32_t>(address),
                        static_cast<uint32_t>(address >> 32));
}

// Visible (property 5) of the fifteenth hero button.
inline RecordedCall button_15_visible(uint32_t visible) {
    return set_property(kMainWindow, kHeroButton15, 5, -1, visible, 0);
}

}  // namespace kz::test
