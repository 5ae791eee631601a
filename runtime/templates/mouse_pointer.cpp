// A unit's mouse-pointer array names the default pointer, a cursor file or a
// standard pointer. Positions 1 to 14 of the standard list stand for the
// numbers at those positions; common property 7 reads and writes positions.
//
// Cursor files are only recognised here, never parsed: an array of more than
// 10 bytes whose kind is neither 0 nor -1 counts as a whole cursor file when
// it starts with the .cur signature 00 00 02 00, and otherwise falls through
// to the standard pointers.
#include <array>
#include <cstring>

#include "runtime/templates/little_endian.h"
#include "runtime/templates/templates.h"

namespace kz::tpl {

namespace {

constexpr std::array<int32_t, 15> kStandardPointers{0,     32512, 32515, 32513, 32514, 32651, 32650, 32648,
                                                    32646, 32643, 32645, 32642, 32644, 32516, 32649};
constexpr uint8_t kCursorSignature[4] = {0, 0, 2, 0};

int32_t pointer_kind(std::span<const uint8_t> a) {
    if (a.size() < 4) return a[0];
    return static_cast<int32_t>(get_le(a, 0));
}

}  // namespace

MousePointer resolve_mouse_pointer(std::span<const uint8_t> array) {
    using Kind = MousePointer::Kind;
    if (array.empty()) return {};
    const int32_t kind = pointer_kind(array);
    if (kind == 0) return {};
    if (kind == -1) return {Kind::CursorFile, 0, array.subspan(4)};
    if (array.size() > 10 && std::memcmp(array.data(), kCursorSignature, 4) == 0) {
        return {Kind::CursorFile, 0, array};
    }
    if (kind >= 1 && kind <= 14) return {Kind::Standard, kStandardPointers[static_cast<size_t>(kind)], {}};
    return {Kind::Standard, kind, {}};
}

// A number outside the list reads as position 0, the default pointer.
int32_t mouse_pointer_position(int32_t standard_number) {
    for (size_t i = 0; i < kStandardPointers.size(); ++i) {
        if (kStandardPointers[i] == standard_number) return static_cast<int32_t>(i);
    }
    return 0;
}

// A value outside 0 to 14 is taken as a standard pointer's number itself.
int32_t mouse_pointer_number(int32_t position) {
    if (position >= 0 && position < static_cast<int32_t>(kStandardPointers.size())) {
        return kStandardPointers[static_cast<size_t>(position)];
    }
    return position;
}

}  // namespace kz::tpl
