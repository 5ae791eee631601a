// Text for the units: GBK texts converted to UTF-8, LOGFONT records mapped to
// the installed faces, and the three ways units lay out their captions.
//
// The runtime maps face names itself: "宋体" and "SimSun" go to the installed
// Song/Ming face (AR PL UMing), and the default GUI font is that same face at
// 12 pixels. LOGFONT heights are taken as pixel heights. One Pango font map
// serves the whole run.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "runtime/platform.h"

namespace kz::text {

std::string gbk_to_utf8(std::string_view gbk);

struct FontSpec {
    std::string family;  // fontconfig family name to ask for
    int pixel_height = 12;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
};

// From a 60-byte LOGFONTA; any other length gives the default GUI font.
FontSpec font_from_logfont(std::span<const uint8_t> logfont);
FontSpec default_gui_font();

enum class HAlign { Left = 0, Centre = 1, Right = 2 };
enum class VAlign { Top = 0, Centre = 1, Bottom = 2 };

// One line, centred horizontally and vertically in `area`, not clipped.
void draw_centred_line(cairo_t* cr, const Rect& area, std::string_view utf8, const FontSpec& font, uint32_t rgb);

// A label's caption: lines split at CR LF; with `wrap`, broken at word breaks
// to the area's width, the first line at the top (vertical alignment then has
// no effect); without, aligned as asked.
void draw_label_text(cairo_t* cr, const Rect& area, std::string_view utf8, const FontSpec& font, uint32_t rgb,
                     HAlign halign, VAlign valign, bool wrap);

}  // namespace kz::text
