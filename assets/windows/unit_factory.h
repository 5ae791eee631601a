// Small builders the window descriptions are written with: a unit item with
// the settings every unit of this program shares (visible, enabled, tab
// order 0, no tag), the 4-byte mouse-pointer arrays, event bindings by
// handler name, and 60-byte LOGFONTA records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "blueprint/handler_list.h"
#include "runtime/template_model.h"

namespace kz::assets {

struct Rect {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

// Mouse-pointer kinds stored in the templates.
inline constexpr int32_t kDefaultPointer = 0;
inline constexpr int32_t kHandPointerKind = 32649;

// A unit of `control_type` named `name` (UTF-8), at `rect` in `container`
// (0: the window), with the given mouse-pointer kind and no bindings.
tpl::UnitItem make_unit(uint32_t control_type, std::string_view name, Rect rect, uint32_t container, int32_t pointer);

// Binds `event` of `unit` to the program's routine `handler`.
void bind(tpl::UnitItem& unit, int32_t event, app::HandlerIndex handler);

// The mouse-pointer array: one little-endian word.
tpl::Bytes pointer_array(int32_t kind);

// A LOGFONTA; the face name is GBK and must leave room for its zero byte.
struct LogFont {
    int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 400;
    uint8_t italic = 0, underline = 0, strike_out = 0, charset = 0;
    uint8_t out_precision = 0, clip_precision = 0, quality = 0, pitch_and_family = 0;
    std::string face;
};
inline constexpr size_t kLogFontSize = 60;
tpl::Bytes encode_logfont(const LogFont& font);

}  // namespace kz::assets
