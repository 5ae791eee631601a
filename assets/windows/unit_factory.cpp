// Little-endian writers for the two fixed records held inside type data and
// unit items (the LOGFONTA and the mouse-pointer word); every other field is
// written by the template encoder.
#include "assets/windows/unit_factory.h"

#include <stdexcept>

#include "assets/windows/utf8_to_gbk.h"
#include "runtime/templates/little_endian.h"

namespace kz::assets {
// Supplies the shared parts of a unit and the byte records placed inside it. A description calls
// make_unit first, then bind for each event, and sets the type data itself. Names are converted to
// GBK here, so a name without a GBK form throws.
tpl::UnitItem make_unit(uint32_t control_type, std::string_view name, Rect rect, uint32_t container, int32_t pointer) {
    tpl::UnitItem unit;
    unit.control_type = control_type;
    unit.name = to_gbk(name);
    unit.left = rect.left;
    unit.top = rect.top;
    unit.width = rect.width;
    unit.height = rect.height;
    unit.container = container;
    unit.mouse_pointer = pointer_array(pointer);
    unit.flags = tpl::flag::Visible;
    unit.tab_order = 0;
    return unit;
}

void bind(tpl::UnitItem& unit, int32_t event, app::HandlerIndex handler) {
    unit.bindings.push_back({event, static_cast<uint32_t>(handler)});
}

// The kind is written lowest byte first: 32649 is 0x7F89 and becomes 89 7F 00 00.
tpl::Bytes pointer_array(int32_t kind) {
    tpl::Bytes out;
    put_le(out, static_cast<uint32_t>(kind));
    return out;
}

tpl::Bytes encode_logfont(const LogFont& font) {
    constexpr size_t kFaceSize = 32;
    // A 32-byte face would leave no room for the closing zero, so 31 bytes is the most accepted.
    if (font.face.size() >= kFaceSize) throw std::invalid_argument("font face name too long: " + font.face);
    tpl::Bytes out;
    for (int32_t v : {font.height, font.width, font.escapement, font.orientation, font.weight})
        put_le(out, static_cast<uint32_t>(v));
    for (uint8_t b : {font.italic, font.underline, font.strike_out, font.charset, font.out_precision,
                      font.clip_precision, font.quality, font.pitch_and_family})
        out.push_back(b);
    out.insert(out.end(), font.face.begin(), font.face.end());
    // Five words and eight bytes make 28; the zeros added here fill the face field up to 60 and
    // also end the name.
    out.resize(kLogFontSize, 0);
    return out;
}

}  // namespace kz::assets
