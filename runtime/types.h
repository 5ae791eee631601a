// Values that cross the boundary between the program and the window runtime:
// typed command arguments, identifiers, event numbers and property indices.
//
// The process is 64-bit. A TypedValue's 64-bit value holds a whole pointer;
// where an operation passes a value as "low" and "high" 32-bit halves, the
// halves carry the low and high 32 bits of that pointer.
#pragma once

#include <cstdint>

namespace kz {

using WindowId = uint32_t;
using UnitId = uint32_t;

enum class DataType : uint32_t {
    Omitted = 0,
    Logical = 0x80000002,
    Text = 0x80000004,       // value: address of a NUL-terminated GBK text
    ByteArray = 0x80000005,  // value: address of the array's dimension count (runtime/byte_array.h)
    WindowRef = 0x00010001,  // value low: WindowId, value high: the window's own UnitId
};

struct TypedValue {
    uint64_t value = 0;
    DataType type = DataType::Omitted;

    uint32_t low() const { return static_cast<uint32_t>(value); }
    uint32_t high() const { return static_cast<uint32_t>(value >> 32); }

    static TypedValue omitted() { return {}; }
    static TypedValue logical(bool b) { return {b ? 1u : 0u, DataType::Logical}; }
    static TypedValue text(const char* s) { return {reinterpret_cast<uintptr_t>(s), DataType::Text}; }
    static TypedValue byte_array(const void* array) {
        return {reinterpret_cast<uintptr_t>(array), DataType::ByteArray};
    }
    static TypedValue window_ref(WindowId w, UnitId self) {
        return {static_cast<uint64_t>(w) | (static_cast<uint64_t>(self) << 32), DataType::WindowRef};
    }
    static TypedValue from_halves(uint32_t low, uint32_t high, DataType t) {
        return {static_cast<uint64_t>(low) | (static_cast<uint64_t>(high) << 32), t};
    }
    template <class T>
    T* pointer() const {
        return reinterpret_cast<T*>(static_cast<uintptr_t>(value));
    }
};

// Splits a pointer into the two 32-bit halves that SetUnitProperty takes.
inline uint32_t low_half(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
inline uint32_t high_half(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p) >> 32); }
inline uint64_t join_halves(uint32_t low, uint32_t high) {
    return static_cast<uint64_t>(low) | (static_cast<uint64_t>(high) << 32);
}

// Event numbers.
namespace event {
constexpr int32_t Created = 0;       // on a window's own unit
constexpr int32_t Clicked = 0;       // on a picture button
constexpr int32_t PageChanged = 0;   // on the advanced tab control
constexpr int32_t PageChanging = 1;  // on the advanced tab control, refusable
constexpr int32_t CloseRequest = 1;  // on a window's own unit, refusable
constexpr int32_t Destroyed = 2;     // on a window's own unit
constexpr int32_t Moved = 3;         // on a window's own unit
constexpr int32_t SizeChanged = 4;   // on a window's own unit
constexpr int32_t LeftButtonPressed = -1;
constexpr int32_t LeftButtonReleased = -2;
}  // namespace event

// Key state bits passed with mouse events.
namespace keys {
constexpr int32_t Ctrl = 1;
constexpr int32_t Shift = 2;
constexpr int32_t Alt = 4;
}  // namespace keys

// Property indices: 0 to 7 are common to all units, 8 and above select the
// unit type's own property number (index - 8).
namespace prop {
constexpr int32_t Left = 0;
constexpr int32_t Top = 1;
constexpr int32_t Width = 2;
constexpr int32_t Height = 3;
constexpr int32_t Tag = 4;
constexpr int32_t Visible = 5;
constexpr int32_t Disabled = 6;
constexpr int32_t MousePointer = 7;
constexpr int32_t OwnBase = 8;
constexpr int32_t PictureBoxPicture = OwnBase + 2;  // 10
constexpr int32_t TabCurrentTab = OwnBase + 4;      // 12
constexpr int32_t WindowPosition = OwnBase + 10;    // 18
constexpr int32_t WholeValue = -1;                  // member selector
}  // namespace prop

// Control-type codes: library number << 16 | type number.
namespace unit_type {
constexpr uint32_t Window = 0x00010001;
constexpr uint32_t PictureBox = 0x00010006;
constexpr uint32_t HyperlinkBox = 0x0001001D;
constexpr uint32_t PictureButton = 0x0001002D;
constexpr uint32_t TransparentLabel = 0x00020005;
constexpr uint32_t TabControl = 0x00030002;
}  // namespace unit_type

// Mouse pointer numbers.
constexpr int32_t kHandPointer = 32649;
constexpr int32_t kArrowPointer = 32512;

// Colour words are 0x00BBGGRR; this value means the system button-face colour.
constexpr uint32_t kButtonFaceColour = 0xFF000000;

}  // namespace kz
