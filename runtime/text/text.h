// Text for the units: GBK texts converted to UTF-8, LOGFONT records mapped to
// the installed faces, and the three ways units lay out their captions.
//
// The runtime maps face names itself: "宋体" and "SimSun" go to the installed
// Song/Ming face (AR PL UMing), and the default GUI font is that same face at
// 12 pixels. LOGFONT heights are taken as pixel heights. One Pango font map
// serves the whole run.
//
// Colours are 0x00RRGGBB. Only the glyphs are drawn (no background), texts
// are plain (no markup, no mnemonic prefixes), and nothing is clipped beyond
// the caller's clip.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "runtime/platform.h"

namespace kz::text {

// Never fails: a byte sequence that is no GBK character becomes U+FFFD.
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
// "宋体", "SimSun" (any case) and an empty face map to "AR PL UMing CN"; other
// faces are asked for by their own name. Weight 0 is taken as 400.
FontSpec font_from_logfont(std::span<const uint8_t> logfont);
FontSpec default_gui_font();

enum class HAlign { Left = 0, Centre = 1, Right = 2 };
enum class VAlign { Top = 0, Centre = 1, Bottom = 2 };

// One line, centred horizontally and vertically in `area`, not clipped; line
// breaks in the text are shown as spaces.
void draw_centred_line(cairo_t* cr, const Rect& area, std::string_view utf8, const FontSpec& font, uint32_t rgb);

// A label's caption: lines split at CR LF (a lone LF or CR breaks too); with
// `wrap`, broken at word breaks (between any two CJK characters) to the area's
// width, each line aligned by `halign`, the first line at the top (vertical
// alignment then has no effect); without, each line as it stands, aligned by
// `halign`, and the block of lines placed by `valign`.
void draw_label_text(cairo_t* cr, const Rect& area, std::string_view utf8, const FontSpec& font, uint32_t rgb,
                     HAlign halign, VAlign valign, bool wrap);

// The height in pixels that draw_label_text with `wrap` takes for the text
// in an area `width` pixels wide, on a target of the window surfaces' format.
int wrapped_text_height(std::string_view utf8, const FontSpec& font, int width);

}  // namespace kz::text
