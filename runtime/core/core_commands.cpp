// The commands of the runtime's support libraries.
#include "runtime/core/core_commands.h"

#include <span>

#include "runtime/byte_array.h"
#include "runtime/core/colour.h"
#include "runtime/core/runtime.h"
#include "runtime/picture/picture_shape.h"
#include "runtime/program_header.h"

namespace kz::core {

namespace {

const TypedValue kOmitted{};

// A call may pass fewer arguments than the command takes. An index at or past argc yields the
// shared kOmitted instead of reading beyond the array: with argc 1, index 2 gives kOmitted.
const TypedValue& arg(int32_t argc, const TypedValue* args, int32_t i) { return i < argc ? args[i] : kOmitted; }

// An omitted flag counts as false, whatever its value field holds.
bool logical_arg(const TypedValue& v) { return v.type != DataType::Omitted && v.value != 0; }

std::span<const uint8_t> byte_array_bytes(const TypedValue& v) {
    return byte_array::contents(v.pointer<const uint8_t>());
}

}  // namespace

TypedValue CoreCommands::core(uint32_t command, int32_t argc, const TypedValue* args) {
    switch (command) {
        case core_command::LoadWindow:
            return load_window(argc, args);
        case core_command::DestroyUnit:
            return destroy_unit(argc, args);
        case core_command::SetWindowShape:
            return set_window_shape(argc, args);
        default:
            return {};
    }
}

TypedValue CoreCommands::library(uint32_t library, uint32_t command, int32_t argc, const TypedValue* args) {
    // Command numbers count per library, so both must match; any other pair returns an empty
    // value.
    if (library == library::ApplicationInterface && command == app_command::OpenWebAddress)
        return open_web_address(argc, args);
    return {};
}

TypedValue CoreCommands::load_window(int32_t argc, const TypedValue* args) {
    const TypedValue& window = arg(argc, args, 0);
    if (window.type == DataType::Omitted) return TypedValue::logical(false);
    // The flag is the third argument; the second, index 1, is not read.
    bool dialog = logical_arg(arg(argc, args, 2));
    return TypedValue::logical(m_runtime.load_window(window.low(), dialog));
}

TypedValue CoreCommands::destroy_unit(int32_t argc, const TypedValue* args) {
    // A unit reference: value low the WindowId, value high the UnitId.
    const TypedValue& target = arg(argc, args, 0);
    // Left out, this is false, so a window is then destroyed through post_destroy.
    bool at_once = logical_arg(arg(argc, args, 1));
    LiveWindow* w = m_runtime.live_window(target.low());
    if (!w) return {};
    Unit* unit = w->find_unit(target.high());
    if (!unit) return {};
    // Index 0 is the window itself. Any other index is a control, which is destroyed here and now,
    // without regard to at_once.
    if (unit->index() != 0) {
        w->destroy_control(*unit);
    } else if (at_once) {
        m_runtime.destroy_window(*w);
    } else {
        m_runtime.post_destroy(*w);
    }
    return {};
}

// The picture is decoded for the length of the call only; a GIF goes
// straight from its colour rows into the region.
TypedValue CoreCommands::set_window_shape(int32_t argc, const TypedValue* args) {
    LiveWindow* w = m_runtime.live_window(arg(argc, args, 0).low());
    if (!w) return TypedValue::logical(false);
    const TypedValue& colour = arg(argc, args, 2);
    // Without a colour argument, white is the transparent colour. A given colour word has red in
    // its low byte, so 0x000000FF becomes 0xFF0000 before it is compared with picture pixels.
    uint32_t transparent = colour.type == DataType::Omitted ? 0xFFFFFF : rgb_from_colour_word(colour.low());
    std::optional<std::vector<Rect>> region =
        region_from_picture_file(byte_array_bytes(arg(argc, args, 1)), transparent);
    // No region could be made from the picture: return before set_region, so the window keeps the
    // shape it had.
    if (!region) return TypedValue::logical(false);
    m_runtime.platform().set_region(w->native(), &*region);
    // The new region can show parts that were cut off before, so the whole window is drawn again.
    w->invalidate_all();
    return TypedValue::logical(true);
}

TypedValue CoreCommands::open_web_address(int32_t argc, const TypedValue* args) {
    const char* address = arg(argc, args, 0).pointer<const char>();
    // A null address ends the command before any window is looked up.
    if (!address) return {};
    Platform& p = m_runtime.platform();
    NativeWindow owner = p.find_window_by_title("Microsoft Internet Explorer");
    m_runtime.open_address(address, ShowState::ShowNormal, owner);
    return {};
}

}  // namespace kz::core
